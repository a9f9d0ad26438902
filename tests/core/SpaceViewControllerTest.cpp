/*
 * Exercises SpaceViewController, the launch screen. On later launches it shows the launch image
 * for three seconds, counted from the first frame that shows it, then fades its whole view over
 * 0.3 s and dismisses itself. On a first launch it zooms the image away, loops a guide video under
 * a button, and only that button closes the screen and stores the launch flags. The fixture
 * rebuilds the window for the chosen screen size, and presentStartScreen seeds everLaunched before
 * creating the controller, since the controller reads it when built.
 */
#include "core/SpaceViewController.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kit/foundation/Paths.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/MoviePlayer.h"
#include "kit/ui/Button.h"
#include "kit/ui/Device.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Make.h"
#include "kit/ui/Touch.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::SpaceViewController;

class SpaceViewControllerTest : public ShopFixture {
protected:
    SpaceViewControllerTest() { useScreen(kit::Device::screen4Inch); }
    // Replaces the window and root controller so the new screen size applies; a test that switches
    // screens presents on this new root.
    void useScreen(kit::Size size) {
        kit::Device::current().setScreenSize(size);
        window = kit::make<kit::Window>(kit::Device::current().screenBounds());
        root = kit::make<kit::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    std::shared_ptr<SpaceViewController> presentStartScreen(bool everLaunched) {
        auto& defaults = kit::UserDefaults::standard();
        // For false nothing is written, and the tests expect everLaunched to read false until the
        // guide's button is tapped.
        if (everLaunched) defaults.setObject("everLaunched", true);
        auto space = kit::make<SpaceViewController>();
        // Presented without animation, so it counts as presented straight away.
        root->presentViewController(space, false);
        return space;
    }
    bool isPresented(const std::shared_ptr<SpaceViewController>& space) const {
        return root->presentedViewController() == space;
    }
    static bool defaultSet(const char* key) { return kit::UserDefaults::standard().boolForKey(key); }
};

TEST_F(SpaceViewControllerTest, LaterLaunchShowsTheStartImageForThreeSecondsThenFadesAndCloses) {
    auto space = presentStartScreen(true);
    ASSERT_TRUE(isPresented(space));
    auto image = space->startImageView();
    // On the 4-inch screen the image fills 320 by 568 and uses the 640x1136 launch picture; later
    // launches make no movie player.
    EXPECT_EQ(image->frame(), (kit::Rect{0, 0, 320, 568}));
    EXPECT_EQ(image->image().name(), "launchImage640x1136");
    EXPECT_FALSE(image->image().isNull());
    EXPECT_EQ(space->moviePlayer(), nullptr);

    // Still fully shown at 2.9 s; at 3 s the fade's target alpha of 0 is set at once, and
    // dismissal follows 0.3 s later.
    advance(2.9);
    EXPECT_TRUE(isPresented(space));
    EXPECT_DOUBLE_EQ(space->view()->alpha(), 1);
    advance(0.1);  // the timer: the whole screen fades for 0.3 s
    EXPECT_DOUBLE_EQ(space->view()->alpha(), 0);
    EXPECT_TRUE(isPresented(space));
    advance(0.3);
    EXPECT_FALSE(isPresented(space));
    EXPECT_TRUE(defaultSet("everLaunched"));
    EXPECT_FALSE(defaultSet("firstLaunch"));  // only the guide's button writes it
}

// In a desktop window the screen is made before the window has shown anything (still opening,
// or busy with the launch): the three seconds start with the first frame that shows the image.
TEST_F(SpaceViewControllerTest, TheThreeSecondsCountFromTheFirstFrameThatShowsTheImage) {
    // A window shown by the host shows no frame until frameShown is called, so the three seconds
    // start with the first call and later calls do not restart them.
    window->setShownByHost(true);
    auto space = presentStartScreen(true);
    ASSERT_TRUE(isPresented(space));
    advance(5);  // no frame shown yet, however long the launch takes
    EXPECT_TRUE(isPresented(space));
    EXPECT_DOUBLE_EQ(space->view()->alpha(), 1);

    window->frameShown();
    advance(2.9);
    EXPECT_DOUBLE_EQ(space->view()->alpha(), 1);
    window->frameShown();  // later frames change nothing
    advance(0.1);
    EXPECT_DOUBLE_EQ(space->view()->alpha(), 0);
    advance(0.3);
    EXPECT_FALSE(isPresented(space));
}

TEST_F(SpaceViewControllerTest, FirstLaunchZoomsTheImageAwayAndLoopsTheGuideUntilTheButton) {
    auto space = presentStartScreen(false);
    auto image = space->startImageView();
    // The image grows by 100 on each side horizontally and by 100 * 1.775 vertically: 520 by 568 +
    // 355 = 923, while fading to alpha 0.
    double ratio = 568.0 / 320.0;
    EXPECT_DOUBLE_EQ(image->alpha(), 0);
    EXPECT_EQ(image->frame(), (kit::Rect{-100, -100 * ratio, 520, 568 + 200 * ratio}));

    auto player = space->moviePlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->contentPath(), kit::Paths::resource("kelvora", "mp4"));
    EXPECT_TRUE(std::filesystem::file_size(player->contentPath()) > 0);
    EXPECT_TRUE(player->loops());
    EXPECT_EQ(player->controlStyle(), kit::MovieControlStyle::None);
    EXPECT_EQ(player->view()->frame(), (kit::Rect{0, 0, 320, 568}));
    auto button = space->experienceBtn();
    // The button is centred, (320 - 128) / 2 = 96, and ends at 543, 25 points above the bottom.
    EXPECT_EQ(button->frame(), (kit::Rect{96, 508, 128, 35}));
    EXPECT_FALSE(button->imageForState(kit::ControlState::Normal).isNull());

    advance(0.3);  // the zoom ended: the image is gone, the video plays under the button
    EXPECT_EQ(image->superview(), nullptr);
    EXPECT_EQ(player->playbackState(), kit::MoviePlaybackState::Playing);
    const auto& subviews = space->view()->subviews();
    // Exactly two subviews remain: the video first, under the button.
    ASSERT_EQ(subviews.size(), 2u);
    EXPECT_EQ(subviews[0], player->view());
    EXPECT_EQ(subviews[1], button);

    advance(5);  // the three-second timer changes nothing: the guide waits for its button
    EXPECT_TRUE(isPresented(space));
    EXPECT_EQ(player->playbackState(), kit::MoviePlaybackState::Playing);
    // One play start: the loop keeps running and the timer did not restart it.
    EXPECT_EQ(player->playCount(), 1);
    EXPECT_FALSE(defaultSet("everLaunched"));  // quitting now would show the guide again

    ASSERT_TRUE(kit::Touch::tap(*button));
    EXPECT_DOUBLE_EQ(space->view()->alpha(), 0);
    EXPECT_TRUE(isPresented(space));
    advance(0.3);
    EXPECT_FALSE(isPresented(space));
    EXPECT_EQ(player->playbackState(), kit::MoviePlaybackState::Stopped);
    EXPECT_EQ(player->view()->superview(), nullptr);
    EXPECT_TRUE(defaultSet("everLaunched"));
    EXPECT_TRUE(defaultSet("firstLaunch"));
    // Reloading from storage shows the flag was written to the file.
    kit::UserDefaults::standard().reload();  // written to the file, not only kept in memory
    EXPECT_TRUE(defaultSet("everLaunched"));
}

// A tap after 1 s closes the screen; the timer that fires at 3 s must neither dismiss the root's
// newer screen nor restart the stopped player.
TEST_F(SpaceViewControllerTest, ButtonBeforeTheTimerClosesAndTheLateTimerBringsNothingBack) {
    auto space = presentStartScreen(false);
    advance(1);
    ASSERT_TRUE(kit::Touch::tap(*space->experienceBtn()));
    advance(0.3);
    ASSERT_FALSE(isPresented(space));

    // A screen the root presents afterwards is not dismissed by the late timer.
    auto later = kit::make<kit::ViewController>();
    root->presentViewController(later, false);
    advance(3);
    EXPECT_EQ(root->presentedViewController(), later);
    EXPECT_EQ(space->moviePlayer()->playbackState(), kit::MoviePlaybackState::Stopped);
    EXPECT_EQ(space->moviePlayer()->view()->superview(), nullptr);
}

TEST_F(SpaceViewControllerTest, SmallScreenCutsTheVideoEquallyAtTopAndBottom) {
    useScreen(kit::Device::screen35Inch);
    auto space = presentStartScreen(false);
    EXPECT_EQ(space->startImageView()->image().name(), "launchImage640x960");
    kit::Rect video = space->moviePlayer()->view()->frame();
    EXPECT_DOUBLE_EQ(video.width(), 320);
    // The 3.5-inch screen is 320 by 480; the video keeps the width and its aspect, so about 564.37
    // tall, centred by moving it up (564.37 - 480) / 2 = 42.19.
    EXPECT_NEAR(video.height(), 564.37, 0.01);
    EXPECT_NEAR(video.minY(), -42.19, 0.01);
    // The button keeps 60 points from the bottom: 480 - 60 = 420, as 568 - 60 = 508 on the taller
    // screen.
    EXPECT_EQ(space->experienceBtn()->frame(), (kit::Rect{96, 420, 128, 35}));
}
