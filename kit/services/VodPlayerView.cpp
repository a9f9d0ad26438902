/*
 * An on-demand player view: playVideo asks the video cloud for a playing address, downloads the
 * whole file, opens a VideoDecoder on a background thread and then builds a VideoPlayback that
 * draws into the view's ImageView. Each step's answer carries the request number taken in
 * playVideo and is dropped unless isCurrent accepts it, and stop and a new playVideo move that
 * number on. States go to the delegate through setState, and while playing a timer reports
 * progress every ProgressInterval. clean ends the player for good and lets the delegate go.
 */
#include "kit/services/VodPlayerView.h"

#include <algorithm>
#include <cmath>

#include "kit/foundation/Log.h"
#include "kit/net/HttpClient.h"
#include "kit/services/ServiceLog.h"
#include "kit/services/Services.h"
#include "kit/services/VideoDecoder.h"
#include "kit/services/VideoPlayback.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Make.h"

namespace kit {

namespace {

// Modes 0, 2 and 3 pick centred, aspect-fill and stretched; 1 and any other value fit with the
// aspect kept.
ContentMode contentModeOf(int scalingMode) {
    switch (scalingMode) {
        case 0: return ContentMode::Center;
        case 2: return ContentMode::ScaleAspectFill;
        case 3: return ContentMode::ScaleToFill;
        default: return ContentMode::ScaleAspectFit;
    }
}

}  // namespace

VodPlayerView::VodPlayerView(Rect frame) : View(frame) { setBackgroundColor(Color::blackColor()); }

void VodPlayerView::didCreate() {
    // The image view fills the player and resizes with it; clipping keeps aspect-fill frames
    // inside the player's bounds.
    _screen = make<ImageView>(bounds());
    _screen->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    _screen->setContentMode(contentModeOf(_scalingMode));
    _screen->setClipsToBounds(true);
    addSubview(_screen);
}

VodPlayerView::~VodPlayerView() {
    // Cancels the timer and the download and stops the playback so it shows nothing more.
    _ticker.invalidate();
    _download.cancel();
    if (_playback) _playback->stop();
}

void VodPlayerView::record(const std::string& name, Value arguments) {
    ServiceLog::shared().record("video", name, std::move(arguments));
}

// After clean no delegate is reported to, even if the owner still exists.
std::shared_ptr<VodPlayerDelegate> VodPlayerView::delegate() const { return _cleaned ? nullptr : _delegate.lock(); }

void VodPlayerView::setScalingMode(int mode) {
    record("setScalingMode", Value::dictionary({{"mode", mode}}));
    _scalingMode = mode;
    // Before didCreate the mode is only stored, and didCreate applies it.
    if (_screen) _screen->setContentMode(contentModeOf(mode));
}

// Each answer on the way (the cloud's, the download's, the decoder's) belongs to one playVideo: a
// newer playVideo, a stop or a clean in between drops it.
void VodPlayerView::playVideo(const std::string& accountId, const std::string& videoId) {
    record("playVideo", Value::dictionary({{"accountId", accountId}, {"videoId", videoId}}));
    // The call is logged even on a cleaned player, but does nothing there.
    if (_cleaned) return;
    _ticker.invalidate();
    _download.cancel();
    if (_playback) _playback->stop();
    _playback.reset();
    _accountId = accountId;
    _videoId = videoId;
    _playUrl.clear();
    _duration = 0;
    // The number every answer below checks; the state goes to Preparing before the cloud is asked.
    int request = ++_request;
    setState(VodPlayerPreparing);
    std::weak_ptr<View> weakSelf = weak_from_this();
    Services::videoCloud()->resolve(accountId, videoId, [weakSelf, request](std::optional<CloudVideo> video) {
        // The weak pointer is a View one and is cast back; a player already destroyed drops the
        // answer.
        auto self = std::static_pointer_cast<VodPlayerView>(weakSelf.lock());
        if (!self || !self->isCurrent(request)) return;
        if (!video) {
            self->fail("the video cloud has no such video");
            return;
        }
        self->fetch(video->playUrl, request);
    });
}

void VodPlayerView::fetch(const std::string& url, int request) {
    // The download handle is kept so a later playVideo, stop or the destructor can cancel it.
    _playUrl = url;
    std::weak_ptr<View> weakSelf = weak_from_this();
    _download = HttpClient::shared().get(url, Value(), [weakSelf, request](const HttpResponse& response) {
        auto self = std::static_pointer_cast<VodPlayerView>(weakSelf.lock());
        if (!self || !self->isCurrent(request)) return;
        if (!response.ok()) {
            self->fail("fetching failed: " + response.error);
            return;
        }
        self->open(response.body, request);
    });
}

// Opening reads the container's index, so it runs off the main loop too.
void VodPlayerView::open(Bytes bytes, int request) {
    // Both results travel back together from the background thread; a null decoder brings its
    // error.
    struct Opened {
        std::shared_ptr<VideoDecoder> decoder;
        std::string error;
    };
    std::weak_ptr<View> weakSelf = weak_from_this();
    RunLoop::main().background<Opened>(
        [bytes = std::move(bytes)]() mutable {
            Opened opened;
            opened.decoder = VideoDecoder::open(std::move(bytes), opened.error);
            return opened;
        },
        [weakSelf, request](Opened opened) {
            auto self = std::static_pointer_cast<VodPlayerView>(weakSelf.lock());
            if (!self || !self->isCurrent(request)) return;
            // A video whose length is 0 or unknown is refused, since the playback clock runs
            // against its duration.
            if (!opened.decoder || opened.decoder->duration() <= 0) {
                self->fail(opened.decoder ? "the video has no length" : opened.error);
                return;
            }
            self->prepared(std::move(opened.decoder));
        });
}

void VodPlayerView::prepared(std::shared_ptr<VideoDecoder> decoder) {
    _duration = decoder->duration();
    _playback = std::make_shared<VideoPlayback>(std::move(decoder), _screen);
    std::weak_ptr<View> weakSelf = weak_from_this();
    _playback->setOnEnded([weakSelf] {
        if (auto self = std::static_pointer_cast<VodPlayerView>(weakSelf.lock())) self->ended();
    });
    // The first frame is asked for before Prepared is reported, so the view shows a picture while
    // waiting; playback starts only with play.
    _playback->showCurrentFrame();
    setState(VodPlayerPrepared);
}

void VodPlayerView::fail(const std::string& reason) {
    // Failures are logged with the video id and reach the delegate only as VodPlayerFailed.
    Log::print("video player: cannot play ", _videoId, ": ", reason);
    setState(VodPlayerFailed);
}

void VodPlayerView::play() {
    record("play");
    if (_cleaned || !_playback) return;
    // Only a prepared, paused or ended player starts; from Ended the playback restarts at 0
    // because its time sits at the duration.
    if (_state != VodPlayerPrepared && _state != VodPlayerPaused && _state != VodPlayerEnded) return;
    _playback->play();
    startTicking();
    setState(VodPlayerPlaying);
}

void VodPlayerView::pause() {
    record("pause");
    // Any state but Playing ignores the call.
    if (_state != VodPlayerPlaying) return;
    _playback->pause();
    _ticker.invalidate();
    setState(VodPlayerPaused);
}

void VodPlayerView::setVideoCodeType(int type) {
    record("setVideoCodeType", Value::dictionary({{"type", type}}));
    _videoCodeType = type;
}

// Seeking before the video is prepared, after a stop, or to a time that is not a number does nothing.
void VodPlayerView::setCurrentPlaybackTime(double seconds) {
    record("setCurrentPlaybackTime", Value::dictionary({{"seconds", seconds}}));
    if (!std::isfinite(seconds) || !_playback || _state == VodPlayerStopped) return;
    _playback->seek(seconds);
}

void VodPlayerView::stop() {
    record("stop");
    _ticker.invalidate();
    _download.cancel();
    if (_playback) _playback->stop();
    // Moving the request number on drops any cloud, download or decoder answer still on its way;
    // the playback object stays, so currentPlaybackTime still gives the time it stopped at.
    ++_request;
    _state = VodPlayerStopped;
}

void VodPlayerView::clean() {
    record("clean");
    stop();
    // Unlike stop, clean drops the playback, so the time and frame count read 0 afterwards.
    _playback.reset();
    _cleaned = true;
    _delegate.reset();
}

double VodPlayerView::currentPlaybackTime() const { return _playback ? _playback->currentTime() : 0; }

double VodPlayerView::playableDuration() const {
    if (!_playback || _state == VodPlayerStopped) return 0;
    // The whole file is downloaded before decoding, so once prepared the loaded part is the full
    // duration.
    return _duration;
}

int VodPlayerView::framesShown() const { return _playback ? _playback->framesShown() : 0; }

void VodPlayerView::setState(int state) {
    _state = state;
    // The state is stored before the delegate hears of it, so the delegate reads the new state.
    if (auto listener = delegate()) listener->playerStateChanged(*this, state);
}

void VodPlayerView::startTicking() {
    // Any earlier timer is cancelled first, so repeated play calls keep a single timer.
    _ticker.invalidate();
    std::weak_ptr<View> weakSelf = weak_from_this();
    _ticker = RunLoop::main().schedule(ProgressInterval, true, [weakSelf](Timer&) {
        // Held for the whole tick: the delegate may let go of the player.
        if (auto self = std::static_pointer_cast<VodPlayerView>(weakSelf.lock())) self->reportProgress();
    });
}

void VodPlayerView::ended() {
    // A last progress report gives the final time, and Ended is set only when the player was
    // playing.
    _ticker.invalidate();
    reportProgress();
    if (_state == VodPlayerPlaying) setState(VodPlayerEnded);
}

void VodPlayerView::reportProgress() {
    if (auto listener = delegate()) listener->playerProgress(*this, currentPlaybackTime(), playableDuration());
}

}  // namespace kit
