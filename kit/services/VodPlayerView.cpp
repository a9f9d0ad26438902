#include "kit/services/VodPlayerView.h"

#include <algorithm>
#include <cmath>

#include "kit/services/ServiceLog.h"
#include "kit/services/Services.h"

namespace kit {

VodPlayerView::VodPlayerView(Rect frame) : View(frame) { setBackgroundColor(Color::blackColor()); }

VodPlayerView::~VodPlayerView() { _ticker.invalidate(); }

void VodPlayerView::record(const std::string& name, Value arguments) {
    ServiceLog::shared().record("video", name, std::move(arguments));
}

std::shared_ptr<VodPlayerDelegate> VodPlayerView::delegate() const { return _cleaned ? nullptr : _delegate.lock(); }

void VodPlayerView::setScalingMode(int mode) {
    record("setScalingMode", Value::dictionary({{"mode", mode}}));
    _scalingMode = mode;
}

// The cloud's answer is held to the request it belongs to: a newer playVideo, a stop or a clean
// in between drops it.
void VodPlayerView::playVideo(const std::string& accountId, const std::string& videoId) {
    record("playVideo", Value::dictionary({{"accountId", accountId}, {"videoId", videoId}}));
    if (_cleaned) return;
    _ticker.invalidate();
    _accountId = accountId;
    _videoId = videoId;
    _playUrl.clear();
    _currentTime = 0;
    _duration = 0;
    int request = ++_request;
    setState(VodPlayerPreparing);
    std::weak_ptr<View> weakSelf = weak_from_this();
    Services::videoCloud()->resolve(accountId, videoId, [weakSelf, request](std::optional<CloudVideo> video) {
        auto self = std::static_pointer_cast<VodPlayerView>(weakSelf.lock());
        if (!self || self->_cleaned || self->_request != request || self->_state != VodPlayerPreparing) return;
        if (!video) {
            self->_state = VodPlayerIdle;  // the player reports no error: nothing more happens
            return;
        }
        self->prepared(video->playUrl, video->duration);
    });
}

void VodPlayerView::prepared(const std::string& url, double duration) {
    _playUrl = url;
    _duration = std::max(0.0, duration);
    setState(VodPlayerPrepared);
}

void VodPlayerView::play() {
    record("play");
    if (_cleaned) return;
    if (_state == VodPlayerEnded) _currentTime = 0;
    if (_state != VodPlayerPrepared && _state != VodPlayerPaused && _state != VodPlayerEnded) return;
    startTicking();
    setState(VodPlayerPlaying);
}

void VodPlayerView::pause() {
    record("pause");
    if (_state != VodPlayerPlaying) return;
    _currentTime = std::min(_duration, _currentTime + (RunLoop::main().now() - _lastTick));
    _ticker.invalidate();
    setState(VodPlayerPaused);
}

void VodPlayerView::setVideoCodeType(int type) {
    record("setVideoCodeType", Value::dictionary({{"type", type}}));
    _videoCodeType = type;
}

// Seeking before the video is prepared, or to a time that is not a number, does nothing.
void VodPlayerView::setCurrentPlaybackTime(double seconds) {
    record("setCurrentPlaybackTime", Value::dictionary({{"seconds", seconds}}));
    if (!std::isfinite(seconds) || _duration <= 0 || _state < VodPlayerPrepared || _state == VodPlayerStopped) return;
    _currentTime = std::clamp(seconds, 0.0, _duration);
    _lastTick = RunLoop::main().now();
}

void VodPlayerView::stop() {
    record("stop");
    _ticker.invalidate();
    ++_request;
    _state = VodPlayerStopped;
}

void VodPlayerView::clean() {
    record("clean");
    _ticker.invalidate();
    ++_request;
    _cleaned = true;
    _delegate.reset();
}

double VodPlayerView::playableDuration() const {
    if (_state < VodPlayerPrepared || _state == VodPlayerStopped) return 0;
    return std::min(_duration, _currentTime + LoadAhead);
}

void VodPlayerView::setState(int state) {
    _state = state;
    if (auto listener = delegate()) listener->playerStateChanged(*this, state);
}

void VodPlayerView::startTicking() {
    _ticker.invalidate();
    _lastTick = RunLoop::main().now();
    std::weak_ptr<View> weakSelf = weak_from_this();
    _ticker = RunLoop::main().schedule(ProgressInterval, true, [weakSelf](Timer&) {
        // Held for the whole tick: the delegate may let go of the player when it ends.
        if (auto self = std::static_pointer_cast<VodPlayerView>(weakSelf.lock())) self->tick();
    });
}

void VodPlayerView::tick() {
    double now = RunLoop::main().now();
    _currentTime = std::min(_duration, _currentTime + (now - _lastTick));
    _lastTick = now;
    bool ended = _currentTime >= _duration;
    if (ended) _ticker.invalidate();
    reportProgress();
    if (ended && _state == VodPlayerPlaying) setState(VodPlayerEnded);
}

void VodPlayerView::reportProgress() {
    if (auto listener = delegate()) listener->playerProgress(*this, _currentTime, playableDuration());
}

}  // namespace kit
