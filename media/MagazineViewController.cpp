/*
 * Runs the article page as a table with two sections: section 0 is the detail header and section 1
 * holds the goods rows. viewDidLoad builds the table and the bar buttons, makes the purchase
 * helper, requests the article and starts observing goods favourites. takeReply turns the reply
 * into frames and reloads the table. Buy taps come back from the rows and open the specification
 * sheet through GoodsSpecPurchase, and the sheet's confirmation returns through
 * goodsSpecAddShopCart. loveGoodsNotification updates the matching row in place.
 */
#include "media/MagazineViewController.h"

#include "account/LoginState.h"
#include "core/GoodsPage.h"
#include "core/ShareView.h"
#include "catalogue/GoodsSpecPurchase.h"
#include "catalogue/GoodsSpecView.h"
#include "core/Notifications.h"
#include "core/TableViewSeparator.h"
#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/ui/Button.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TableView.h"
#include "core/FavouriteQueue.h"
#include "media/HeaderDetailTableViewCell.h"
#include "media/MagazineTableViewCell.h"
#include "media/MediaPageBar.h"
#include "media/SABaseHeaderDetailFrame.h"
#include "media/SABaseMagazineFrame.h"

namespace kelvora {

namespace {
constexpr const char* kPrompt = "Kelvora推荐";

// The title joins the category name and the article name with two spaces, as "A  B"; videoSwitch
// is always false here.
std::shared_ptr<HeaderDetailModel> headerModel(const kit::Value& record) {
    auto model = std::make_shared<HeaderDetailModel>();
    model->coverUrl = record["nc_image"].stringValue();
    model->videoSwitch = false;
    model->title = record["gc_name"].stringValue() + "  " + record["nc_name"].stringValue();
    model->content = record["nc_desc"].stringValue();
    model->prompt = kPrompt;
    return model;
}

}  // namespace

MagazineViewController::MagazineViewController() {
    // The id can be set and read through this key as well as through setMagazineID. It must be set
    // before viewDidLoad, which requests the article with it.
    declareKey("magazineID", [this](const kit::Value& value) { _magazineID = value.stringValue(); },
               [this] { return kit::Value(_magazineID); });
}

// The observer and the sheets go with the page, wherever the sheets are shown.
MagazineViewController::~MagazineViewController() {
    // The owner observeGoodsFavourites registers is this page's own pointer, so removing by this
    // ends that observation.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    // The share sheet sits on the navigation controller's view, not on the page's own view, so it
    // must be removed here.
    if (_shareView) _shareView->removeFromSuperview();
}

void MagazineViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::whiteColor());
    buildTable();
    buildNavigationButtons();
    _goodsList.clear();
    // self<> casts dynamically, so the purchase helper gets this page as both its presenter and
    // its specification delegate.
    _purchase = std::make_shared<GoodsSpecPurchase>(self<kit::ViewController>(), self<GoodsSpecDelegate>());
    // The request comes after the table and the heart button exist, because takeReply dereferences
    // both.
    loadArticle();
    MediaPageBar::observeGoodsFavourites(self<MagazineViewController>());
}

void MagazineViewController::buildTable() {
    kit::Rect bounds = view()->bounds();
    // The table starts below the navigation bar and is shorter by the bar's full height.
    _tableview = kit::make<kit::TableView>(kit::Rect{0, kit::NavigationBar::fullHeight, bounds.width(), bounds.height() - kit::NavigationBar::fullHeight});
    _tableview->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    _tableview->setDataSource(self<kit::TableViewDataSource>());
    _tableview->setDelegate(self<kit::TableViewDelegate>());
    _tableview->registerClass<HeaderDetailTableViewCell>(HeaderDetailTableViewCell::reuseIdentifier);
    _tableview->registerClass<MagazineTableViewCell>(MagazineTableViewCell::reuseIdentifier);
    _tableview->setTableFooterView(kit::make<kit::View>());  // no separators under the last row
    view()->addSubview(_tableview);
}

void MagazineViewController::buildNavigationButtons() {
    auto buttons = MediaPageBar::addBarButtons(self<MagazineViewController>(), &MagazineViewController::headerLoveClick,
                                                 &MagazineViewController::headerShareClick);
    _loveArticleBT = buttons.heart;
    _shareBT = buttons.share;
}

void MagazineViewController::loadArticle() {
    std::weak_ptr<MagazineViewController> weakSelf = self<MagazineViewController>();
    // The request holds the page weakly; a reply for a page that is gone is dropped.
    ZTNetRequest::request().requestAction(
        "", kit::Value::dictionary({{"c", "home.getArticleDetail"}, {"id", _magazineID}}), "", true,
        [weakSelf](kit::Value reply) {
            if (auto page = weakSelf.lock()) page->takeReply(reply);
        });
}


// Entries of goodlist that are not records are left out; the rows are numbered as they show.
void MagazineViewController::takeReply(const kit::Value& reply) {
    // The reply's list value is the article record itself.
    const kit::Value& record = reply["list"];
    _videoDetailFrame = std::make_shared<SABaseHeaderDetailFrame>();
    _videoDetailFrame->setStatus(headerModel(record));
    _goodsList.clear();
    const kit::Value& goodlist = record["goodlist"];
    // If goodlist is not an array, the page shows no goods rows.
    if (goodlist.isArray()) {
        for (const kit::Value& goods : goodlist.items()) {
            if (!goods.isDictionary()) continue;
            auto model = MagazineModel::statusWithDictionary(goods);
            // Numbering uses the count of rows kept so far. For example, entries [record, text,
            // record] become rows 1 and 2.
            model->number = std::to_string(_goodsList.size() + 1);
            auto frame = std::make_shared<SABaseMagazineFrame>();
            frame->setStatus(model);
            _goodsList.push_back(frame);
        }
    }
    _tableview->reloadData();
    // The article heart takes its state from fav_article in the reply.
    _loveArticleBT->setSelected(record["fav_article"].boolValue());
}

// Table -------------------------------------------------------------------------------------------

int MagazineViewController::numberOfSections(kit::TableView&) { return 2; }

int MagazineViewController::numberOfRows(kit::TableView&, int section) {
    // The header row exists only once a reply has arrived.
    if (section == 0) return _videoDetailFrame ? 1 : 0;
    return static_cast<int>(_goodsList.size());
}

std::shared_ptr<kit::TableViewCell> MagazineViewController::cellForRow(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto cell = tableView.dequeueReusableCellAs<HeaderDetailTableViewCell>(
            HeaderDetailTableViewCell::reuseIdentifier, indexPath);
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        cell->setCellFrame(_videoDetailFrame);
        return cell;
    }
    auto cell = tableView.dequeueReusableCellAs<MagazineTableViewCell>(MagazineTableViewCell::reuseIdentifier, indexPath);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // The delegate is set on every dequeue, because a reused cell may come from elsewhere.
    cell->setDelegate(self<MagazineOutletGoodsDelegate>());
    cell->setCellFrame(_goodsList[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

double MagazineViewController::heightForRow(kit::TableView&, const kit::IndexPath& indexPath) {
    // Heights come from the frames, which compute them from their models.
    if (indexPath.section == 0) return _videoDetailFrame ? _videoDetailFrame->cellHeight() : 0;
    return _goodsList[static_cast<std::size_t>(indexPath.row)]->cellHeight();
}

void MagazineViewController::didSelectRow(kit::TableView&, const kit::IndexPath& indexPath) {
    // Only goods rows open a page; a tap on the header does nothing.
    if (indexPath.section != 1) return;
    GoodsPage::open(*this, _goodsList[static_cast<std::size_t>(indexPath.row)]->status()->goodID);
}

void MagazineViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                             const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

// Buttons -----------------------------------------------------------------------------------------

void MagazineViewController::headerLoveClick() {
    // Uses the same queue as the goods hearts, here with type "4" and the article id.
    FavouriteQueue::shared().toggleButton(_loveArticleBT, "4", _magazineID, kLoveArticleNotification);
}

// _shareView is passed by reference, so the sheet is made on the first share and reused after
// that.
void MagazineViewController::headerShareClick() { MediaPageBar::share(*this, _shareView, "article", _magazineID); }

// Buying ------------------------------------------------------------------------------------------

std::shared_ptr<GoodsSpecView> MagazineViewController::goodsSpecView() const {
    // Null until viewDidLoad has made the purchase helper.
    return _purchase ? _purchase->sheet() : nullptr;
}

void MagazineViewController::magazineOutletGoodsTableViewCellAtBuy(const std::string& goodsID) {
    // The check is repeated here because this method is public and can be called from places other
    // than a row.
    if (!LoginState::isLoggedIn()) {
        Utility::showLogin();
        return;
    }
    // Every buy from this page passes true.
    _purchase->open(goodsID, true);
}

void MagazineViewController::goodsSpecAddShopCart(GoodsSpecView& sheet) { _purchase->confirmed(sheet); }

// A favourite change of one of the article's goods, from this page or any other: the row shows
// the new mark, and the new count when the answer carried one.
void MagazineViewController::loveGoodsNotification(const kit::Notification& notification) {
    // A notification with no id is ignored.
    std::string id = notification.object["id"].stringValue();
    if (id.empty()) return;
    for (std::size_t i = 0; i < _goodsList.size(); ++i) {
        std::shared_ptr<MagazineModel> model = _goodsList[i]->status();
        // Only the first row with a matching id is updated, and the loop stops there.
        if (model->goodID != id) continue;
        // type holds the new favourite state as a flag.
        model->fav = notification.object["type"].boolValue();
        const kit::Value& count = notification.object["count"];
        // Without a count in the notification, the row keeps its old count.
        if (!count.isAbsent()) model->collectionNum = count.stringValue();
        _goodsList[i]->setStatus(model);
        // Reloads just row i of the goods section.
        _tableview->reloadRows({kit::IndexPath::forRow(static_cast<int>(i), 1)}, kit::TableViewRowAnimation::Automatic);
        return;
    }
}

}  // namespace kelvora
