/*
 * Builds and drives the player. startPlayer makes the on-demand player and the control bar on
 * first use, both sized to the view's bounds and both delegating back to this view, fills the bar
 * from the detail record and starts watching the device's orientation. Each orientation change
 * turns the view to a screen-covering frame or back to normalRect, tells the page, then switches
 * the bar's layout. removePlayer undoes all of this and tells the page. Touches drag the view only
 * while it is floating.
 */
#include "media/PlayVideoView.h"

#include <numbers>

#include "kit/foundation/Config.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/VodPlayerView.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Button.h"
#include "kit/ui/Device.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "media/VideoTool.h"

namespace kelvora {

namespace {

constexpr int kPortrait = 1;
constexpr int kLandscapeLeft = 3;
constexpr int kLandscapeRight = 4;
constexpr int kAspectFill = 2;
constexpr double kTopBars = 20 + 44;  // a floating picture stays below the status and navigation bars
constexpr double kBottomBar = 44;

// Where the last touch on a player view began, in that view's coordinates (one for all views:
// only one touch drags at a time).
kit::Point touchStart;

// The player account is read from the configuration for every play, not stored on the view.
std::string accountId() { return kit::Config::shared().get("video.account"); }

// Under a quarter turn the frame that covers the screen has the screen's sides swapped.
kit::Rect turnedScreen() {
    kit::Rect screen = kit::Screen::main().bounds();
    kit::Size turned{screen.height(), screen.width()};
    return kit::Rect{{screen.midX() - turned.width / 2, screen.midY() - turned.height / 2}, turned};
}

}  // namespace

PlayVideoView::PlayVideoView(kit::Rect frame, kit::Value configDic)
    : kit::View(frame), _configDic(std::move(configDic)), _normalRect(frame) {}

PlayVideoView::~PlayVideoView() {
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    if (_vodPlayer) _vodPlayer->clean();
}

void PlayVideoView::makePlayer() {
    _vodPlayer = kit::make<kit::VodPlayerView>(bounds());
    // shared_from_this requires the view to be owned by a shared_ptr before startPlayer is called.
    _vodPlayer->setDelegate(std::static_pointer_cast<PlayVideoView>(shared_from_this()));
    _vodPlayer->setBackgroundColor(kit::Color::blackColor());
    _vodPlayer->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    _vodPlayer->setScalingMode(kAspectFill);
    addSubview(_vodPlayer);
}

void PlayVideoView::makeTool() {
    _videoTool = kit::make<VideoTool>();
    _videoTool->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    _videoTool->setFrame(bounds());
    _videoTool->setDelegate(std::static_pointer_cast<PlayVideoView>(shared_from_this()));
    addSubview(_videoTool);
}

void PlayVideoView::startPlayer() {
    // Player and bar are made only on the first play or after removePlayer dropped them; later
    // taps reuse them.
    if (!_vodPlayer) makePlayer();
    if (!_videoTool) makeTool();
    setHidden(false);
    _vodPlayer->playVideo(accountId(), _configDic["video_content"].stringValue());
    _videoTool->loveButton()->setSelected(_configDic["fav_video"].boolValue());
    _videoTool->backButton()->setTitle(_configDic["video_name"].stringValue());
    // The bar starts in the same in-page layout that changeDeviceOrientation uses for portrait.
    _videoTool->crossScreen();
    observeOrientation();
}

void PlayVideoView::observeOrientation() {
    // The guard stops repeated play taps from adding a second observer; removePlayer clears it.
    if (_observing) return;
    _observing = true;
    // The block captures the view weakly, so the notification centre does not keep a removed view
    // alive.
    std::weak_ptr<PlayVideoView> weakSelf = std::static_pointer_cast<PlayVideoView>(shared_from_this());
    kit::NotificationCenter::defaultCenter().addObserver(
        std::static_pointer_cast<const void>(shared_from_this()), kit::Device::OrientationDidChangeNotification,
        [weakSelf](const kit::Notification& note) {
            if (auto view = weakSelf.lock()) view->deviceOrientationDidChangeNotification(note);
        });
}

void PlayVideoView::removePlayer() {
    // Keeps the view alive through the delegate calls at the end.
    auto keepAlive = shared_from_this();  // the delegate may let go of the view
    if (_vodPlayer) {
        _vodPlayer->setHidden(true);
        _vodPlayer->removeFromSuperview();
        _vodPlayer->stop();
        _vodPlayer->clean();
        _vodPlayer.reset();
    }
    if (_videoTool) {
        _videoTool->removeFromSuperview();
        _videoTool.reset();
    }
    setHidden(true);
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    _observing = false;
    // The rotation is cleared before the frame is set, so that normalRect is applied to an
    // unturned view.
    setTransform(kit::AffineTransform::identity());
    setFrame(_normalRect);
    // The page hears portrait before stop, so it can undo any full-screen state before showing its
    // cover again.
    if (auto page = delegate()) page->playVideoView(kPortrait);
    if (auto page = delegate()) page->playVideoViewatStop();
}

void PlayVideoView::turn(double radians, kit::Rect frame) {
    std::weak_ptr<PlayVideoView> weakSelf = std::static_pointer_cast<PlayVideoView>(shared_from_this());
    kit::Animation::animate(TurnDuration, 0, kit::AnimationOptions::None, [weakSelf, radians, frame] {
        auto view = weakSelf.lock();
        if (!view) return;
        // A zero angle restores identity instead of building a zero rotation.
        view->setTransform(radians == 0 ? kit::AffineTransform::identity() : kit::AffineTransform::rotation(radians));
        view->setFrame(frame);
    });
}

void PlayVideoView::changeDeviceOrientation(int orientation) {
    if (orientation == kPortrait) {
        turn(0, _normalRect);
    } else if (orientation == kLandscapeLeft) {
        // A quarter turn for landscape left, three quarters for landscape right, both onto the
        // turned screen rect.
        turn(std::numbers::pi / 2, turnedScreen());
    } else if (orientation == kLandscapeRight) {
        turn(3 * std::numbers::pi / 2, turnedScreen());
    } else {
        // Returns before the page or the bar hear anything, so they keep their last state.
        return;  // upside down, flat or unknown: nothing changes
    }
    if (auto page = delegate()) page->playVideoView(orientation);
    // After removePlayer there is no bar, and only the frame and the page change.
    if (!_videoTool) return;
    if (orientation == kPortrait) {
        _videoTool->crossScreen();
    } else {
        _videoTool->verticalScreen();
    }
}

void PlayVideoView::deviceOrientationDidChangeNotification(const kit::Notification&) {
    changeDeviceOrientation(kit::Device::current().orientation());
}

// The view counts as floating only when its width is exactly two thirds of the screen width, e.g.
// 250 on a 375-wide screen.
bool PlayVideoView::isFloating() const { return frame().width() == kit::Screen::main().width() * 2 / 3; }

void PlayVideoView::touchesBegan(const kit::TouchPoint& touch) {
    // A fully transparent bar means it is hidden; a touch calls starTime on it.
    if (_videoTool && _videoTool->alpha() == 0) _videoTool->starTime();
    touchStart = touch.locationIn(this);
    kit::View::touchesBegan(touch);
}

void PlayVideoView::touchesMoved(const kit::TouchPoint& touch) {
    auto container = superview();
    // Outside the floating size, or with no container, touches never move the view.
    if (!isFloating() || !container) return;
    kit::Point location = touch.locationIn(this);
    kit::Point centre = center();
    // The centre shifts by how far the finger is from where this touch began inside the view.
    centre.x += location.x - touchStart.x;
    centre.y += location.y - touchStart.y;
    double halfWidth = frame().width() / 2;
    double halfHeight = frame().height() / 2;
    double right = container->bounds().width() - halfWidth;
    double bottom = container->bounds().height() - halfHeight - kBottomBar;
    // Clamps the centre so the whole view stays inside the container. A 250-wide view in a
    // 375-wide container keeps x between 125 and 250. y stays below the top bars and above the
    // bottom bar.
    centre.x = centre.x >= right ? right : std::max(centre.x, halfWidth);
    centre.y = centre.y >= bottom ? bottom : std::max(centre.y, halfHeight + kTopBars);
    setCenter(centre);
}

void PlayVideoView::videoToolAtBack() { changeDeviceOrientation(kPortrait); }

void PlayVideoView::videoToolAtClose() { removePlayer(); }

void PlayVideoView::videoToolAtPlay(bool selected) {
    if (!_vodPlayer) return;
    if (selected) {
        _vodPlayer->play();
    } else {
        _vodPlayer->pause();
    }
}

void PlayVideoView::videoToolAtCode(bool selected) {
    if (_vodPlayer) _vodPlayer->setVideoCodeType(selected ? 3 : 2);
}

// The capture is reported and left alone: the picture is not saved anywhere.
void PlayVideoView::videoToolAtCapture() {}

void PlayVideoView::videoToolAtLove(bool love) {
    if (auto page = delegate()) page->playVideoViewAtLove(love);
}

// A selected zoom button returns the view to the page; an unselected one turns it to landscape
// left.
void PlayVideoView::videoToolAtZoom(bool selected) { changeDeviceOrientation(selected ? kPortrait : kLandscapeLeft); }

void PlayVideoView::videoToolAtSlider(float value) {
    if (_vodPlayer) _vodPlayer->setCurrentPlaybackTime(static_cast<double>(value));
}

void PlayVideoView::playerProgress(kit::VodPlayerView&, double currentTime, double playableTime) {
    if (_videoTool) _videoTool->setCurrentTime(currentTime, playableTime);
}

void PlayVideoView::playerStateChanged(kit::VodPlayerView& player, int state) {
    // An ended video tears the player down, a prepared one starts playing, and a failed one leaves
    // the bar stopped. Other states are ignored.
    if (state == kit::VodPlayerEnded) {
        removePlayer();
    } else if (state == kit::VodPlayerPrepared) {
        if (_videoTool) _videoTool->starTime();
        player.play();
    } else if (state == kit::VodPlayerFailed) {
        if (_videoTool) _videoTool->showStopped();
    }
}

}  // namespace kelvora
