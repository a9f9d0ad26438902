#pragma once
// PlayVideoView: the video player of the video pages. It wraps the video cloud's on-demand player
// and lays its control bar (VideoTool) over the picture. A page makes it with the frame where the
// picture belongs and the video detail record, becomes its delegate and calls startPlayer on
// every play tap. The view follows the device to full screen and back, can be dragged while the
// page floats it at two thirds of the screen width, and tells the page about orientation, love
// taps and the end of playing. A video that cannot be played leaves the bar in its stopped state.
//
// Life cycle: made (nothing inside) -> startPlayer (player and bar, playing) -> removePlayer, by
// the close button, the end of the video or the page (hidden, back at normalRect, nothing inside).

#include <memory>

#include "kit/foundation/Value.h"
#include "kit/services/VodPlayerDelegate.h"
#include "kit/ui/View.h"
#include "media/PlayVideoDelegate.h"
#include "media/VideoToolDelegate.h"

namespace kit {
class Notification;
class VodPlayerView;
}  // namespace kit

namespace kelvora {

class VideoTool;

class PlayVideoView : public kit::View, public VideoToolDelegate, public kit::VodPlayerDelegate {
public:
    static constexpr double TurnDuration = 0.3;

    PlayVideoView(kit::Rect frame, kit::Value configDic);
    ~PlayVideoView() override;
    std::string typeName() const override { return "PlayVideoView"; }

    const kit::Value& configDic() const { return _configDic; }
    kit::Rect normalRect() const { return _normalRect; }
    std::shared_ptr<PlayVideoDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<PlayVideoDelegate>& delegate) { _delegate = delegate; }
    const std::shared_ptr<kit::VodPlayerView>& vodPlayer() const { return _vodPlayer; }
    const std::shared_ptr<VideoTool>& videoTool() const { return _videoTool; }

    void startPlayer();
    void removePlayer();
    void changeDeviceOrientation(int orientation);
    void deviceOrientationDidChangeNotification(const kit::Notification& notification);

    void touchesBegan(const kit::TouchPoint& touch) override;
    void touchesMoved(const kit::TouchPoint& touch) override;

    // The control bar's calls.
    void videoToolAtBack() override;
    void videoToolAtClose() override;
    void videoToolAtPlay(bool selected) override;
    void videoToolAtCode(bool selected) override;
    void videoToolAtCapture() override;
    void videoToolAtLove(bool love) override;
    void videoToolAtZoom(bool selected) override;
    void videoToolAtSlider(float value) override;

    // The player's callbacks.
    void playerProgress(kit::VodPlayerView& player, double currentTime, double playableTime) override;
    void playerStateChanged(kit::VodPlayerView& player, int state) override;

private:
    void makePlayer();
    void makeTool();
    void observeOrientation();
    void turn(double radians, kit::Rect frame);
    bool isFloating() const;

    kit::Value _configDic;
    kit::Rect _normalRect;
    std::weak_ptr<PlayVideoDelegate> _delegate;
    std::shared_ptr<kit::VodPlayerView> _vodPlayer;
    std::shared_ptr<VideoTool> _videoTool;
    bool _observing = false;
};

}  // namespace kelvora
