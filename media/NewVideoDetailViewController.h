#pragma once
// NewVideoDetailViewController: the page of one product video. It loads the video's record and
// shows one table: the header row (cover and play button, title, description, goods pictures,
// brand) and a row per comment on the video's goods; below them "查看全部评论", a paged grid of the
// video's goods three at a time, and customer service. A bar at the bottom holds the cart, add to
// cart and buy now, which go through the specification sheet to the cart or the checkout. The
// play button starts the player over the cover; a shake while it plays floats the picture over
// the whole application and opens the bound goods, and the picture comes back when the page
// appears again. A left swipe or the tab at the right edge opens the bound goods as well.
//
// Replies for a page that is gone leave its views alone; a favourite answer still posts its
// notification, as the server did change the favourite. The favourite sent is the heart's state
// at the tap; a failed request leaves the heart as it was.

#include <memory>
#include <string>
#include <vector>

#include "catalogue/GoodsSpecDelegate.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Value.h"
#include "kit/ui/CollectionViewDataSource.h"
#include "kit/ui/CollectionViewDelegate.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TableViewDelegate.h"
#include "core/BaseViewController.h"
#include "media/FooterItem.h"
#include "media/PlayButtonDelegate.h"
#include "media/PlayVideoDelegate.h"
#include "media/VideoCommentRows.h"

namespace kit {
class Button;
class CollectionView;
class Label;
class PageControl;
class TableView;
}  // namespace kit

namespace kelvora {

class GoodsSpecPurchase;
class GoodsSpecView;
class NewSABaseHeaderDetailFrame;
class PlayVideoView;
class ShareView;

class NewVideoDetailViewController : public BaseViewController,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate,
                                     public kit::CollectionViewDataSource,
                                     public kit::CollectionViewDelegate,
                                     public PlayButtonDelegate,
                                     public PlayVideoDelegate,
                                     public GoodsSpecDelegate {
public:
    static constexpr double BottomBarHeight = 49;

    NewVideoDetailViewController();
    ~NewVideoDetailViewController() override;
    std::string typeName() const override { return "NewVideoDetailViewController"; }

    const std::string& videoID() const { return _videoID; }
    void setVideoID(std::string videoID) { _videoID = std::move(videoID); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void motionEnded() override;
    // The status bar goes while the player is full screen.
    bool prefersStatusBarHidden() const override { return _fullScreen; }
    // Dark text: the page keeps the navigation controller's light bar.
    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::Default; }

    // Applies a video.getVideoDetail reply.
    void takeReply(const kit::Value& reply);

    // Buttons and gestures.
    void headerLoveClick();
    void headerShareClick();
    void clickAddCart();
    void clickBuyNow();
    void clickShopCart();
    void leftSwipe();
    void clickSeeMoreComment();
    void contantServive();
    void loveGoodsNotification(const kit::Notification& notification);

    // Delegates.
    void playClick(kit::Button& button) override;
    void playVideoView(int orientation) override;
    void playVideoViewAtLove(bool love) override;
    void playVideoViewatStop() override;
    void goodsSpecAddShopCart(GoodsSpecView& sheet) override;

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;

    int numberOfItems(kit::CollectionView& collectionView, int section) override;
    std::shared_ptr<kit::CollectionViewCell> cellForItem(kit::CollectionView& collectionView,
                                                         const kit::IndexPath& indexPath) override;
    void didSelectItem(kit::CollectionView& collectionView, const kit::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

    // What the page shows, for tests and the renderer.
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::shared_ptr<kit::View>& bottomView() const { return _bottomView; }
    const std::shared_ptr<kit::Button>& loveVideoBT() const { return _loveVideoBT; }
    const std::shared_ptr<kit::Button>& shareBT() const { return _shareBT; }
    const std::shared_ptr<kit::Button>& shopCartBT() const { return _shopCartBT; }
    const std::shared_ptr<kit::Button>& addShopCartBT() const { return _addShopCartBT; }
    const std::shared_ptr<kit::Button>& buyBT() const { return _buyBT; }
    const std::shared_ptr<kit::Button>& swimTab() const { return _swimTab; }
    const std::shared_ptr<kit::View>& footerView() const { return _footerView; }
    const std::shared_ptr<kit::Button>& seeMore() const { return _seeMore; }
    const std::shared_ptr<kit::View>& underline() const { return _underline; }
    const std::shared_ptr<kit::Label>& youLike() const { return _youLike; }
    const std::shared_ptr<kit::CollectionView>& collectionV() const { return _collectionV; }
    const std::shared_ptr<kit::PageControl>& page() const { return _page; }
    const std::shared_ptr<kit::Button>& contant() const { return _contant; }
    const std::shared_ptr<PlayVideoView>& videoView() const { return _videoView; }
    std::shared_ptr<GoodsSpecView> goodsSpecView() const;
    const std::shared_ptr<ShareView>& shareView() const { return _shareView; }
    const std::shared_ptr<NewSABaseHeaderDetailFrame>& videoDetailFrame() const { return _videoDetailFrame; }
    const kit::Value& infoDic() const { return _infoDic; }
    const kit::Value& goodsList() const { return _goodsList; }
    const kit::Value& configDic() const { return _configDic; }
    const std::vector<FooterItem>& footerGoods() const { return _footerGoods; }
    int fillerCount() const { return _fillerCount; }
    const VideoCommentRows& comment() const { return *_comment; }
    const std::string& goodID() const { return _goodID; }
    const kit::Value& specSourceDic() const { return _specSourceDic; }
    bool isPlay() const { return _isPlay; }
    bool buyNO() const;

private:
    template <class T>
    std::shared_ptr<T> self() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    void buildTable();
    void buildBottomBar();
    void buildNavigationButtons();
    void buildFooter();
    void buildSwimTab();
    void loadDetail();
    void checkSpecification();
    void takeGoods(const kit::Value& goodlist);
    void layoutBottomBar();
    void layoutFooter();
    std::shared_ptr<struct NewHeaderDetailModel> headerModel() const;
    void openSheet(bool buyNow);
    void pushScene(const std::string& identifier, const std::string& key = {}, const kit::Value& value = {});
    void openBoundGoods();
    void floatPlayer();
    void dockPlayer();

    std::string _videoID;
    kit::Value _infoDic = kit::Value::dictionary();
    kit::Value _goodsList = kit::Value::array();
    std::vector<FooterItem> _footerGoods;
    int _fillerCount = 0;
    std::shared_ptr<VideoCommentRows> _comment = std::make_shared<VideoCommentRows>();
    std::string _goodID;
    kit::Value _specParameterDic;
    kit::Value _specSourceDic;
    kit::Value _configDic = kit::Value::dictionary();
    std::shared_ptr<NewSABaseHeaderDetailFrame> _videoDetailFrame;
    std::shared_ptr<PlayVideoView> _videoView;
    std::shared_ptr<GoodsSpecPurchase> _purchase;
    std::shared_ptr<ShareView> _shareView;
    bool _isPlay = false;
    bool _fullScreen = false;

    std::shared_ptr<kit::TableView> _tableview;
    std::shared_ptr<kit::View> _bottomView;
    std::shared_ptr<kit::Button> _loveVideoBT;
    std::shared_ptr<kit::Button> _shareBT;
    std::shared_ptr<kit::Button> _shopCartBT;
    std::shared_ptr<kit::Button> _addShopCartBT;
    std::shared_ptr<kit::Button> _buyBT;
    std::shared_ptr<kit::Button> _swimTab;
    std::shared_ptr<kit::View> _footerView;
    std::shared_ptr<kit::Button> _seeMore;
    std::shared_ptr<kit::View> _underline;
    std::shared_ptr<kit::Label> _youLike;
    std::shared_ptr<kit::CollectionView> _collectionV;
    std::shared_ptr<kit::PageControl> _page;
    std::shared_ptr<kit::Button> _contant;
};

}  // namespace kelvora
