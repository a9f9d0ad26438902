#pragma once
// VideoTool: the control bar laid over the player's picture. It holds the back, close, play,
// quality, capture, love, share and zoom buttons, the progress slider and the two time labels,
// and reports every tap to its delegate (the player view). Shown by starTime, it fades out three
// seconds later unless paused or dragging. Three layouts: crossScreen for the picture inside the
// page, verticalScreen for full screen, and AfterShakeFrame for the floating picture.

#include <memory>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/View.h"
#include "media/VideoToolDelegate.h"

namespace kit {
class Button;
class Control;
class Label;
}  // namespace kit

namespace kelvora {

class CustomSlider;

class VideoTool : public kit::View {
public:
    static constexpr double HideDelay = 3.0;
    static constexpr double FadeDuration = 0.3;

    explicit VideoTool(kit::Rect frame = {});
    ~VideoTool() override;
    void didCreate() override;
    std::string typeName() const override { return "VideoTool"; }

    std::shared_ptr<VideoToolDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<VideoToolDelegate>& delegate) { _delegate = delegate; }

    void starTime();
    void hide();
    // Current and playable time in seconds: the labels and the slider.
    void setCurrentTime(double currentTime, double maxTime);
    void crossScreen();
    void verticalScreen();
    void AfterShakeFrame();
    // For a floating picture: the close button shows, the bar stays, no fade is pending.
    void keepShown();
    // Back in its page: the floating picture's close button goes with the float, and the bar
    // fades again.
    void backInPage();
    // The video cannot be played: the bar stays, paused, at the start.
    void showStopped();

    void backClick();
    void playClick();
    void playCloseClick();
    void videoCodeClick();
    void captureClick();
    void loveClick();
    void shareClick();
    void zoomClick();
    void sliderValueChanged();
    void sliderValueEnd();

    // "mm:ss", or "h:mm:ss" with hours asked for or from an hour on.
    static std::string timeText(double seconds, bool withHours = false);

    const std::shared_ptr<kit::Button>& backButton() const { return _backButton; }
    const std::shared_ptr<kit::Button>& closeButton() const { return _closeButton; }
    const std::shared_ptr<kit::Button>& playButton() const { return _playButton; }
    const std::shared_ptr<CustomSlider>& slider() const { return _slider; }
    const std::shared_ptr<kit::Button>& videoCodeButton() const { return _videoCodeButton; }
    const std::shared_ptr<kit::Button>& captureButton() const { return _captureButton; }
    const std::shared_ptr<kit::Button>& loveButton() const { return _loveButton; }
    const std::shared_ptr<kit::Button>& shareButton() const { return _shareButton; }
    const std::shared_ptr<kit::Button>& zoomButton() const { return _zoomButton; }
    const std::shared_ptr<kit::Label>& currentTimeLB() const { return _currentTimeLB; }
    const std::shared_ptr<kit::Label>& timeLB() const { return _timeLB; }
    bool hidePending() const { return _timer.isValid(); }

private:
    std::shared_ptr<kit::Button> imageButton(const char* normal, const char* selected, void (VideoTool::*action)());
    std::shared_ptr<kit::Label> timeLabel();
    void dropTimer();
    void setTimerFireDate(double date);

    std::weak_ptr<VideoToolDelegate> _delegate;
    std::shared_ptr<kit::Button> _backButton;
    std::shared_ptr<kit::Button> _closeButton;
    std::shared_ptr<kit::Button> _playButton;
    std::shared_ptr<CustomSlider> _slider;
    std::shared_ptr<kit::Button> _videoCodeButton;
    std::shared_ptr<kit::Button> _captureButton;
    std::shared_ptr<kit::Button> _loveButton;
    std::shared_ptr<kit::Button> _shareButton;
    std::shared_ptr<kit::Button> _zoomButton;
    std::shared_ptr<kit::Label> _currentTimeLB;
    std::shared_ptr<kit::Label> _timeLB;
    kit::Timer _timer;
    double _minSpace = 0;
    double _maxSpace = 0;
};

}  // namespace kelvora
