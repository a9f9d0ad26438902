#pragma once
// kit::VodPlayerView: the video cloud's on-demand player, a view that shows the picture. It plays a
// video by account and video identifier: it asks the video cloud (kit::Services::videoCloud)
// for the playing address, fetches the file over HTTP, opens it with the decoder and reports
// Prepared (2), showing the first frame; then plays when told to, showing the decoded frames,
// reporting progress every ProgressInterval seconds of the run loop's clock and Ended (8) at the
// end. A video that cannot be fetched, opened or decoded reports Failed (9). Nothing is reported
// after stop() or clean(). Every call is recorded in the ServiceLog under "video".

#include <memory>
#include <string>

#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpTask.h"
#include "kit/services/VodPlayerDelegate.h"
#include "kit/ui/View.h"

namespace kit {

class ImageView;
class VideoDecoder;
class VideoPlayback;

class VodPlayerView : public View {
public:
    static constexpr double ProgressInterval = 0.5;

    explicit VodPlayerView(Rect frame = {});
    ~VodPlayerView() override;
    void didCreate() override;
    std::string typeName() const override { return "VodPlayerView"; }

    void setDelegate(std::weak_ptr<VodPlayerDelegate> delegate) { _delegate = std::move(delegate); }
    // 0 none, 1 aspect fit, 2 aspect fill, 3 fill: how the picture meets the view's bounds.
    void setScalingMode(int mode);
    int scalingMode() const { return _scalingMode; }

    void playVideo(const std::string& accountId, const std::string& videoId);
    void play();
    void pause();
    void setVideoCodeType(int type);  // the quality asked for; the seed videos have one stream
    void setCurrentPlaybackTime(double seconds);
    void stop();
    void clean();  // releases what the player holds: no callback ever again

    int state() const { return _state; }
    const std::string& accountId() const { return _accountId; }
    const std::string& videoId() const { return _videoId; }
    const std::string& playUrl() const { return _playUrl; }
    int videoCodeType() const { return _videoCodeType; }
    double currentPlaybackTime() const;
    // The whole file is fetched before playing: once prepared, all of it.
    double playableDuration() const;
    double duration() const { return _duration; }
    // The view the frames are shown in, and how many have been shown.
    const std::shared_ptr<ImageView>& screen() const { return _screen; }
    int framesShown() const;

private:
    void record(const std::string& name, Value arguments = Value::dictionary());
    bool isCurrent(int request) const { return !_cleaned && _request == request && _state == VodPlayerPreparing; }
    void fetch(const std::string& url, int request);
    void open(Bytes bytes, int request);
    void prepared(std::shared_ptr<VideoDecoder> decoder);
    void fail(const std::string& reason);
    void setState(int state);
    void startTicking();
    void ended();
    void reportProgress();
    std::shared_ptr<VodPlayerDelegate> delegate() const;

    std::weak_ptr<VodPlayerDelegate> _delegate;
    std::shared_ptr<ImageView> _screen;
    std::shared_ptr<VideoPlayback> _playback;
    HttpTask _download;
    int _scalingMode = 0;
    int _state = VodPlayerIdle;
    std::string _accountId;
    std::string _videoId;
    std::string _playUrl;
    int _videoCodeType = 2;
    double _duration = 0;
    int _request = 0;  // which playVideo an answer belongs to
    bool _cleaned = false;
    Timer _ticker;
};

}  // namespace kit
