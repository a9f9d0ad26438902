/*
 * Player control bar. didCreate builds the buttons, the slider and the two time labels, and each
 * tap is passed to the delegate. crossScreen and verticalScreen lay the controls out for the two
 * modes and hide the unused ones with zero frames, which clipping keeps out of sight. A single
 * timer drives auto-hide: starTime shows the bar and schedules hide after HideDelay, and hide
 * fades it over FadeDuration; playClick and the slider park or hasten that timer by moving its
 * fire date. AfterShakeFrame, keepShown and backInPage switch the bar into and out of the floating
 * picture.
 */
#include "media/VideoTool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/WeakAction.h"
#include "media/CustomSlider.h"

namespace kelvora {

namespace {

constexpr double kButtonSide = 25;
constexpr double kLabelWidth = 32;
constexpr double kCodeWidth = 40;
constexpr double kCentrePlaySide = 35.5;

void place(const std::shared_ptr<kit::View>& view, double x, double y, double width, double height) {
    view->setFrame(kit::Rect{x, y, width, height});
}

void hideFrame(const std::shared_ptr<kit::View>& view) { view->setFrame(kit::Rect{}); }

}  // namespace

VideoTool::VideoTool(kit::Rect frame) : kit::View(frame) {}

// Stops a pending hide from firing once the bar is destroyed.
VideoTool::~VideoTool() { _timer.invalidate(); }

// The selected image is optional. shared_from_this needs the bar to be owned by a shared_ptr
// already, which holds from didCreate on.
std::shared_ptr<kit::Button> VideoTool::imageButton(const char* normal, const char* selected,
                                                    void (VideoTool::*action)()) {
    auto button = kit::make<kit::Button>();
    button->setClipsToBounds(true);  // a zero frame keeps the control out of sight
    button->setImage(kit::Image::named(normal));
    if (selected) button->setImage(kit::Image::named(selected), kit::ControlState::Selected);
    auto self = std::static_pointer_cast<VideoTool>(shared_from_this());
    button->addAction(kit::weakAction(self, action), kit::ControlEvent::TouchUpInside);
    return button;
}

std::shared_ptr<kit::Label> VideoTool::timeLabel() {
    auto label = kit::make<kit::Label>();
    label->setTextColor(kit::Color::whiteColor());
    label->setFont(Palette::font(12));
    label->setText("00:00");
    return label;
}

void VideoTool::didCreate() {
    // Shrunk to a floating picture, the bar keeps its controls inside the picture.
    setClipsToBounds(true);
    // _minSpace is the gap between controls; _maxSpace is the outer margin in the vertical layout.
    _minSpace = 30 * ratio();
    _maxSpace = 40 * ratio();
    auto self = std::static_pointer_cast<VideoTool>(shared_from_this());
    _backButton = imageButton("video_back", nullptr, &VideoTool::backClick);
    _backButton->setTitleColor(kit::Color::whiteColor());
    _backButton->titleLabel()->setFont(Palette::font(15));
    _backButton->setTitleEdgeInsets(kit::EdgeInsets{0, -10, 0, 0});
    _backButton->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
    _slider = kit::make<CustomSlider>();
    _slider->setMinimumTrackTintColor(Palette::accent());
    _slider->setMaximumTrackTintColor(kit::Color::fromWhite(1, 0.5));
    _slider->setThumbImage(kit::Image::named("slider_highlighted.png"));
    _slider->setThumbImage(kit::Image::named("slider_normal.png"), kit::ControlState::Highlighted);
    // Dragging reports each value; lifting the finger restarts the hide delay.
    _slider->addAction(kit::weakAction(self, &VideoTool::sliderValueChanged), kit::ControlEvent::ValueChanged);
    _slider->addAction(kit::weakAction(self, &VideoTool::sliderValueEnd), kit::ControlEvent::TouchUpInside);
    // Selected means paused: the normal state shows the pause image and the selected state shows
    // the play image.
    _playButton = imageButton("button_pause@2x", "button_play@2x", &VideoTool::playClick);
    _closeButton = imageButton("video_close@2x", nullptr, &VideoTool::playCloseClick);
    _videoCodeButton = imageButton("video_code_normal@2x", "video_code_selected@2x", &VideoTool::videoCodeClick);
    _captureButton = imageButton("video_capture@2x", nullptr, &VideoTool::captureClick);
    _loveButton = imageButton("video_love_normal@2x", "video_love_selected@2x", &VideoTool::loveClick);
    _shareButton = imageButton("video_share@2x", nullptr, &VideoTool::shareClick);
    _zoomButton = imageButton("button_screen@2x", nullptr, &VideoTool::zoomClick);
    _currentTimeLB = timeLabel();
    _timeLB = timeLabel();
    for (const std::shared_ptr<kit::View>& control :
         std::initializer_list<std::shared_ptr<kit::View>>{_backButton, _slider, _playButton, _closeButton,
                                                           _videoCodeButton, _captureButton, _loveButton,
                                                           _shareButton, _zoomButton, _currentTimeLB, _timeLB}) {
        addSubview(control);
    }
}

// The timer's fire date moves: to the far future it parks (the bar stays), to now it fires at
// the next turn of the loop (the bar fades out at once).
void VideoTool::setTimerFireDate(double date) {
    if (_timer.isValid()) _timer.setFireDate(date);
}

void VideoTool::dropTimer() {
    _timer.invalidate();
    _timer = kit::Timer();
}

void VideoTool::starTime() {
    // Showing the bar before rescheduling gives every restart a fully visible bar and a full
    // HideDelay.
    setAlpha(1);
    dropTimer();
    std::weak_ptr<VideoTool> weakSelf = std::static_pointer_cast<VideoTool>(shared_from_this());
    _timer = kit::RunLoop::main().schedule(HideDelay, false, [weakSelf](kit::Timer&) {
        if (auto bar = weakSelf.lock()) bar->hide();
    });
}

void VideoTool::hide() {
    // After hide there is no valid timer, so setTimerFireDate does nothing until starTime
    // schedules a new one.
    dropTimer();
    std::weak_ptr<VideoTool> weakSelf = std::static_pointer_cast<VideoTool>(shared_from_this());
    kit::Animation::animate(FadeDuration, 0, kit::AnimationOptions::None, [weakSelf] {
        if (auto bar = weakSelf.lock()) bar->setAlpha(0);
    });
}

void VideoTool::showStopped() {
    dropTimer();
    setAlpha(1);
    // Stopped looks like paused, with both labels and the slider back at zero.
    _playButton->setSelected(true);
    setCurrentTime(0, 0);
}

std::string VideoTool::timeText(double seconds, bool withHours) {
    // NaN, infinite, zero and negative times show as zero; values are capped at 1e9 seconds. 3725
    // gives 1:02:05; 125 gives 02:05, or 0:02:05 with hours.
    long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(std::min(seconds, 1e9)) : 0;
    char text[32];
    if (withHours || whole >= 3600) {
        std::snprintf(text, sizeof(text), "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    } else {
        std::snprintf(text, sizeof(text), "%02ld:%02ld", whole / 60, whole % 60);
    }
    return text;
}

void VideoTool::setCurrentTime(double currentTime, double maxTime) {
    // A maxTime of 4000 with current 65 gives 0:01:05 and 1:06:40.
    bool hours = maxTime >= 3600;  // both labels alike for a video of an hour or longer
    _currentTimeLB->setText(timeText(currentTime, hours));
    _timeLB->setText(timeText(maxTime, hours));
    // The slider runs in seconds from 0 to the video length.
    _slider->setMaximumValue(static_cast<float>(maxTime));
    _slider->setValue(static_cast<float>(currentTime));
}

void VideoTool::backClick() {
    if (auto target = delegate()) target->videoToolAtBack();
}

void VideoTool::playCloseClick() {
    if (auto target = delegate()) target->videoToolAtClose();
}

void VideoTool::captureClick() {
    if (auto target = delegate()) target->videoToolAtCapture();
}

// Sharing from full screen is offered by the page's own share button.
void VideoTool::shareClick() {}

void VideoTool::playClick() {
    // When paused (selected), the delegate hears true and playback resumes; the button then shows
    // playing and the timer fires at once, so the bar fades. Pausing parks the timer, so the bar
    // stays.
    bool wasPaused = _playButton->isSelected();
    if (auto target = delegate()) target->videoToolAtPlay(wasPaused);
    _playButton->setSelected(!wasPaused);
    setTimerFireDate(_playButton->isSelected() ? std::numeric_limits<double>::infinity() : kit::RunLoop::main().now());
}

void VideoTool::videoCodeClick() {
    // The delegate gets the state from before the tap; the button flips afterwards.
    bool selected = _videoCodeButton->isSelected();
    if (auto target = delegate()) target->videoToolAtCode(selected);
    _videoCodeButton->setSelected(!selected);
}

void VideoTool::loveClick() {
    // Asks for the opposite of what the heart shows but does not flip it;
    // VideoPageEvents::videoLoved selects it once the server takes the favourite.
    if (auto target = delegate()) target->videoToolAtLove(!_loveButton->isSelected());
}

void VideoTool::zoomClick() {
    // verticalScreen selects zoom and crossScreen clears it, so the delegate learns which layout
    // is showing.
    if (auto target = delegate()) target->videoToolAtZoom(_zoomButton->isSelected());
}

void VideoTool::sliderValueChanged() {
    // Parks the timer so the bar cannot fade mid-drag; sliderValueEnd then gives a full delay.
    setTimerFireDate(std::numeric_limits<double>::infinity());
    if (auto target = delegate()) target->videoToolAtSlider(_slider->value());
}

void VideoTool::sliderValueEnd() { starTime(); }

// Only play, zoom, the current time and the slider stay visible. At ratio 1 (m = 30) on a 375-wide
// bar, the slider starts at 147 and is 375 − 232 = 143 wide, leaving m before zoom.
void VideoTool::crossScreen() {
    double w = bounds().width();
    double h = bounds().height();
    double m = _minSpace;
    hideFrame(_backButton);
    place(_playButton, m, h - m - kButtonSide, kButtonSide, kButtonSide);
    double y = _playButton->frame().minY();
    hideFrame(_closeButton);
    hideFrame(_shareButton);
    hideFrame(_loveButton);
    hideFrame(_captureButton);
    hideFrame(_videoCodeButton);
    place(_zoomButton, w - m - kButtonSide, y, kButtonSide, kButtonSide);
    place(_currentTimeLB, _playButton->frame().maxX() + m, y, kLabelWidth, kButtonSide);
    hideFrame(_timeLB);
    double sliderX = _currentTimeLB->frame().maxX() + m;
    place(_slider, sliderX, y, _zoomButton->frame().minX() - 2 * m - _currentTimeLB->frame().maxX(), kButtonSide);
    _zoomButton->setSelected(false);
}

void VideoTool::verticalScreen() {
    double w = bounds().width();
    double h = bounds().height();
    double m = _minSpace;
    double big = _maxSpace;
    place(_backButton, big, m, 200, kButtonSide);
    // The play button is centred and slightly larger than the corner buttons.
    place(_playButton, (w - kCentrePlaySide) / 2, (h - kCentrePlaySide) / 2, kCentrePlaySide, kCentrePlaySide);
    hideFrame(_closeButton);
    place(_shareButton, w - big - kButtonSide, m, kButtonSide, kButtonSide);
    kit::Rect share = _shareButton->frame();
    // The top row builds leftward from share: love, capture, then the code button, each 2m apart.
    place(_loveButton, share.minX() - 2 * m - kButtonSide, share.minY(), kButtonSide, share.height());
    place(_captureButton, _loveButton->frame().minX() - 2 * m - kButtonSide, share.minY(), kButtonSide, share.height());
    place(_videoCodeButton, _captureButton->frame().minX() - 2 * m - kCodeWidth, share.minY(), kCodeWidth,
          share.height());
    // Zoom keeps the size it already has; only its position moves to the bottom-right corner.
    kit::Size zoomSize = _zoomButton->frame().size;
    place(_zoomButton, w - big - kButtonSide, h - m - kButtonSide, zoomSize.width, zoomSize.height);
    kit::Rect zoom = _zoomButton->frame();
    place(_currentTimeLB, big, zoom.minY(), kLabelWidth, zoom.height());
    place(_timeLB, zoom.minX() - m - kLabelWidth, zoom.minY(), kLabelWidth, zoom.height());
    double sliderX = _currentTimeLB->frame().maxX() + m;
    // The slider fills the space between the two time labels, with m on each side.
    place(_slider, sliderX, zoom.minY(), _timeLB->frame().minX() - 2 * m - _currentTimeLB->frame().maxX(),
          zoom.height());
    _zoomButton->setSelected(true);
}

// For the floating picture, the close button sits at the top-left, 40 points square; slider, play
// and current time hide, and the bar stays shown.
void VideoTool::AfterShakeFrame() {
    place(_closeButton, 0, 0, 40, 40);
    _slider->setHidden(true);
    _playButton->setHidden(true);
    _currentTimeLB->setHidden(true);
    keepShown();
}

// A floating picture can always be closed: its close button shows and the bar does not fade.
void VideoTool::keepShown() {
    dropTimer();
    setAlpha(1);
    _closeButton->setHidden(false);
}

void VideoTool::backInPage() {
    // Hides the close button and restarts the fade timer.
    _closeButton->setHidden(true);
    starTime();
}

}  // namespace kelvora
