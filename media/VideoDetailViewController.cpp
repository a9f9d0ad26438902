/*
 * Drives the video page. viewDidLoad builds the table and the bar buttons, then requests the
 * detail. takeReply fills the header frame, the goods list and _configDic, which the player calls
 * read. Section 0 holds the header row once a reply arrives; section 1 holds one row per goods
 * record. _playNO records whether the player is running: it decides whether opening a goods page
 * floats the picture and whether viewDidAppear docks it back. Network replies hold the page only
 * weakly.
 */
#include "media/VideoDetailViewController.h"

#include <random>

#include "account/LoginState.h"
#include "core/GoodsPage.h"
#include "core/ShareView.h"
#include "catalogue/GoodsSpecPurchase.h"
#include "catalogue/GoodsSpecView.h"
#include "core/Notifications.h"
#include "core/TableViewSeparator.h"
#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/services/Services.h"
#include "kit/ui/Button.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TableView.h"
#include "media/FloatingPlayer.h"
#include "media/HeaderDetailTableViewCell.h"
#include "media/MediaPageBar.h"
#include "media/PlayVideoView.h"
#include "media/SABaseHeaderDetailFrame.h"
#include "media/VideoOutletGoodsTableViewCell.h"
#include "media/VideoPageEvents.h"
#include "media/VideoTool.h"

namespace kelvora {

namespace {
// Where the close button sits on a player floated by a shake: over its top-left corner.
const kit::Rect kShakeCloseFrame{-10, -10, 50, 50};

std::shared_ptr<HeaderDetailModel> headerModel(const kit::Value& record) {
    auto model = std::make_shared<HeaderDetailModel>();
    model->coverUrl = record["video_image"].stringValue();
    model->videoSwitch = true;
    // The title joins the category name and the video name with two spaces; an absent field
    // contributes whatever stringValue gives for it.
    model->title = record["cate_name"].stringValue() + "  " + record["video_name"].stringValue();
    model->content = record["video_desc"].stringValue();
    model->prompt = "视频相关";
    return model;
}

std::uint32_t random32() {
    // The engine is seeded once, on the first shake, and shared by every later call.
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<std::uint32_t>(generator());
}

}  // namespace

VideoDetailViewController::VideoDetailViewController() {
    // The key reads and writes _videoID itself, so a page configured through the key requests that
    // id in loadDetail.
    declareKey("videoID", [this](const kit::Value& value) { _videoID = value.stringValue(); },
               [this] { return kit::Value(_videoID); });
}

// The player, the sheets and the observer go with the page, wherever they are shown.
VideoDetailViewController::~VideoDetailViewController() {
    // The observer is removed before the members go, so no later notification reaches a destroyed
    // page.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    if (_videoView) {
        _videoView->removePlayer();
        _videoView->removeFromSuperview();
    }
    if (_shareView) _shareView->removeFromSuperview();
}

void VideoDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::whiteColor());
    buildTable();
    // The table and the heart button must exist before loadDetail, because takeReply reloads the
    // one and sets the other.
    buildNavigationButtons();
    _configDic = kit::Value::dictionary();
    // The purchase helper is created before any row can be shown, since every buy tap goes through
    // it.
    _purchase = std::make_shared<GoodsSpecPurchase>(self<kit::ViewController>(), self<GoodsSpecDelegate>());
    loadDetail();
    MediaPageBar::observeGoodsFavourites(self<VideoDetailViewController>());
}

void VideoDetailViewController::buildTable() {
    kit::Rect bounds = view()->bounds();
    // The table starts below the full navigation bar height and grows with the view.
    _tableview = kit::make<kit::TableView>(kit::Rect{0, kit::NavigationBar::fullHeight, bounds.width(), bounds.height() - kit::NavigationBar::fullHeight});
    _tableview->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    _tableview->setDataSource(self<kit::TableViewDataSource>());
    _tableview->setDelegate(self<kit::TableViewDelegate>());
    _tableview->registerClass<HeaderDetailTableViewCell>(HeaderDetailTableViewCell::reuseIdentifier);
    _tableview->registerClass<VideoOutletGoodsTableViewCell>(VideoOutletGoodsTableViewCell::reuseIdentifier);
    _tableview->setTableFooterView(kit::make<kit::View>());
    view()->addSubview(_tableview);
}

void VideoDetailViewController::buildNavigationButtons() {
    auto buttons = MediaPageBar::addBarButtons(self<VideoDetailViewController>(), &VideoDetailViewController::headerLoveClick,
                                                 &VideoDetailViewController::headerShareClick);
    _loveVideoBT = buttons.heart;
    _shareBT = buttons.share;
}

void VideoDetailViewController::loadDetail() {
    std::weak_ptr<VideoDetailViewController> weakSelf = self<VideoDetailViewController>();
    ZTNetRequest::request().requestAction(
        "", kit::Value::dictionary({{"c", "video.getVideoDetail"}, {"vid", _videoID}}), "", true,
        [weakSelf](kit::Value reply) {
            // A reply that arrives after the page is gone is dropped.
            if (auto page = weakSelf.lock()) page->takeReply(reply);
        });
}


void VideoDetailViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    VideoPageEvents::pageWillAppear(_videoID);
}

void VideoDetailViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Only a page whose player was running docks the floated player back into its view and
    // restores its controls.
    if (!_playNO) return;
    FloatingPlayer::dockIn(_videoView, view());
    if (auto tool = _videoView->videoTool()) tool->backInPage();
}

void VideoDetailViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    VideoPageEvents::pageWillDisappear();
}

// Goods that are not records are left out, so every row has a record to read.
void VideoDetailViewController::takeReply(const kit::Value& reply) {
    const kit::Value& goodlist = reply["goodlist"];
    // A reply without a goodlist array keeps the rows already shown.
    if (goodlist.isArray()) {
        _goodsList = kit::Value::array();
        for (const kit::Value& goods : goodlist.items()) {
            if (goods.isDictionary()) _goodsList.append(goods);
        }
    }
    const kit::Value& record = reply["list"];
    // Each reply builds a new frame. Its record fields are copied over _configDic, replacing keys
    // of the same name and keeping the rest.
    _videoDetailFrame = std::make_shared<SABaseHeaderDetailFrame>();
    _videoDetailFrame->setStatus(headerModel(record));
    for (const auto& [key, value] : record.entries()) _configDic.set(key, value);
    _tableview->reloadData();
    _loveVideoBT->setSelected(record["fav_video"].boolValue());
}

// Table -------------------------------------------------------------------------------------------

int VideoDetailViewController::numberOfSections(kit::TableView&) { return 2; }

int VideoDetailViewController::numberOfRows(kit::TableView&, int section) {
    // The header row appears only after a reply has made the frame.
    if (section == 0) return _videoDetailFrame ? 1 : 0;
    return static_cast<int>(_goodsList.count());
}

std::shared_ptr<kit::TableViewCell> VideoDetailViewController::cellForRow(kit::TableView& tableView,
                                                                          const kit::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto cell = tableView.dequeueReusableCellAs<HeaderDetailTableViewCell>(
            HeaderDetailTableViewCell::reuseIdentifier, indexPath);
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        cell->setDelegate(self<PlayButtonDelegate>());
        cell->setCellFrame(_videoDetailFrame);
        // While the video plays, the cell is told so through hidePlayStauts, so the button's state
        // follows the player after a reload.
        cell->hidePlayStauts(_playNO);
        return cell;
    }
    auto cell = tableView.dequeueReusableCellAs<VideoOutletGoodsTableViewCell>(
        VideoOutletGoodsTableViewCell::reuseIdentifier, indexPath);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setDelegate(self<VideoOutletGoodsDelegate>());
    cell->setSourceDic(_goodsList[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

double VideoDetailViewController::heightForRow(kit::TableView&, const kit::IndexPath& indexPath) {
    if (indexPath.section == 0) return _videoDetailFrame ? _videoDetailFrame->cellHeight() : 0;
    // Every goods row has the same fixed height, whatever its record holds.
    return VideoOutletGoodsTableViewCell::rowHeight();
}

void VideoDetailViewController::didSelectRow(kit::TableView&, const kit::IndexPath& indexPath) {
    if (indexPath.section != 1) return;
    openGoods(_goodsList[static_cast<std::size_t>(indexPath.row)]["goods_id"].stringValue());
    // A row tap floats a running picture without the close button; a shake floats it with the
    // button.
    if (_playNO) floatPlayer(false);
}

void VideoDetailViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                                const kit::IndexPath& indexPath) {
    // The separator helper decides how each row's separator looks.
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

void VideoDetailViewController::openGoods(const std::string& goodsID) {
    GoodsPage::open(*this, goodsID);
}

// Player ------------------------------------------------------------------------------------------

void VideoDetailViewController::playClick(kit::Button&) {
    // The flag is set before play, so the header cell that the call may reload sees the playing
    // state.
    _playNO = true;
    VideoPageEvents::play(_videoView, _configDic, self<PlayVideoDelegate>(), *this, *_tableview);
}

// The orientation result sets _fullScreen, which prefersStatusBarHidden returns.
void VideoDetailViewController::playVideoView(int orientation) { _fullScreen = VideoPageEvents::turn(*this, orientation); }

void VideoDetailViewController::playVideoViewatStop() {
    _playNO = false;
    VideoPageEvents::stop(_videoView, *this, *_tableview);
}

void VideoDetailViewController::floatPlayer(bool withCloseButton) {
    // Without a player there is nothing to float.
    if (!_videoView) return;
    FloatingPlayer::floatOver(_videoView);
    if (withCloseButton && _videoView->videoTool()) {
        // The close button moves to the top-left corner and stays visible, rather than hiding with
        // the other controls.
        _videoView->videoTool()->closeButton()->setFrame(kShakeCloseFrame);
        _videoView->videoTool()->keepShown();
    }
}

// A shake opens one of the video's goods at random, and floats a playing picture with its close button.
void VideoDetailViewController::motionEnded() {
    std::size_t count = _goodsList.count();
    // A list with no goods ignores shakes, which also keeps the modulo below from dividing by
    // zero.
    if (count == 0) return;
    // For example, with 3 goods and a random value of 7, index 7 % 3 = 1 opens the second goods.
    openGoods(_goodsList[random32() % count]["goods_id"].stringValue());
    if (_playNO) floatPlayer(true);
}

// Favourites --------------------------------------------------------------------------------------

void VideoDetailViewController::headerLoveClick() { playVideoViewAtLove(!_loveVideoBT->isSelected()); }

// The state sent is the one asked for; the hearts follow only a success.
void VideoDetailViewController::playVideoViewAtLove(bool love) {
    std::weak_ptr<VideoDetailViewController> weakSelf = self<VideoDetailViewController>();
    VideoPageEvents::sendVideoLove(_videoID, love, [weakSelf](bool loved) {
        // The answer updates the config, the heart and the player only while the page lives.
        if (auto page = weakSelf.lock()) VideoPageEvents::videoLoved(loved, page->_configDic, *page->_loveVideoBT, page->_videoView);
    });
}

// A favourite change of one of the video's goods: its row shows the new mark.
void VideoDetailViewController::loveGoodsNotification(const kit::Notification& notification) {
    std::string id = notification.object["id"].stringValue();
    // A notification without an id changes nothing.
    if (id.empty()) return;
    for (std::size_t i = 0; i < _goodsList.count(); ++i) {
        if (_goodsList[i]["goods_id"].stringValue() != id) continue;
        // The record is copied, edited and put back, and only its row in section 1 reloads; the
        // loop stops at the first matching goods_id.
        kit::Value changed = _goodsList[i].copy();
        changed.set("fav_goods", notification.object["type"]);
        _goodsList.replaceAt(i, changed);
        _tableview->reloadRows({kit::IndexPath::forRow(static_cast<int>(i), 1)}, kit::TableViewRowAnimation::Automatic);
        return;
    }
}

void VideoDetailViewController::headerShareClick() { MediaPageBar::share(*this, _shareView, "video", _videoID); }

// Buying ------------------------------------------------------------------------------------------

std::shared_ptr<GoodsSpecView> VideoDetailViewController::goodsSpecView() const {
    // Null until viewDidLoad has made the purchase helper.
    return _purchase ? _purchase->sheet() : nullptr;
}

void VideoDetailViewController::videoOutletGoodsTableViewCellAtBuy(const std::string& goodsID) {
    // A guest sees the login instead of the sheet, and nothing is remembered for after the login.
    if (!LoginState::isLoggedIn()) {
        Utility::showLogin();
        return;
    }
    // The sheet opens for the tapped goods; the confirmation comes back through
    // goodsSpecAddShopCart.
    _purchase->open(goodsID, true);
}

void VideoDetailViewController::goodsSpecAddShopCart(GoodsSpecView& sheet) { _purchase->confirmed(sheet); }

}  // namespace kelvora
