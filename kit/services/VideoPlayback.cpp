/*
 * Runs a playback clock on the main run loop: _time holds the playback time at _lastTick, and
 * while playing currentTime adds the run-loop time since then. A repeating timer at the frame
 * interval advances the clock and asks for the frame of that time. decodeFrame runs
 * VideoDecoder::frameAt on a background thread and gives the image to the view on the main loop,
 * and _decoding with _wanted keeps decodes to one at a time. After stop, play, seek and frame
 * requests do nothing.
 */
#include "kit/services/VideoPlayback.h"

#include <algorithm>
#include <cmath>

#include "kit/services/VideoDecoder.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Screen.h"

namespace kit {

namespace {

// Bounds for the timer interval: 1/frameRate clamped to 1/30..1/5 s, so 60 fps ticks every 1/30 s,
// 25 fps every 0.04 s and 2 fps every 0.2 s.
constexpr double kFastestFrameInterval = 1.0 / 30;
constexpr double kSlowestFrameInterval = 1.0 / 5;

// The decoded size: enough pixels to cover the view on this screen, never more than the video has.
void pixelSizeFor(const VideoDecoder& decoder, Size view, int& width, int& height) {
    // E.g. a 1920x1080 video in a 320x180 view at scale 2: cover is max(640/1920, 360/1080) = 1/3,
    // giving 640x360; the factor stays in 0.05..1 and each side is at least 1.
    double screenScale = Screen::main().scale();
    double cover = std::max(view.width * screenScale / decoder.width(), view.height * screenScale / decoder.height());
    double factor = std::clamp(cover, 0.05, 1.0);
    width = std::max(1, static_cast<int>(std::lround(decoder.width() * factor)));
    height = std::max(1, static_cast<int>(std::lround(decoder.height() * factor)));
}

}  // namespace

VideoPlayback::VideoPlayback(std::shared_ptr<VideoDecoder> decoder, std::shared_ptr<ImageView> screen)
    : _decoder(std::move(decoder)), _screen(screen) {
    _duration = std::max(0.0, _decoder->duration());
    _frameInterval = std::clamp(1.0 / _decoder->frameRate(), kFastestFrameInterval, kSlowestFrameInterval);
}

VideoPlayback::~VideoPlayback() { _ticker.invalidate(); }

double VideoPlayback::currentTime() const {
    if (!_playing) return _time;
    // Capped at the duration, so a late tick never reports a time past the end.
    return std::min(_duration, _time + (RunLoop::main().now() - _lastTick));
}

void VideoPlayback::play() {
    if (_stopped || _playing) return;
    // Playing from the end starts again at 0.
    if (_time >= _duration) _time = 0;
    _playing = true;
    _lastTick = RunLoop::main().now();
    std::weak_ptr<VideoPlayback> weakSelf = weak_from_this();
    // The timer holds only a weak pointer, so it does not keep the playback alive.
    _ticker = RunLoop::main().schedule(_frameInterval, true, [weakSelf](Timer&) {
        if (auto self = weakSelf.lock()) self->tick();
    });
    showCurrentFrame();
}

void VideoPlayback::pause() {
    if (!_playing) return;
    // The clock is advanced before _playing is cleared, so the time played since the last tick is
    // kept.
    advanceClock();
    _playing = false;
    _ticker.invalidate();
}

void VideoPlayback::seek(double seconds) {
    if (_stopped || !std::isfinite(seconds)) return;
    _time = std::clamp(seconds, 0.0, _duration);
    // Elapsed time is counted from the seek, not from the tick before it.
    _lastTick = RunLoop::main().now();
    showCurrentFrame();
}

void VideoPlayback::stop() {
    pause();
    _stopped = true;
}

void VideoPlayback::advanceClock() {
    double now = RunLoop::main().now();
    _time = std::min(_duration, _time + (now - _lastTick));
    _lastTick = now;
}

void VideoPlayback::tick() {
    advanceClock();
    if (_time >= _duration) {
        reachEnd();
        return;
    }
    showCurrentFrame();
}

void VideoPlayback::reachEnd() {
    // advanceClock has just set _lastTick, so a loop restarts at 0 from now; without looping the
    // frame at the duration is shown before onEnded runs.
    if (_looping && _duration > 0) {
        _time = 0;
        showCurrentFrame();
        return;
    }
    _playing = false;
    _ticker.invalidate();
    showCurrentFrame();
    if (_onEnded) _onEnded();
}

void VideoPlayback::showCurrentFrame() {
    if (_stopped) return;
    if (_decoding) {
        _wanted = true;
        return;
    }
    decodeFrame();
}

void VideoPlayback::decodeFrame() {
    // With no view left nothing is decoded and _decoding stays false. The time is taken when the
    // request is made; the completion clears _decoding before the stop check so a stopped playback
    // is not left busy, and a null image is neither shown nor counted.
    auto screen = _screen.lock();
    if (!screen) return;
    int width = 0;
    int height = 0;
    pixelSizeFor(*_decoder, screen->bounds().size, width, height);
    _decoding = true;
    _wanted = false;
    std::shared_ptr<VideoDecoder> decoder = _decoder;  // lives as long as the work needs it
    double time = currentTime();
    std::weak_ptr<VideoPlayback> weakSelf = weak_from_this();
    RunLoop::main().background<Image>([decoder, time, width, height] { return decoder->frameAt(time, width, height); },
                                      [weakSelf](Image frame) {
                                          auto self = weakSelf.lock();
                                          if (!self) return;
                                          self->_decoding = false;
                                          if (self->_stopped) return;
                                          auto view = self->_screen.lock();
                                          if (view && !frame.isNull()) {
                                              view->setImage(frame);
                                              ++self->_framesShown;
                                          }
                                          if (self->_wanted) self->showCurrentFrame();
                                      });
}

}  // namespace kit
