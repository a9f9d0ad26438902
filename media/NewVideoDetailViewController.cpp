/*
 * Shows one video's detail page. It is a table whose first section is the header row and whose
 * second holds the comments, with a footer for the comments button, a paging goods grid of three
 * per page and a customer-service button, plus a bottom bar for the cart and purchases.
 * viewDidLoad builds the views and sends the detail request with the videoID set by key; the reply
 * fills the goods, comments, bound goods id and header frame, then reloads the table. A bound
 * goods id also starts a specification request, and the purchase sheet cannot open until its reply
 * has arrived. Playback, shaking, swiping and favourites are handed to VideoPageEvents,
 * FloatingPlayer and MediaPageBar.
 */
#include "media/NewVideoDetailViewController.h"

#include <cmath>

#include "core/CustomerServicePage.h"
#include "core/ShareView.h"
#include "catalogue/GoodsSpecPurchase.h"
#include "catalogue/GoodsSpecView.h"
#include "core/AppDelegate.h"
#include "core/Notifications.h"
#include "core/Palette.h"
#include "core/TableViewSeparator.h"
#include "core/Utility.h"
#include "core/ZTCustom.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/RunLoop.h"
#include "kit/services/Services.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Animation.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/CollectionViewFlowLayout.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "kit/ui/TableView.h"
#include "kit/ui/WeakAction.h"
#include "kit/ui/Window.h"
#include "media/FloatingPlayer.h"
#include "media/FooterCollectionViewCell.h"
#include "media/FooterCollectionViewEmptyCell.h"
#include "media/GoodsCommnetTableViewController.h"
#include "media/MediaPageBar.h"
#include "media/NewHeaderDetailTableViewCell.h"
#include "media/NewSABaseHeaderDetailFrame.h"
#include "media/PlayVideoView.h"
#include "media/VideoGoodsCommentTableViewCell.h"
#include "media/VideoPageEvents.h"
#include "media/VideoTool.h"

namespace kelvora {

namespace {

// Reuse identifier of the comment rows in section 1.
const char* const kCommentCell = "videoCommentCell";
// Height of the goods grid and of each of its items.
constexpr double kGridHeight = 200;

double W() { return kit::Screen::main().width(); }

}  // namespace

NewVideoDetailViewController::NewVideoDetailViewController() {
    // Lets the video id be set by key, the way pushScene sets values on the scenes it opens; it
    // has to be set before viewDidLoad, which sends the request with it.
    auto keep = [this](const kit::Value& value) { _videoID = value.stringValue(); };
    declareKey("videoID", keep, [this] { return kit::Value(_videoID); });
}

// The player, the sheets and the observer go with the page, wherever they are shown.
NewVideoDetailViewController::~NewVideoDetailViewController() {
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    if (_videoView) {
        _videoView->removePlayer();
        _videoView->removeFromSuperview();
    }
    if (_shareView) _shareView->removeFromSuperview();
}

void NewVideoDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::whiteColor());
    // The table is built first because buildFooter reads its background colour and installs the
    // footer in it.
    buildTable();
    buildBottomBar();
    buildNavigationButtons();
    // The bottom bar stays hidden until the detail reply has laid out its buttons.
    _bottomView->setHidden(true);
    auto swipe = kit::make<kit::SwipeGestureRecognizer>(
        [weakSelf = std::weak_ptr(self<NewVideoDetailViewController>())](kit::GestureRecognizer&) {
            if (auto page = weakSelf.lock()) page->leftSwipe();
        });
    swipe->setDirection(kit::SwipeDirection::Left);
    _tableview->addGestureRecognizer(swipe);
    buildFooter();
    buildSwimTab();
    // Created before the reply arrives, because takeReply merges the video record into it for the
    // player.
    _configDic = kit::Value::dictionary();
    // The purchase helper has to exist before any sheet opens, since the cart and buy buttons go
    // through it.
    _purchase = std::make_shared<GoodsSpecPurchase>(self<kit::ViewController>(), self<GoodsSpecDelegate>());
    loadDetail();
    MediaPageBar::observeGoodsFavourites(self<NewVideoDetailViewController>());
}

void NewVideoDetailViewController::buildTable() {
    kit::Rect bounds = view()->bounds();
    _tableview = kit::make<kit::TableView>(
        kit::Rect{0, kit::NavigationBar::fullHeight, bounds.width(), bounds.height() - kit::NavigationBar::fullHeight - BottomBarHeight});
    _tableview->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    _tableview->setDataSource(self<kit::TableViewDataSource>());
    _tableview->setDelegate(self<kit::TableViewDelegate>());
    _tableview->registerClass<NewHeaderDetailTableViewCell>(NewHeaderDetailTableViewCell::reuseIdentifier);
    _tableview->registerClass<VideoGoodsCommentTableViewCell>(kCommentCell);
    view()->addSubview(_tableview);
}

void NewVideoDetailViewController::buildBottomBar() {
    kit::Rect bounds = view()->bounds();
    _bottomView = kit::make<kit::View>(kit::Rect{0, bounds.height() - BottomBarHeight, bounds.width(), BottomBarHeight});
    _bottomView->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleTopMargin);
    _bottomView->setBackgroundColor(kit::Color::whiteColor());
    _bottomView->addSubview(Palette::hairlineView(kit::Rect{0, 0, bounds.width(), 0.5}));
    _shopCartBT = ZTCustom::barButton("购物车", Palette::grey04());
    _addShopCartBT = ZTCustom::barButton("加入购物车", Palette::accent());
    _buyBT = ZTCustom::barButton("立即购买", kit::Color::whiteColor());
    auto page = self<NewVideoDetailViewController>();
    // The lambda captures by reference, but it runs only inside this method.
    auto wire = [&](const std::shared_ptr<kit::Button>& button, void (NewVideoDetailViewController::*action)(),
                    double width) {
        button->setFrame(kit::Rect{0, 7, width, 35});
        button->addAction(kit::weakAction(page, action), kit::ControlEvent::TouchUpInside);
        _bottomView->addSubview(button);
    };
    // Only the cart button gets a real width here; layoutBottomBar sizes the other two once the
    // reply is in.
    wire(_shopCartBT, &NewVideoDetailViewController::clickShopCart, 44);
    wire(_addShopCartBT, &NewVideoDetailViewController::clickAddCart, 0);
    wire(_buyBT, &NewVideoDetailViewController::clickBuyNow, 0);
    view()->addSubview(_bottomView);
}

void NewVideoDetailViewController::buildNavigationButtons() {
    auto buttons = MediaPageBar::addBarButtons(self<NewVideoDetailViewController>(),
                                                 &NewVideoDetailViewController::headerLoveClick,
                                                 &NewVideoDetailViewController::headerShareClick);
    _loveVideoBT = buttons.heart;
    _shareBT = buttons.share;
}

void NewVideoDetailViewController::buildFooter() {
    auto page = self<NewVideoDetailViewController>();
    _footerView = kit::make<kit::View>();
    _seeMore = ZTCustom::barButton("查看全部评论", Palette::accent());
    _seeMore->setBorderWidth(1);
    _seeMore->setBorderColor(Palette::accent());
    _seeMore->setCornerRadius(6);
    _seeMore->addAction(kit::weakAction(page, &NewVideoDetailViewController::clickSeeMoreComment),
                        kit::ControlEvent::TouchUpInside);
    _seeMore->setHidden(true);
    _underline = Palette::hairlineView();
    _underline->setHidden(true);
    _youLike = Palette::label(17, Palette::grey04());
    _youLike->setText("猜你喜欢的");
    _youLike->setTextAlignment(kit::TextAlignment::Center);
    auto layout = kit::make<kit::CollectionViewFlowLayout>();
    // The item width is a third of the grid's width, W - 11, so each horizontal page holds exactly
    // three goods.
    layout->setItemSize(kit::Size{(W() - 11) / 3, kGridHeight});
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    layout->setScrollDirection(kit::ScrollDirection::Horizontal);
    _collectionV = kit::make<kit::CollectionView>(kit::Rect{}, layout);
    _collectionV->setBackgroundColor(_tableview->backgroundColor());
    _collectionV->setDataSource(self<kit::CollectionViewDataSource>());
    _collectionV->setDelegate(self<kit::CollectionViewDelegate>());
    _collectionV->setPagingEnabled(true);
    _collectionV->setShowsHorizontalScrollIndicator(false);
    _collectionV->registerClass<FooterCollectionViewCell>(FooterCollectionViewCell::reuseIdentifier);
    _collectionV->registerClass<FooterCollectionViewEmptyCell>(FooterCollectionViewEmptyCell::reuseIdentifier);
    _page = kit::make<kit::PageControl>();
    _page->setCurrentPageImage(kit::Image::named("icon_pageControl_selected"));
    _page->setPageImage(kit::Image::named("icon_pageControl_normal"));
    _page->setCurrentPage(0);
    _page->setHidesForSinglePage(true);
    _contant = kit::make<kit::Button>();
    _contant->setBackgroundImage(kit::Image::named("contant"));
    _contant->addAction(kit::weakAction(page, &NewVideoDetailViewController::contantServive),
                        kit::ControlEvent::TouchUpInside);
    for (const std::shared_ptr<kit::View>& part : std::initializer_list<std::shared_ptr<kit::View>>{
             _seeMore, _underline, _youLike, _collectionV, _page, _contant}) {
        _footerView->addSubview(part);
    }
    _tableview->setTableFooterView(_footerView);
}

void NewVideoDetailViewController::buildSwimTab() {
    kit::Rect bounds = view()->bounds();
    // A tab on the right edge at mid-height that does the same as the left swipe.
    _swimTab = kit::make<kit::Button>(kit::Rect{bounds.width() - 30, bounds.height() / 2, 30, 145});
    _swimTab->setBackgroundImage(kit::Image::named("swim"));
    _swimTab->addAction(kit::weakAction(self<NewVideoDetailViewController>(), &NewVideoDetailViewController::leftSwipe),
                        kit::ControlEvent::TouchUpInside);
    view()->addSubview(_swimTab);
}


void NewVideoDetailViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    VideoPageEvents::pageWillAppear(_videoID);
}

void NewVideoDetailViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // A player that a shake floated over other screens is docked back into this page when the page
    // shows again.
    if (_isPlay) dockPlayer();
}

void NewVideoDetailViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    VideoPageEvents::pageWillDisappear();
}

// The loading replies keep the page until they have been applied.
void NewVideoDetailViewController::loadDetail() {
    auto page = self<NewVideoDetailViewController>();
    // The request carries the action name and the video id.
    ZTNetRequest::request().requestAction("", kit::Value::dictionary({{"c", "video.getVideoDetail"}, {"vid", _videoID}}),
                                          "", true, [page](kit::Value reply) { page->takeReply(reply); });
}

void NewVideoDetailViewController::takeReply(const kit::Value& reply) {
    // The goods are taken first so that layoutFooter can count them.
    takeGoods(reply["goodlist"]);
    kit::Value record = reply["list"];
    // A missing or non-record list becomes an empty dictionary, so every later lookup gives an
    // empty value.
    _infoDic = record.isDictionary() ? record : kit::Value::dictionary();
    // The comments are set before headerModel and layoutFooter run, because both decide by whether
    // there are any.
    _comment = std::make_shared<VideoCommentRows>(_infoDic["comment"]);
    kit::Log::write("评论 " + std::to_string(_comment->size()) + " 条");
    _goodID = _infoDic["video_band_goods"].stringValue();
    // Without a bound goods id no specification is fetched, so the sheet cannot open and a swipe
    // shows an alert.
    if (!_goodID.empty()) checkSpecification();
    layoutBottomBar();
    auto model = headerModel();
    layoutFooter();
    _videoDetailFrame = std::make_shared<NewSABaseHeaderDetailFrame>();
    _videoDetailFrame->setStatus(model);
    // Each detail entry is copied into the player settings, overwriting any key of the same name.
    for (const auto& [key, value] : _infoDic.entries()) _configDic.set(key, value);
    _tableview->reloadData();
    // The heart follows the record's video favourite flag.
    _loveVideoBT->setSelected(_infoDic["fav_video"].boolValue());
}

// Entries that are not records are left out: each grid item opens the goods its record names.
void NewVideoDetailViewController::takeGoods(const kit::Value& goodlist) {
    // A reply without a goods array keeps the previous grid.
    if (!goodlist.isArray()) return;
    _goodsList = kit::Value::array();
    _footerGoods.clear();
    for (const kit::Value& goods : goodlist.items()) {
        if (!goods.isDictionary()) continue;
        _goodsList.append(goods);
        _footerGoods.push_back(FooterItem::fromRecord(goods));
    }
    int remainder = static_cast<int>(_footerGoods.size() % 3);
    // Fillers round the grid up to full pages: 4 goods leave a remainder of 1, so 2 empty items
    // follow and the grid holds 6.
    _fillerCount = remainder == 0 ? 0 : 3 - remainder;
    for (int i = 0; i < _fillerCount; ++i) _footerGoods.push_back(FooterItem{});
}

void NewVideoDetailViewController::checkSpecification() {
    _specParameterDic = kit::Value::dictionary({{"c", "goods.addToCart"}, {"goodsid", _goodID}});
    auto page = self<NewVideoDetailViewController>();
    ZTNetRequest::request().requestAction("", _specParameterDic, "", true,
                                          [page](kit::Value reply) { page->_specSourceDic = reply; });
}

std::shared_ptr<NewHeaderDetailModel> NewVideoDetailViewController::headerModel() const {
    auto model = std::make_shared<NewHeaderDetailModel>();
    model->coverUrl = _infoDic["video_image"].stringValue();
    // The play button is always shown.
    model->videoSwitch = true;
    model->title = _infoDic["cate_name"].stringValue() + "  " + _infoDic["video_name"].stringValue();
    model->content = _infoDic["video_desc"].stringValue();
    model->prompt = "商品细节";
    // Full-size pictures are taken only together with small ones; when there is no small-picture
    // array, both stay empty.
    if (_infoDic["smallimage"].isArray()) {
        model->smallPs = _infoDic["smallimage"];
        model->bigPs = _infoDic["bigimage"].isArray() ? _infoDic["bigimage"] : kit::Value::array();
    }
    model->brand = "品牌解读";
    const kit::Value& brand = _infoDic["brand"];
    // With no brand record the text is a single space.
    model->brandContent = brand.isDictionary() ? brand["brand_details"].stringValue() : " ";
    // Setting this heading only when there are comments is what makes the frame add the comments
    // heading.
    if (!_comment->empty()) model->goodsCommnet = "商品评价";
    return model;
}

void NewVideoDetailViewController::layoutBottomBar() {
    // The margin m is 30 scaled points. The cart button sits at m, the other two split what is
    // left after three more margins, and the buy button ends m from the right edge. At ratio 1 and
    // width 375, the cart spans 30 to 74, add-to-cart starts at 104 with width 105.5, and buy
    // spans 239.5 to 345.
    double m = 30 * ratio();
    auto place = [](const std::shared_ptr<kit::Button>& button, double x, double width) {
        kit::Rect frame = button->frame();
        button->setFrame(kit::Rect{x, frame.minY(), width, frame.height()});
    };
    place(_shopCartBT, m, _shopCartBT->frame().width());
    double cartRight = _shopCartBT->frame().maxX();
    double width = (W() - cartRight - 3 * m) / 2;
    place(_addShopCartBT, m + cartRight, width);
    place(_buyBT, m + _addShopCartBT->frame().maxX(), width);
    _addShopCartBT->setCornerRadius(4);
    _addShopCartBT->setBorderWidth(0.5);
    _addShopCartBT->setBorderColor(Palette::accent());
    _buyBT->setCornerRadius(4);
    _buyBT->setBackgroundColor(Palette::accent());
    _bottomView->setHidden(false);
}

void NewVideoDetailViewController::layoutFooter() {
    double r = ratio();
    _seeMore->setHidden(false);
    // With comments, the see-more button is centered and the underline sits below it; without
    // them, both collapse to empty frames, so the goods heading starts 53 scaled points from the
    // top.
    if (!_comment->empty()) {
        _seeMore->setFrame(kit::Rect{W() / 2 - 75, 0, 150, 30});
        _underline->setHidden(false);
        _underline->setFrame(kit::Rect{0, _seeMore->frame().maxY() + 26 * r, W(), 0.5});
    } else {
        _seeMore->setFrame(kit::Rect{});
        _underline->setHidden(true);
        _underline->setFrame(kit::Rect{});
    }
    _youLike->setFrame(kit::Rect{0, _underline->frame().maxY() + 53 * r, W(), 30});
    _collectionV->setFrame(kit::Rect{0, _youLike->frame().maxY() + 48 * r, W() - 11, kGridHeight});
    _collectionV->reloadData();
    // Pages round up: 7 goods give 3 pages.
    int pages = static_cast<int>((_goodsList.count() + 2) / 3);
    _page->setNumberOfPages(pages);
    _page->setFrame(kit::Rect{0, 0, W(), 20});
    // The indicator is centered on the grid's bottom edge.
    _page->setCenter(kit::Point{W() / 2, _collectionV->frame().maxY()});
    _contant->setFrame(kit::Rect{W() - 50, _page->frame().maxY(), 30, 30});
    _footerView->setFrame(kit::Rect{0, 0, W(), _contant->frame().maxY() + 50});
    // The footer is set again so the table picks up its new height.
    _tableview->setTableFooterView(_footerView);
    _tableview->reloadData();
}

// Table -------------------------------------------------------------------------------------------

int NewVideoDetailViewController::numberOfSections(kit::TableView&) { return 2; }

int NewVideoDetailViewController::numberOfRows(kit::TableView&, int section) {
    // The header row appears only after the reply has built its frame.
    if (section == 0) return _videoDetailFrame ? 1 : 0;
    return static_cast<int>(_comment->size());
}

std::shared_ptr<kit::TableViewCell> NewVideoDetailViewController::cellForRow(kit::TableView& tableView,
                                                                            const kit::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto cell = tableView.dequeueReusableCellAs<NewHeaderDetailTableViewCell>(
            NewHeaderDetailTableViewCell::reuseIdentifier, indexPath);
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        cell->setDelegate(self<PlayButtonDelegate>());
        cell->setCellFrame(_videoDetailFrame);
        // A reused header cell keeps the cover hidden while the video is playing.
        cell->hidePlayStauts(_isPlay);
        return cell;
    }
    auto cell = tableView.dequeueReusableCellAs<VideoGoodsCommentTableViewCell>(kCommentCell, indexPath);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setCommentItem(_comment->item(static_cast<std::size_t>(indexPath.row)));
    _comment->refreshTable(_tableview);
    return cell;
}

double NewVideoDetailViewController::heightForRow(kit::TableView&, const kit::IndexPath& indexPath) {
    if (indexPath.section == 0) return _videoDetailFrame ? _videoDetailFrame->cellHeight() : 0;
    return _comment->height(static_cast<std::size_t>(indexPath.row));
}

void NewVideoDetailViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                                   const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

// Goods grid --------------------------------------------------------------------------------------

int NewVideoDetailViewController::numberOfItems(kit::CollectionView&, int) {
    return static_cast<int>(_footerGoods.size());
}

std::shared_ptr<kit::CollectionViewCell> NewVideoDetailViewController::cellForItem(kit::CollectionView& collectionView,
                                                                                   const kit::IndexPath& indexPath) {
    int goods = static_cast<int>(_footerGoods.size()) - _fillerCount;
    // Items past the real goods are fillers and get the empty cell.
    if (indexPath.item() >= goods) {
        return collectionView.dequeueReusableCell(FooterCollectionViewEmptyCell::reuseIdentifier, indexPath);
    }
    auto cell = collectionView.dequeueReusableCellAs<FooterCollectionViewCell>(FooterCollectionViewCell::reuseIdentifier,
                                                                               indexPath);
    cell->setItem(_footerGoods[static_cast<std::size_t>(indexPath.item())]);
    return cell;
}

void NewVideoDetailViewController::didSelectItem(kit::CollectionView&, const kit::IndexPath& indexPath) {
    auto index = static_cast<std::size_t>(indexPath.item());
    if (index >= _goodsList.count()) return;  // a filler
    // Opens the goods detail page with the goods id from the record.
    pushScene("GoodsDetailViewController", "goodID", _goodsList[index]["goods_id"].stringValue());
}

void NewVideoDetailViewController::scrollViewDidEndDecelerating(kit::ScrollView& scrollView) {
    // Only the goods grid moves this indicator, and a zero width is skipped so it is never divided
    // by.
    if (&scrollView != _collectionV.get() || _collectionV->frame().width() <= 0) return;
    // Adding 150 before dividing counts an offset within 150 points of the next page as that page:
    // with a width of 364, an offset of 300 gives floor(450 / 364) = 1.
    _page->setCurrentPage(
        static_cast<int>(std::floor((scrollView.contentOffset().x + 150) / _collectionV->frame().width())));
}

// Player ------------------------------------------------------------------------------------------

void NewVideoDetailViewController::playClick(kit::Button&) {
    // Set before the player starts, so header cells built from now on hide the cover.
    _isPlay = true;
    VideoPageEvents::play(_videoView, _configDic, self<PlayVideoDelegate>(), *this, *_tableview);
}

// Remembers whether the turn left the player full screen.
void NewVideoDetailViewController::playVideoView(int orientation) { _fullScreen = VideoPageEvents::turn(*this, orientation); }

void NewVideoDetailViewController::playVideoViewatStop() {
    _isPlay = false;
    VideoPageEvents::stop(_videoView, *this, *_tableview);
}

// The state sent is the one the tap asked for; the heart and the bar follow only a success.
void NewVideoDetailViewController::playVideoViewAtLove(bool love) {
    std::weak_ptr<NewVideoDetailViewController> weakSelf = self<NewVideoDetailViewController>();
    VideoPageEvents::sendVideoLove(_videoID, love, [weakSelf](bool loved) {
        // The weak reference means a reply that arrives after the page is gone changes nothing.
        if (auto page = weakSelf.lock()) VideoPageEvents::videoLoved(loved, page->_configDic, *page->_loveVideoBT, page->_videoView);
    });
}

void NewVideoDetailViewController::floatPlayer() {
    if (!_videoView) return;
    FloatingPlayer::floatOver(_videoView);
    if (_videoView->videoTool()) _videoView->videoTool()->AfterShakeFrame();
}

void NewVideoDetailViewController::dockPlayer() {
    if (!_videoView) return;
    FloatingPlayer::dockIn(_videoView, view());
    if (auto tool = _videoView->videoTool()) tool->backInPage();
}

void NewVideoDetailViewController::motionEnded() {
    // A shake floats a playing video over the next screen and then opens the bound goods;
    // viewDidAppear docks the player back on return.
    if (_isPlay) floatPlayer();
    if (!_goodID.empty()) pushScene("GoodsDetailViewController", "goodID", _goodID);
}

// Buying ------------------------------------------------------------------------------------------

std::shared_ptr<GoodsSpecView> NewVideoDetailViewController::goodsSpecView() const {
    return _purchase ? _purchase->sheet() : nullptr;
}

// Whether the open sheet is for buying now; false when there is no purchase helper.
bool NewVideoDetailViewController::buyNO() const { return _purchase && _purchase->buyNow(); }

void NewVideoDetailViewController::openSheet(bool buyNow) {
    // Until the specification reply has arrived with a list record, only an alert is shown.
    if (!_specSourceDic["list"].isDictionary()) {
        Utility::topAlertView("商品规格没有数据");
        return;
    }
    _purchase->open(_goodID, buyNow);
}

void NewVideoDetailViewController::clickAddCart() { openSheet(false); }

void NewVideoDetailViewController::clickBuyNow() {
    // Buying now asks for a login first; adding to the cart does not.
    if (!Utility::isLoggedIn()) {
        Utility::showLogin();
        return;
    }
    openSheet(true);
}

// The sheet's confirmation goes to the purchase helper.
void NewVideoDetailViewController::goodsSpecAddShopCart(GoodsSpecView& sheet) { _purchase->confirmed(sheet); }

void NewVideoDetailViewController::clickShopCart() { pushScene("ShoppingCartViewController"); }

// Other buttons -----------------------------------------------------------------------------------

void NewVideoDetailViewController::pushScene(const std::string& identifier, const std::string& key,
                                             const kit::Value& value) {
    auto screen = kit::Storyboard::main()->instantiate(identifier);
    auto navigation = navigationController();
    // Nothing happens when the scene is unknown or the page is not in a navigation stack; an empty
    // key sets no value.
    if (!screen || !navigation) return;
    if (!key.empty()) screen->setValueForKey(key, value);
    // Screens pushed from here hide the bottom bar.
    setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
}

void NewVideoDetailViewController::leftSwipe() {
    // With no bound goods, an alert is shown instead of the goods page.
    if (_goodID.empty()) {
        auto alert = kit::make<kit::AlertView>(std::string("温馨提示"), "无此商品或该商品已下架", nullptr,
                                               std::string("确定"), std::vector<std::string>{});
        alert->show();
        return;
    }
    pushScene("GoodsDetailViewController", "goodID", _goodID);
}

void NewVideoDetailViewController::clickSeeMoreComment() {
    auto navigation = navigationController();
    if (_comment->empty() || !navigation) return;
    auto list = kit::make<GoodsCommnetTableViewController>();
    // The list shares this page's comment rows object.
    list->setRows(_comment);
    setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(list, true);
}

void NewVideoDetailViewController::contantServive() { CustomerServicePage::open(shared_from_this()); }

void NewVideoDetailViewController::headerShareClick() { MediaPageBar::share(*this, _shareView, "video", _videoID); }

// Asks for the opposite of the heart's current state.
void NewVideoDetailViewController::headerLoveClick() { playVideoViewAtLove(!_loveVideoBT->isSelected()); }

void NewVideoDetailViewController::loveGoodsNotification(const kit::Notification& notification) {
    // Only the first goods entry with the notified id changes: it is replaced by a copy that
    // carries the new favourite type. An id that is not in the list leaves the list unchanged.
    std::string id = notification.object["id"].stringValue();
    const kit::Value::ArrayStorage& goods = _goodsList.items();
    for (std::size_t i = 0; i < goods.size(); ++i) {
        if (goods[i]["goods_id"].stringValue() != id) continue;
        kit::Value changed = goods[i].copy();
        changed.set("fav_goods", notification.object["type"]);
        _goodsList.replaceAt(i, changed);
        return;
    }
}

}  // namespace kelvora
