/*
 * Holds static helpers the video pages call. Analytics page views open and close under one page
 * name. Play and stop reload the page's table around FloatingPlayer, and turn hides the navigation
 * bar. A video favourite goes through FavouriteQueue; once the server takes it, a notification is
 * posted and the page's callback runs.
 */
#include "media/VideoPageEvents.h"

#include "core/FavouriteQueue.h"
#include "core/Notifications.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/Services.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"
#include "media/FloatingPlayer.h"
#include "media/PlayVideoView.h"
#include "media/VideoTool.h"

namespace kelvora {

namespace {
const char* const kPage = "VideoDetialPage";
}  // namespace

void VideoPageEvents::pageWillAppear(const std::string& videoID) {
    kit::Services::analytics()->event("VideoDetial", kit::Value::dictionary({{"videoID", videoID}}));
    kit::Services::analytics()->beginLogPageView(kPage);
}

void VideoPageEvents::pageWillDisappear() { kit::Services::analytics()->endLogPageView(kPage); }

void VideoPageEvents::play(std::shared_ptr<PlayVideoView>& player, const kit::Value& configDic,
                          const std::shared_ptr<PlayVideoDelegate>& delegate, kit::ViewController& page,
                          kit::TableView& table) {
    table.reloadData();
    FloatingPlayer::play(player, configDic, delegate, page.view());
}

bool VideoPageEvents::turn(kit::ViewController& page, int orientation) {
    // Only orientation 1 counts as not full screen; any other value, such as 3, hides the bar.
    bool fullScreen = orientation != 1;
    if (auto navigation = page.navigationController()) navigation->setNavigationBarHidden(fullScreen, false);
    return fullScreen;
}

void VideoPageEvents::stop(const std::shared_ptr<PlayVideoView>& player, kit::ViewController& page, kit::TableView& table) {
    FloatingPlayer::putBack(player, page.view());
    table.reloadData();
}

void VideoPageEvents::announceVideoLove(const std::string& videoID, bool love, const kit::Value& reply) {
    kit::NotificationCenter::defaultCenter().post(
        kLoveVideoNotification, kit::Value::dictionary({{"type", love ? 1 : 0}, {"id", videoID}, {"count", reply["count"]}}));
}

void VideoPageEvents::videoLoved(bool love, kit::Value& configDic, kit::Button& heart,
                                const std::shared_ptr<PlayVideoView>& player) {
    configDic.set("fav_video", love ? 1 : 0);
    heart.setSelected(love);
    // The player's heart follows only while a player and its tool bar exist.
    if (player && player->videoTool()) player->videoTool()->loveButton()->setSelected(love);
}

void VideoPageEvents::sendVideoLove(const std::string& videoID, bool love, LoveShown shown) {
    // The reply handler announces first and then calls shown, which may be empty; the page decides
    // in shown whether it still exists.
    FavouriteQueue::shared().send(
        "3", videoID, love,
        [videoID, love, shown](kit::Value reply) {
            announceVideoLove(videoID, love, reply);
            if (shown) shown(love);
        },
        {});
}

}  // namespace kelvora
