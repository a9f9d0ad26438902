#pragma once
// SpaceViewController: the screen over the application for the first seconds of a launch. On a
// later launch it shows the start image for three seconds, counted from the first frame that puts
// it on the screen, and fades out; on the first launch the
// start image zooms away at once and the guide video loops under a button whose tap fades the
// screen out and records that the application has been launched before ("everLaunched",
// "firstLaunch"). The home container presents it once, without animation.

#include <memory>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/ViewController.h"

namespace kit {
class Button;
class ImageView;
class MoviePlayer;
}  // namespace kit

namespace kelvora {

class SpaceViewController : public kit::ViewController {
public:
    static constexpr double startImageSeconds = 3.0;
    static constexpr double animationSeconds = 0.3;
    // The guide video's proportion (width to height) on a 480-point-high screen.
    static constexpr double videoAspect = 0.567;

    std::string typeName() const override { return "SpaceViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The timer's step (run at once on the first launch).
    void stopAnimation();
    // The start image has zoomed away: it goes and the video plays.
    void startupAnimationDone();
    void loadVideo();
    // Fades the whole screen out; also how later launches close the screen.
    void experienceBtnClick();
    void startupMovieAnimationDone();
    void closeVC();

    std::shared_ptr<kit::ImageView> startImageView() const { return _startImageView; }
    std::shared_ptr<kit::MoviePlayer> moviePlayer() const { return _moviePlayer; }
    std::shared_ptr<kit::Button> experienceBtn() const { return _experienceBtn; }

private:
    static bool everLaunched();
    std::weak_ptr<SpaceViewController> weakSelf();

    std::shared_ptr<kit::ImageView> _startImageView;
    std::shared_ptr<kit::MoviePlayer> _moviePlayer;
    std::shared_ptr<kit::Button> _experienceBtn;
    kit::Timer _timer;
    bool _timerStarted = false;
};

}  // namespace kelvora
