#pragma once
// VideoDetailViewController: the earlier page of one product video: the detail header (cover with a
// play button, title, description, "视频相关") and one row per goods of the video with its prices,
// heart and "立即购买". The play button starts the player over the cover; while a goods page
// opened from here shows (a row tap, or a shake that picks one of the video's goods at random), the
// playing picture floats over the application, and it comes back when the page appears again.
// The navigation bar holds the video's heart and the share button. Every buy goes through the
// specification sheet to the checkout.
//
// The video's heart changes with the answer only; the goods hearts show the tap at once and go
// back when the request fails. Replies for a page that is gone leave its views alone; a favourite
// answer still posts its notification, as the server did change the favourite.

#include <memory>
#include <string>

#include "catalogue/GoodsSpecDelegate.h"
#include "core/BaseViewController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TableViewDelegate.h"
#include "media/PlayButtonDelegate.h"
#include "media/PlayVideoDelegate.h"
#include "media/VideoOutletGoodsDelegate.h"

namespace kit {
class Button;
class TableView;
}  // namespace kit

namespace kelvora {

class GoodsSpecPurchase;
class GoodsSpecView;
class PlayVideoView;
class SABaseHeaderDetailFrame;
class ShareView;

class VideoDetailViewController : public BaseViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate,
                                  public PlayButtonDelegate,
                                  public VideoOutletGoodsDelegate,
                                  public PlayVideoDelegate,
                                  public GoodsSpecDelegate {
public:
    VideoDetailViewController();
    ~VideoDetailViewController() override;
    std::string typeName() const override { return "VideoDetailViewController"; }

    const std::string& videoID() const { return _videoID; }
    void setVideoID(std::string videoID) { _videoID = std::move(videoID); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void motionEnded() override;
    bool prefersStatusBarHidden() const override { return _fullScreen; }
    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::Default; }

    // Applies a video.getVideoDetail reply.
    void takeReply(const kit::Value& reply);

    void headerLoveClick();
    void headerShareClick();
    void loveGoodsNotification(const kit::Notification& notification);

    void playClick(kit::Button& button) override;
    void playVideoView(int orientation) override;
    void playVideoViewAtLove(bool love) override;
    void playVideoViewatStop() override;
    void videoOutletGoodsTableViewCellAtBuy(const std::string& goodsID) override;
    void goodsSpecAddShopCart(GoodsSpecView& sheet) override;

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;

    // What the page shows, for tests and the renderer.
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::shared_ptr<kit::Button>& loveVideoBT() const { return _loveVideoBT; }
    const std::shared_ptr<kit::Button>& shareBT() const { return _shareBT; }
    const std::shared_ptr<SABaseHeaderDetailFrame>& videoDetailFrame() const { return _videoDetailFrame; }
    const kit::Value& goodsList() const { return _goodsList; }
    const kit::Value& configDic() const { return _configDic; }
    const std::shared_ptr<PlayVideoView>& videoView() const { return _videoView; }
    std::shared_ptr<GoodsSpecView> goodsSpecView() const;
    const std::shared_ptr<ShareView>& shareView() const { return _shareView; }
    bool playNO() const { return _playNO; }

private:
    template <class T>
    std::shared_ptr<T> self() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    void buildTable();
    void buildNavigationButtons();
    void loadDetail();
    void openGoods(const std::string& goodsID);
    void floatPlayer(bool withCloseButton);

    std::string _videoID;
    kit::Value _goodsList;  // nil until a reply with a goodlist array
    kit::Value _configDic = kit::Value::dictionary();
    std::shared_ptr<SABaseHeaderDetailFrame> _videoDetailFrame;
    std::shared_ptr<PlayVideoView> _videoView;
    std::shared_ptr<GoodsSpecPurchase> _purchase;
    std::shared_ptr<ShareView> _shareView;
    bool _playNO = false;
    bool _fullScreen = false;

    std::shared_ptr<kit::TableView> _tableview;
    std::shared_ptr<kit::Button> _loveVideoBT;
    std::shared_ptr<kit::Button> _shareBT;
};

}  // namespace kelvora
