/*
 * Runs the launch screen. viewDidLoad lays the start image over the whole screen. When the
 * everLaunched default is unset, it zooms that image away at once and puts the guide video and its
 * button beneath it. viewDidAppear starts a three-second timer after the next drawn frame, and the
 * timer's step is stopAnimation. Every close goes through experienceBtnClick. Its fade ends in
 * startupMovieAnimationDone, which writes the launch flags on a first launch and dismisses the
 * screen. Animation and button callbacks hold the screen weakly, so they do nothing once it is
 * released.
 */
#include "core/SpaceViewController.h"

#include "core/Utility.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/MoviePlayer.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

namespace kelvora {
namespace {

// everLaunched decides which way a launch goes; firstLaunch is only ever written here.
constexpr const char* kEverLaunchedKey = "everLaunched";
constexpr const char* kFirstLaunchKey = "firstLaunch";
constexpr double kButtonWidth = 128;
constexpr double kButtonHeight = 35;
constexpr double kButtonBottomOffset = 60;
// Only a screen exactly 480 points high gets the recomputed video frame.
constexpr double kSmallScreenHeight = 480;
// The image grows this many points past each side horizontally; vertically the margin is scaled by
// the screen's height-to-width ratio.
constexpr double kZoomMargin = 100;

kit::Size screenSize() { return kit::Screen::main().bounds().size; }

}  // namespace

// Reads false until the key is written, so a fresh install counts as a first launch.
bool SpaceViewController::everLaunched() { return kit::UserDefaults::standard().boolForKey(kEverLaunchedKey); }

// Needs the screen to be owned by a shared pointer. Callbacks holding this handle skip their work
// once the screen is gone.
std::weak_ptr<SpaceViewController> SpaceViewController::weakSelf() {
    return std::static_pointer_cast<SpaceViewController>(shared_from_this());
}

void SpaceViewController::viewDidLoad() {
    kit::Size screen = screenSize();
    _startImageView = kit::make<kit::ImageView>(kit::Rect{0, 0, screen.width, screen.height});
    _startImageView->setImage(Utility::getStartPageImage("launchImage"));
    view()->addSubview(_startImageView);

    // First launch: the zoom starts immediately and the video is inserted beneath the image, so
    // the fading image uncovers it.
    if (!everLaunched()) {
        stopAnimation();
        loadVideo();
    }
}

// The three seconds are the start image's on the screen: they start with the first frame that
// shows it, not while the window is still being opened or drawn.
void SpaceViewController::viewDidAppear(bool animated) {
    kit::ViewController::viewDidAppear(animated);
    // The flag is never cleared, so later appearances do not restart the countdown.
    if (_timerStarted) return;
    _timerStarted = true;
    // The timer holds the screen until it fires, as the platform's timers hold their targets.
    auto self = std::static_pointer_cast<SpaceViewController>(shared_from_this());
    auto startTimer = [self] {
        self->_timer = kit::RunLoop::main().after(startImageSeconds, [self] { self->stopAnimation(); });
    };
    // Waiting for the window's next frame starts the count once the image is actually drawn;
    // without a window the timer starts at once.
    if (auto window = view()->window()) window->afterNextFrame(startTimer);
    else startTimer();
}

void SpaceViewController::stopAnimation() {
    // Invalidating first keeps a pending tick from running this step again.
    _timer.invalidate();
    _timer = {};
    // Launched before: no zoom, the whole screen fades and closes.
    if (everLaunched()) {
        experienceBtnClick();
        return;
    }
    kit::Size screen = screenSize();
    // Example: on a 320 by 480 screen the ratio is 1.5, so the frame becomes (-100, -150, 520,
    // 780).
    double ratio = screen.height / screen.width;
    auto image = _startImageView;
    auto weak = weakSelf();
    kit::View::animate(
        animationSeconds,
        [image, screen, ratio] {
            image->setAlpha(0);
            image->setFrame(kit::Rect{-kZoomMargin, -kZoomMargin * ratio, screen.width + 2 * kZoomMargin,
                                      screen.height + 2 * kZoomMargin * ratio});
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->startupAnimationDone();
        });
}

void SpaceViewController::startupAnimationDone() {
    _startImageView->removeFromSuperview();
    // The player exists only when loadVideo ran, which is the first launch.
    if (_moviePlayer) _moviePlayer->play();
}

void SpaceViewController::loadVideo() {
    kit::Size screen = screenSize();
    _moviePlayer = std::make_shared<kit::MoviePlayer>(kit::Paths::resource("kelvora", "mp4"));
    kit::Rect videoFrame{0, 0, screen.width, screen.height};
    // Example: on a 320 by 480 screen the video is 320 / 0.567 ≈ 564 points high and starts at y ≈
    // -42, overflowing top and bottom equally.
    if (screen.height == kSmallScreenHeight) {
        double height = screen.width / videoAspect;
        videoFrame = kit::Rect{0, (screen.height - height) / 2, screen.width, height};
    }
    _moviePlayer->view()->setFrame(videoFrame);
    _moviePlayer->setControlStyle(kit::MovieControlStyle::None);
    // Loops the video until the button closes the screen.
    _moviePlayer->setRepeatMode(kit::MovieRepeatMode::One);
    _moviePlayer->setShouldAutoplay(true);
    _moviePlayer->prepareToPlay();
    // The video and the button go under the start image, which still covers them while it zooms
    // away.
    view()->insertSubviewBelow(_moviePlayer->view(), _startImageView.get());

    _experienceBtn = kit::make<kit::Button>();
    _experienceBtn->setFrame(kit::Rect{screen.width / 2 - kButtonWidth / 2, screen.height - kButtonBottomOffset,
                                       kButtonWidth, kButtonHeight});
    _experienceBtn->setImage(kit::Image::named("icon_experienceBtn.png"));
    _experienceBtn->setAccessibilityLabel("立即体验");
    auto weak = weakSelf();
    _experienceBtn->addTarget(
        this,
        [weak](kit::Control&) {
            if (auto self = weak.lock()) self->experienceBtnClick();
        },
        kit::ControlEvent::TouchUpInside);
    view()->insertSubviewBelow(_experienceBtn, _startImageView.get());
}

void SpaceViewController::experienceBtnClick() {
    // Fades the root view, not just the video, so the screen is invisible before it is dismissed.
    auto root = view();
    auto weak = weakSelf();
    kit::View::animate(
        animationSeconds, [root] { root->setAlpha(0); },
        [weak](bool) {
            if (auto self = weak.lock()) self->startupMovieAnimationDone();
        });
}

void SpaceViewController::startupMovieAnimationDone() {
    // Only a first launch has a player to stop and flags to record.
    if (!everLaunched()) {
        if (_moviePlayer) {
            _moviePlayer->stop();
            _moviePlayer->view()->removeFromSuperview();
        }
        auto& defaults = kit::UserDefaults::standard();
        // The flags are written only here, after the closing fade, so a launch that never reaches
        // it shows the guide again next time.
        defaults.setObject(kEverLaunchedKey, true);
        defaults.setObject(kFirstLaunchKey, true);
        defaults.synchronize();
    }
    closeVC();
}

// Dismisses without animation because the view has already faded to transparent.
void SpaceViewController::closeVC() { dismissViewController(false, [] {}); }

}  // namespace kelvora
