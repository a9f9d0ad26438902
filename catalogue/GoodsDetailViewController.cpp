/*
 * Runs the goods page. viewDidLoad requests the goods detail for _goodID, and configUI fills the
 * header view, the bottom bar and three row lists from the reply's record. The table shows one
 * list at a time, chosen by _goodsDetailType. The footer tab bar, used as section 0's header, sets
 * that type through goodsDetailFooter, and comments load on the first switch to the third tab. Bar
 * buttons reach member functions through weak references. Purchase goes through GoodsSpecPurchase,
 * and the header's delegate calls open the promotion page and the picture previewer.
 */
#include "catalogue/GoodsDetailViewController.h"

#include "core/CustomerServicePage.h"
#include "core/ShareView.h"
#include "catalogue/CommentTableViewCell.h"
#include "catalogue/DescribeTableViewCell.h"
#include "catalogue/GoodsDetailFooterView.h"
#include "catalogue/GoodsDetailView.h"
#include "catalogue/GoodsSpecPurchase.h"
#include "catalogue/GoodsSpecView.h"
#include "catalogue/PhotoItemTableViewCell.h"
#include "core/ActivityPage.h"
#include "core/AppDelegate.h"
#include "core/FavouriteQueue.h"
#include "core/Notifications.h"
#include "core/Palette.h"
#include "core/ScreenPush.h"
#include "core/TableViewSeparator.h"
#include "core/UIImagePreviewerView.h"
#include "core/Utility.h"
#include "core/ZTCustom.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/Services.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TableView.h"

namespace kelvora {

namespace {

const char* const kPhotoCell = "PhotoItemTableViewCell";
const char* const kDescribeCell = "DescribeTableViewCell";
const char* const kCommentCell = "CommentTableViewCell";
const char* const kPage = "GoodsDetailPage";
constexpr double kBottomBarHeight = 49;

}  // namespace

// Each list is given a factory that turns one element of a reply array into the frame object its
// cell draws.
GoodsDetailViewController::GoodsDetailViewController()
    : _goodsTextArray([](const kit::Value& element) {
          auto frame = std::make_shared<SABasePhotoItemFrame>();
          frame->setStatus(PhotoItmes::statusWithObject(element));
          return frame;
      }),
      _goodsSpecArray([](const kit::Value& element) {
          auto frame = std::make_shared<SABaseDescribeFrame>();
          frame->setStauts(DescribeModel::statusWithObject(element));
          return frame;
      }),
      _goodsCommArray([](const kit::Value& element) {
          auto frame = std::make_shared<SABaseCommentFrame>();
          frame->setStatus(CommentModel::statusWithDictionary(element));
          return frame;
      }) {
    // Registering goodID by key lets _goodID be set from outside before viewDidLoad sends the
    // request with it.
    declareKey("goodID", [this](const kit::Value& value) { _goodID = value.stringValue(); },
               [this] { return kit::Value(_goodID); });
}

GoodsDetailViewController::~GoodsDetailViewController() {
    // The share sheet lives on the navigation controller's view: it goes with the page.
    if (_shareView) _shareView->removeFromSuperview();
}

void GoodsDetailViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    kit::Rect bounds = view()->bounds();
    view()->setBackgroundColor(kit::Color::whiteColor());
    // The table stops 49 points short of the bottom to leave room for the bottom bar.
    _tableview = kit::make<kit::TableView>(kit::Rect{{0, 0}, {bounds.width(), bounds.height() - kBottomBarHeight}});
    _tableview->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    _tableview->setDataSource(self<kit::TableViewDataSource>());
    _tableview->setDelegate(self<kit::TableViewDelegate>());
    _tableview->registerClass<PhotoItemTableViewCell>(kPhotoCell);
    _tableview->registerClass<DescribeTableViewCell>(kDescribeCell);
    _tableview->registerClass<CommentTableViewCell>(kCommentCell);
    // An empty footer view ends the table after the last row.
    _tableview->setTableFooterView(kit::make<kit::View>());
    view()->addSubview(_tableview);
    buildBottomBar();
    buildNavigationButtons();
    // The bar stays hidden until a record arrives; configUI shows it.
    _bottomView->setHidden(true);
    _purchase = std::make_shared<GoodsSpecPurchase>(self<kit::ViewController>(), self<GoodsSpecDelegate>());

    kit::Value parameters = kit::Value::dictionary({{"c", "goods.getGoodDetail"}, {"goodsid", _goodID}});
    std::weak_ptr<GoodsDetailViewController> weakSelf = self<GoodsDetailViewController>();
    // The weak capture lets a page closed before the reply go away; configUI then never runs.
    ZTNetRequest::request().requestAction("", parameters, "", true, [weakSelf](kit::Value reply) {
        kit::Log::write("商品详情数据===" + ZTNetRequest::loggedReply(reply));
        if (auto page = weakSelf.lock()) page->configUI(reply["list"]);
    });
}

void GoodsDetailViewController::buildBottomBar() {
    kit::Rect bounds = view()->bounds();
    _bottomView = kit::make<kit::View>(kit::Rect{{0, bounds.height() - kBottomBarHeight}, {bounds.width(), kBottomBarHeight}});
    _bottomView->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleTopMargin);
    _bottomView->setBackgroundColor(kit::Color::whiteColor());
    _shopCartBT = ZTCustom::barButton("购物车", Palette::grey04());
    _shopStoreBT = ZTCustom::barButton("店铺", Palette::grey04());
    _addShopCartBT = ZTCustom::barButton("加入购物车", Palette::accent());
    _buyBT = ZTCustom::barButton("立即购买", kit::Color::whiteColor());
    std::weak_ptr<GoodsDetailViewController> weakSelf = self<GoodsDetailViewController>();
    // The lambda captures by reference and runs only within this function. Each button starts at y
    // 7, 44 × 35, and layoutBottomBar later changes only x and width.
    auto wire = [&](const std::shared_ptr<kit::Button>& button, void (GoodsDetailViewController::*action)()) {
        button->setFrame(kit::Rect{{0, 7}, {44, 35}});
        // The pointer to member is called on the locked page, so a tap after the page is gone does
        // nothing.
        button->addAction([weakSelf, action](kit::Control&) { if (auto page = weakSelf.lock()) ((*page).*action)(); },
                          kit::ControlEvent::TouchUpInside);
        _bottomView->addSubview(button);
    };
    wire(_shopCartBT, &GoodsDetailViewController::shopcartClick);
    wire(_shopStoreBT, &GoodsDetailViewController::shopClick);
    wire(_addShopCartBT, &GoodsDetailViewController::addCartClick);
    wire(_buyBT, &GoodsDetailViewController::buyNowClick);
    view()->addSubview(_bottomView);
}

void GoodsDetailViewController::buildNavigationButtons() {
    std::weak_ptr<GoodsDetailViewController> weakSelf = self<GoodsDetailViewController>();
    _loveGoodsBT = ZTCustom::barButton("收藏", Palette::grey04());
    _loveGoodsBT->setTitle("已收藏", kit::ControlState::Selected);
    _loveGoodsBT->setTitleColor(Palette::accent(), kit::ControlState::Selected);
    _shareBT = ZTCustom::barButton("分享", Palette::grey04());
    _serviceBT = ZTCustom::barButton("客服", Palette::grey04());
    std::vector<kit::BarButtonItem::Ptr> items;
    auto wire = [&](const std::shared_ptr<kit::Button>& button, void (GoodsDetailViewController::*action)()) {
        button->setFrame(kit::Rect{{0, 0}, {48, 30}});
        button->addAction([weakSelf, action](kit::Control&) { if (auto page = weakSelf.lock()) ((*page).*action)(); },
                          kit::ControlEvent::TouchUpInside);
        items.push_back(kit::BarButtonItem::withCustomView(button));
    };
    // Items go to the navigation item in the order wired here: service, share, favourite.
    wire(_serviceBT, &GoodsDetailViewController::contantService);
    wire(_shareBT, &GoodsDetailViewController::headerShareClick);
    wire(_loveGoodsBT, &GoodsDetailViewController::headerLoveClick);
    navigationItem()->setRightBarButtonItems(items);
}

void GoodsDetailViewController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    kit::Services::analytics()->event("GoodsDetail", kit::Value::dictionary({{"goodsID", _goodID}}));
    kit::Services::analytics()->beginLogPageView(kPage);
}

void GoodsDetailViewController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    kit::Services::analytics()->endLogPageView(kPage);
}

void GoodsDetailViewController::layoutBottomBar(bool selfSold) {
    // s is both the outer margin and the gap between buttons.
    double s = 30 * ratio();
    double width = kit::Screen::main().bounds().width();
    auto place = [](const std::shared_ptr<kit::Button>& button, double x, double w) {
        kit::Rect frame = button->frame();
        button->setFrame(kit::Rect{{x, frame.minY()}, {w, frame.height()}});
    };
    place(_shopCartBT, s, _shopCartBT->frame().width());
    double right = _shopCartBT->frame().maxX();
    _shopStoreBT->setHidden(selfSold);
    if (!selfSold) {
        place(_shopStoreBT, right + s, _shopStoreBT->frame().width());
        right = _shopStoreBT->frame().maxX();
    }
    // The two wide buttons split what is left after the small buttons and three gaps. For example,
    // width 375 and s 15: cart 15–59, store 74–118, wide = (375 − 118 − 45) / 2 = 106, add to cart
    // 133–239, buy 254–360, leaving 15 on the right.
    double wide = (width - right - 3 * s) / 2;
    place(_addShopCartBT, right + s, wide);
    place(_buyBT, _addShopCartBT->frame().maxX() + s, wide);
    _addShopCartBT->setCornerRadius(4);
    _addShopCartBT->setBorderWidth(0.5);
    _addShopCartBT->setBorderColor(Palette::accent());
    _buyBT->setCornerRadius(4);
    _buyBT->setBackgroundColor(Palette::accent());
}

void GoodsDetailViewController::configUI(const kit::Value& record) {
    if (!record.isDictionary()) return;  // nothing to show; the page stays empty
    _loveGoodsBT->setSelected(record["fav_goods"].boolValue());
    // A platform-sold record hides the store button and copies no store details.
    bool selfSold = record["self"].boolValue();
    if (!selfSold) {
        // Only keys the record has are copied; _shopDetail is what the store button hands to the
        // store page.
        for (const char* key : {"store_avatar", "store_collect", "store_id", "store_name"}) {
            if (record.has(key)) _shopDetail.set(key, record[key]);
        }
    }
    layoutBottomBar(selfSold);
    _bottomView->setHidden(false);
    _goodsTextArray.append(record["desclist"]);
    _goodsSpecArray.append(record["goodsdesc"]);
    // The header is made and filled only for the first record, and the same holds for the footer
    // below.
    if (!_goodsDetailView) {
        _goodsDetailView = kit::make<GoodsDetailView>();
        _goodsDetailView->configGoodsDetailView(record);
        _goodsDetailView->setDelegate(self<GoodsDetailDelegate>());
        _tableview->setTableHeaderView(_goodsDetailView);
    }
    if (!_goodsDetailFooterView) {
        _goodsDetailFooterView = kit::make<GoodsDetailFooterView>();
        _goodsDetailFooterView->setDelegate(self<GoodsDetailFooterDelegate>());
        // The footer's height matches its tabs' 88 * ratio().
        _goodsDetailFooterView->setFrame(
            kit::Rect{{0, 0}, {kit::Screen::main().bounds().width(), 88 * ratio()}});
    }
    // The first tab's rows are shown; the footer also starts on its first tab without notifying.
    goodsDetailFooter(0);
}

void GoodsDetailViewController::goodsDetailFooter(long index) {
    _goodsDetailType = index;
    if (index == 0) {
        _tableview->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    } else {
        _tableview->setSeparatorStyle(kit::TableViewSeparatorStyle::SingleLine);
        // _fristLoadComment makes the first visit to the comments tab request page 1 once. Later
        // visits only reload what is loaded.
        if (index == 2 && _fristLoadComment) {
            _fristLoadComment = false;
            commentCurrentPage = 1;
            getCommentList();
        }
    }
    _tableview->reloadData();
}

void GoodsDetailViewController::getCommentList() {
    kit::Value parameters = kit::Value::dictionary(
        {{"c", "goods.getGoodsComment"}, {"goodsid", _goodID}, {"page", commentCurrentPage}});
    std::weak_ptr<GoodsDetailViewController> weakSelf = self<GoodsDetailViewController>();
    ZTNetRequest::request().requestAction("", parameters, "", true, [weakSelf](kit::Value reply) {
        auto page = weakSelf.lock();
        if (!page) return;
        // A reply without a list shows an alert and keeps the rows already loaded.
        if (!reply["list"].isArray()) {
            Utility::topAlertView("暂无评论");
            return;
        }
        page->_goodsCommArray.append(reply["list"]);
        page->_tableview->reloadData();
    });
}

int GoodsDetailViewController::numberOfRows(kit::TableView&, int) {
    switch (_goodsDetailType) {
    case 0: return static_cast<int>(_goodsTextArray.size());
    case 1: return static_cast<int>(_goodsSpecArray.size());
    case 2: return static_cast<int>(_goodsCommArray.size());
    default: return 0;
    }
}

double GoodsDetailViewController::heightForRow(kit::TableView&, const kit::IndexPath& indexPath) {
    // A row beyond the current list gets height 0.
    auto row = static_cast<std::size_t>(indexPath.row);
    switch (_goodsDetailType) {
    // Measuring keeps no model: a long list is measured far beyond the rows shown (rows without
    // height do not fill the screen), and only the rows shown keep theirs.
    case 0: return row < _goodsTextArray.size() ? _goodsTextArray.madeOrPassing(row)->cellHeight() : 0;
    case 1: return row < _goodsSpecArray.size() ? _goodsSpecArray.madeOrPassing(row)->cellHeight() : 0;
    case 2: return row < _goodsCommArray.size() ? _goodsCommArray.madeOrPassing(row)->cellHeight() : 0;
    default: return 0;
    }
}

std::shared_ptr<kit::TableViewCell> GoodsDetailViewController::cellForRow(kit::TableView& tableView,
                                                                          const kit::IndexPath& indexPath) {
    auto row = static_cast<std::size_t>(indexPath.row);
    // Type 1 uses spec cells and type 0 uses photo cells; any other type falls through to comment
    // cells.
    if (_goodsDetailType == 1) {
        auto cell = tableView.dequeueReusableCellAs<DescribeTableViewCell>(kDescribeCell, indexPath);
        if (row < _goodsSpecArray.size()) cell->setCellFrame(_goodsSpecArray.at(row));
        return cell;
    }
    if (_goodsDetailType == 0) {
        auto cell = tableView.dequeueReusableCellAs<PhotoItemTableViewCell>(kPhotoCell, indexPath);
        if (row < _goodsTextArray.size()) cell->setCellFrame(_goodsTextArray.at(row));
        return cell;
    }
    auto cell = tableView.dequeueReusableCellAs<CommentTableViewCell>(kCommentCell, indexPath);
    if (row < _goodsCommArray.size()) cell->setCellFrame(_goodsCommArray.at(row));
    return cell;
}

double GoodsDetailViewController::heightForHeader(kit::TableView&, int section) {
    // Section 0's header exists only after configUI has made the footer.
    return section == 0 && _goodsDetailFooterView ? _goodsDetailFooterView->frame().height() : 0;
}

std::shared_ptr<kit::View> GoodsDetailViewController::viewForHeader(kit::TableView&, int section) {
    return section == 0 ? _goodsDetailFooterView : nullptr;
}

void GoodsDetailViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                                const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

void GoodsDetailViewController::headerLoveClick() {
    // The button, the goods id and the favourite notification go to FavouriteQueue.
    FavouriteQueue::shared().toggleButton(_loveGoodsBT, "1", _goodID, kLoveGoodsNotification);
}

void GoodsDetailViewController::headerShareClick() {
    auto navigation = navigationController();
    // The share sheet is made once and added to the navigation controller's view, where it covers
    // the whole stack; without a navigation controller it is never added. The destructor removes
    // it.
    if (!_shareView) {
        _shareView = kit::make<ShareView>();
        if (navigation) navigation->view()->addSubview(_shareView);
    }
    _shareView->setPresentingController(shared_from_this());
    _shareView->setSrouceDic(kit::Value::dictionary({{"c", "share.index"}, {"id", _goodID}, {"type", "goods"}}));
    _shareView->show();
}

std::shared_ptr<GoodsSpecView> GoodsDetailViewController::goodsSpecView() const {
    return _purchase ? _purchase->sheet() : nullptr;
}

// False until the purchase helper exists.
bool GoodsDetailViewController::buyNO() const { return _purchase && _purchase->buyNow(); }

// Adding to the cart opens the sheet without the login check that buying has.
void GoodsDetailViewController::addCartClick() { _purchase->open(_goodID, false); }

void GoodsDetailViewController::buyNowClick() {
    if (!Utility::isLoggedIn()) {
        Utility::showLogin();
        return;
    }
    _purchase->open(_goodID, true);
}

void GoodsDetailViewController::goodsSpecAddShopCart(GoodsSpecView& sheet) { _purchase->confirmed(sheet); }

void GoodsDetailViewController::pushScene(const std::string& identifier, const kit::Value& sourceDic) {
    ScreenPush::HandOver values;
    // A nil source hands nothing over.
    if (!sourceDic.isNil()) values.emplace_back("_sourceDic", sourceDic);
    ScreenPush::push(*this, identifier, values);
}

void GoodsDetailViewController::shopClick() { pushScene("ShopDetailsViewController", _shopDetail); }

void GoodsDetailViewController::shopcartClick() { pushScene("ShoppingCartViewController"); }

void GoodsDetailViewController::contantService() { CustomerServicePage::open(shared_from_this()); }

void GoodsDetailViewController::rulesID(GoodsDetailView&, const std::string& rulesID) {
    ActivityPage::open(*this, ActivityPage::promotionAddress(rulesID), rulesID);
}

void GoodsDetailViewController::didTapBannerAtIndex(GoodsDetailView& header, kit::ScrollView&, unsigned long index) {
    std::vector<PreviewerObj> pictures;
    std::size_t start = 0;
    for (const auto& [page, view] : header.bannerImageViews()) {
        // Only pictures that have arrived go to the previewer. start counts arrived pages before
        // the tapped one, so the previewer opens on it in the shortened list: with pages 0–3 made,
        // page 1 still loading and page 3 tapped, the list is 0, 2, 3 and start is 2.
        if (view->image().isNull()) continue;  // not arrived yet (or not come to)
        if (page < index) ++start;
        pictures.push_back(PreviewerObj::withImage(view->image()));
    }
    if (pictures.empty()) return;
    // If the tapped page has no picture yet, start can point past the list's end; the min clamps
    // it to the last picture.
    UIImagePreviewerView::showWithObjArray(std::move(pictures), std::min(start, pictures.size() - 1));
}

}  // namespace kelvora
