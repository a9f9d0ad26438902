// The player view over the local shop server: playing a seed video with the bar, the end and
// the close button removing the player, full-screen turns, the floating drag limits, and a video
// that cannot be played leaving the bar stopped.

#include "media/PlayVideoView.h"

#include <gtest/gtest.h>

#include <numbers>

#include "kit/foundation/Config.h"
#include "kit/services/LocalVideoCloudService.h"
#include "kit/services/Services.h"
#include "kit/services/VodPlayerView.h"
#include "kit/ui/Button.h"
#include "kit/ui/Device.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "media/CustomSlider.h"
#include "media/VideoTool.h"
#include "shopserver/actions/SeedVideo.h"
#include "tests/support/ShopFixture.h"

using kelvora::PlayVideoView;
using kelvora::VideoTool;
using kit::Value;

namespace {

// Exercises PlayVideoView on its own in the fixture's window, with Page recording every delegate
// call: orientations reported, favourite requests and stops. The fixture starts the video cloud
// service with an account, builds the view at the normal frame from a record holding the video id,
// the favourite flag and the name, and makes Page its delegate. playing() moves the clock past the
// fetch delay and waits for the player to report playing. Tests then drive the clock, the device
// orientation, touches and the bar's buttons, and read back the view's frame and visibility and
// the player's state.
class Page : public kelvora::PlayVideoDelegate {
public:
    void playVideoView(int orientation) override { orientations.push_back(orientation); }
    void playVideoViewAtLove(bool love) override { loves.push_back(love); }
    void playVideoViewatStop() override { ++stops; }
    std::vector<int> orientations;
    std::vector<bool> loves;
    int stops = 0;
};

class PlayVideoViewTest : public ShopFixture {
protected:
    PlayVideoViewTest() {
        // The player's accountId is later compared with this config value.
        kit::Config::shared().set("video.account", "4f2a9c7e1b");
        kit::Services::videoCloud()->start();
        // The view is built at normal, the frame it returns to whenever the player is removed.
        view = kit::make<PlayVideoView>(normal, record("video-1"));
        view->setDelegate(page);
        window->addSubview(view);
    }

    static Value record(const std::string& content) {
        // fav_video of 1 makes the bar's love button start selected.
        return Value::dictionary({{"video_content", content}, {"fav_video", "1"}, {"video_name", "眼霜的正确用法"}});
    }

    bool playing() {
        advance(kit::LocalVideoCloudService::FetchDelay);
        // False if the player never reports playing within the wait, so callers can ASSERT on it.
        return waitFor([&] { return view->vodPlayer() && view->vodPlayer()->state() == kit::VodPlayerPlaying; });
    }

    kit::Rect normal{0, 64, 375, 200};
    // Held by the fixture, so the delegate lives as long as the test.
    std::shared_ptr<Page> page = std::make_shared<Page>();
    std::shared_ptr<PlayVideoView> view;
};

}  // namespace

TEST_F(PlayVideoViewTest, PlaysWithTheBarThenRemovesItselfAtTheEnd) {
    view->startPlayer();
    auto bar = view->videoTool();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->loveButton()->isSelected());
    EXPECT_EQ(bar->backButton()->currentTitle(), "眼霜的正确用法");
    EXPECT_EQ(view->vodPlayer()->videoId(), "video-1");
    EXPECT_EQ(view->vodPlayer()->accountId(), kit::Config::shared().get("video.account"));
    ASSERT_TRUE(playing());
    EXPECT_EQ(bar->alpha(), 1);
    // Two seconds in, the bar shows 00:02 and the full length of the seed video.
    advance(2);
    EXPECT_EQ(bar->currentTimeLB()->text(), "00:02");
    EXPECT_EQ(bar->timeLB()->text(), VideoTool::timeText(shop::SeedVideo::kSeconds));
    // At 3.5 seconds after becoming ready the bar has faded out.
    advance(1.5);
    EXPECT_EQ(bar->alpha(), 0) << "the bar hides three seconds after the video became ready";

    // Past the end the player and bar are gone, the view is hidden and back at normal, and the
    // page heard one stop and one orientation, 1.
    advance(shop::SeedVideo::kSeconds);  // past the end
    EXPECT_EQ(view->vodPlayer(), nullptr);
    EXPECT_EQ(view->videoTool(), nullptr);
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->frame(), normal);
    EXPECT_EQ(page->stops, 1);
    EXPECT_EQ(page->orientations, (std::vector<int>{1}));

    // Starting again builds a new player and a new bar that play from the beginning.
    view->startPlayer();  // a new player and a new bar, from the start
    ASSERT_TRUE(playing());
    EXPECT_FALSE(view->videoTool()->playButton()->isHidden());
}

TEST_F(PlayVideoViewTest, AVideoThatCannotBePlayedLeavesTheBarStopped) {
    auto broken = kit::make<PlayVideoView>(normal, record("no-such-video"));
    window->addSubview(broken);
    broken->startPlayer();
    advance(kit::LocalVideoCloudService::FetchDelay);
    // The unknown video id makes the player fail after the fetch delay.
    ASSERT_TRUE(waitFor([&] { return broken->vodPlayer()->state() == kit::VodPlayerFailed; }));
    auto bar = broken->videoTool();
    EXPECT_TRUE(bar->playButton()->isSelected()) << "shown paused";
    EXPECT_EQ(bar->currentTimeLB()->text(), "00:00");
    advance(10);
    EXPECT_EQ(bar->alpha(), 1) << "the bar stays";
    // The play button does nothing for a failed player, and the close button still hides the view.
    bar->playClick();  // asking to play an unplayable video does nothing
    EXPECT_NE(broken->vodPlayer()->state(), kit::VodPlayerPlaying);
    bar->playCloseClick();
    EXPECT_TRUE(broken->isHidden());
}

TEST_F(PlayVideoViewTest, RemovingAViewThatNeverPlayedStillTellsThePage) {
    // The view is moved first to show that removal restores the normal frame.
    view->setFrame(kit::Rect{10, 10, 50, 50});
    view->removePlayer();
    // A view that never played is still hidden, reset, and reports orientation 1 and one stop.
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->frame(), normal);
    EXPECT_EQ(page->orientations, (std::vector<int>{1}));
    EXPECT_EQ(page->stops, 1);
}

TEST_F(PlayVideoViewTest, DraggingTheSliderMovesThePlayback) {
    view->startPlayer();
    ASSERT_TRUE(playing());
    advance(1);  // the bar learns the video's length
    auto slider = view->videoTool()->slider();
    // The track is taken in window coordinates so the drag can be sent to the window.
    kit::Rect track = slider->convertRectTo(slider->bounds(), nullptr);
    ASSERT_GT(track.width(), 0);
    // Dragging from the start of the track to three quarters of it must seek to at least half the
    // video's length.
    kit::Touch::drag(*window, {track.minX() + 1, track.midY()}, {track.minX() + track.width() * 0.75, track.midY()});
    EXPECT_GE(view->vodPlayer()->currentPlaybackTime(), shop::SeedVideo::kSeconds * 0.5)
        << "the slider moved but the video played on from where it was";
}

TEST_F(PlayVideoViewTest, TurnsWithTheDeviceAndTheZoomButton) {
    view->startPlayer();
    kit::Rect screen = kit::Screen::main().bounds();
    // Orientation 3 turns the view a quarter: its width becomes the screen height, it is centred
    // vertically and the zoom button turns selected.
    kit::Device::current().setOrientation(3);
    advance(PlayVideoView::TurnDuration);
    EXPECT_EQ(page->orientations.back(), 3);
    EXPECT_DOUBLE_EQ(view->frame().width(), screen.height()) << "turned a quarter, its long side along the screen's";
    EXPECT_DOUBLE_EQ(view->frame().midY(), screen.midY());
    EXPECT_TRUE(view->videoTool()->zoomButton()->isSelected());
    std::size_t calls = page->orientations.size();
    // Orientations 2, 5, 6 and 0 are ignored and reach the delegate not at all.
    for (int ignored : {2, 5, 6, 0}) kit::Device::current().setOrientation(ignored);
    EXPECT_EQ(page->orientations.size(), calls) << "upside down, flat or unknown change nothing";
    view->videoTool()->zoomClick();  // selected: back into the page
    advance(PlayVideoView::TurnDuration);
    EXPECT_EQ(view->frame(), normal);
    EXPECT_EQ(page->orientations.back(), 1);
    view->videoTool()->zoomClick();  // in the page the zoom button always turns left
    EXPECT_EQ(page->orientations.back(), 3);
    // The back button always reports orientation 1.
    view->videoTool()->backClick();
    EXPECT_EQ(page->orientations.back(), 1);
}

TEST_F(PlayVideoViewTest, AFloatingViewIsDraggedWithinTheWindow) {
    double width = kit::Screen::main().width();
    double height = kit::Screen::main().height();
    // A floating view is two thirds of the screen wide and stands near the bottom.
    kit::Rect floating{width / 3, height - 200, width * 2 / 3, 130};
    view->setFrame(floating);
    auto moveBy = [&](double dx, double dy) {
        kit::Point centre = view->center();
        kit::Touch::drag(*window, centre, kit::Point{centre.x + dx, centre.y + dy});
    };
    // Drags are clamped: the view stays between 0 and the screen width across, and between 64 from
    // the top and 44 above the bottom.
    moveBy(-1000, 0);
    EXPECT_DOUBLE_EQ(view->frame().minX(), 0);
    moveBy(2000, 0);
    EXPECT_DOUBLE_EQ(view->frame().maxX(), width);
    moveBy(0, -2000);
    EXPECT_DOUBLE_EQ(view->frame().minY(), 64);
    moveBy(0, 3000);
    EXPECT_DOUBLE_EQ(view->frame().maxY(), height - 44);

    view->setFrame(normal);  // not floating: a drag does not move it
    moveBy(-40, 40);
    EXPECT_EQ(view->frame(), normal);
}

TEST_F(PlayVideoViewTest, TheLoveButtonAsksThePage) {
    view->startPlayer();
    // With the favourite already set, the love button asks the page to remove it.
    view->videoTool()->loveClick();
    EXPECT_EQ(page->loves, (std::vector<bool>{false})) << "a favourite asks to be removed";
}
