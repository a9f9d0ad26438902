#pragma once
// kit::VodPlayerView: the video cloud's on-demand player, a view that shows the picture. It plays a
// video by account and video identifier: it asks the video cloud (kit::Services::videoCloud)
// for the playing address and reports Prepared (2) when it has it, then plays when told to,
// reporting progress every ProgressInterval seconds of the run loop's clock and Ended (8) at the
// end. Nothing is reported when the video cannot be played, nor after stop() or clean().
// Every call is recorded in the ServiceLog under "video".

#include <memory>
#include <string>

#include "kit/foundation/RunLoop.h"
#include "kit/services/VodPlayerDelegate.h"
#include "kit/ui/View.h"

namespace kit {

class VodPlayerView : public View {
public:
    static constexpr double ProgressInterval = 0.5;
    static constexpr double LoadAhead = 10;  // seconds loaded beyond the playback time

    explicit VodPlayerView(Rect frame = {});
    ~VodPlayerView() override;
    std::string typeName() const override { return "VodPlayerView"; }

    void setDelegate(std::weak_ptr<VodPlayerDelegate> delegate) { _delegate = std::move(delegate); }
    void setScalingMode(int mode);
    int scalingMode() const { return _scalingMode; }

    void playVideo(const std::string& accountId, const std::string& videoId);
    void play();
    void pause();
    void setVideoCodeType(int type);  // the quality: which stream of the video plays
    void setCurrentPlaybackTime(double seconds);
    void stop();
    void clean();  // releases what the player holds: no callback ever again

    int state() const { return _state; }
    const std::string& accountId() const { return _accountId; }
    const std::string& videoId() const { return _videoId; }
    const std::string& playUrl() const { return _playUrl; }
    int videoCodeType() const { return _videoCodeType; }
    double currentPlaybackTime() const { return _currentTime; }
    double playableDuration() const;
    double duration() const { return _duration; }

private:
    void record(const std::string& name, Value arguments = Value::dictionary());
    void prepared(const std::string& url, double duration);
    void setState(int state);
    void startTicking();
    void tick();
    void reportProgress();
    std::shared_ptr<VodPlayerDelegate> delegate() const;

    std::weak_ptr<VodPlayerDelegate> _delegate;
    int _scalingMode = 0;
    int _state = VodPlayerIdle;
    std::string _accountId;
    std::string _videoId;
    std::string _playUrl;
    int _videoCodeType = 2;
    double _currentTime = 0;
    double _duration = 0;
    double _lastTick = 0;
    int _request = 0;  // which playVideo an answer of the cloud belongs to
    bool _cleaned = false;
    Timer _ticker;
};

}  // namespace kit
