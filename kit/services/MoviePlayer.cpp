/*
 * Plays a local video file into an image view. The first play reads the whole file, opens a
 * decoder and builds a playback object that draws into the view, and later calls reuse that
 * object. Play, pause and stop move a small state machine that drives the playback. Every setter
 * and action records itself in the service log with the file path and the current looping flag.
 */
#include "kit/services/MoviePlayer.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "kit/foundation/Log.h"
#include "kit/services/ServiceLog.h"
#include "kit/services/VideoDecoder.h"
#include "kit/services/VideoPlayback.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Make.h"

namespace kit {

// The view exists from construction, so a screen can place it before any file is read; aspect fill
// with clipping crops the picture rather than letterboxing it.
MoviePlayer::MoviePlayer(std::string filePath) : _contentPath(std::move(filePath)), _view(make<ImageView>()) {
    _view->setBackgroundColor(Color::blackColor());
    _view->setContentMode(ContentMode::ScaleAspectFill);
    _view->setClipsToBounds(true);
    record("init");
}

std::shared_ptr<View> MoviePlayer::view() const { return _view; }

double MoviePlayer::currentTime() const { return _playback ? _playback->currentTime() : 0; }

int MoviePlayer::framesShown() const { return _playback ? _playback->framesShown() : 0; }

// The guide video is small: it is read and opened at once, on the first play.
bool MoviePlayer::openPlayback() {
    // Opened only once: later calls reuse the same playback, so its position survives a pause and
    // the next play.
    if (_playback) return true;
    std::ifstream file(_contentPath, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    std::shared_ptr<VideoDecoder> decoder = VideoDecoder::open(std::move(bytes), error);
    // A missing or unreadable file yields empty bytes; the decoder's own error text is what gets
    // logged.
    if (!decoder) {
        Log::print("movie player: cannot play ", _contentPath, ": ", error);
        return false;
    }
    _playback = std::make_shared<VideoPlayback>(std::move(decoder), _view);
    // Looping chosen before the first play is applied here; changes after that reach the playback
    // through setRepeatMode.
    _playback->setLooping(loops());
    return true;
}

bool MoviePlayer::isPlayable() const {
    std::error_code error;
    return !_contentPath.empty() && std::filesystem::is_regular_file(_contentPath, error);
}

void MoviePlayer::setControlStyle(MovieControlStyle style) {
    _controlStyle = style;
    record("setControlStyle");
}

void MoviePlayer::setRepeatMode(MovieRepeatMode mode) {
    _repeatMode = mode;
    if (_playback) _playback->setLooping(loops());
    record("setRepeatMode");
}

void MoviePlayer::setShouldAutoplay(bool autoplay) {
    _shouldAutoplay = autoplay;
    record("setShouldAutoplay");
}

void MoviePlayer::prepareToPlay() {
    record("prepareToPlay");
    _prepared = isPlayable();
    if (!_prepared) {
        Log::print("movie player: cannot play ", _contentPath.empty() ? "(no file)" : _contentPath);
        return;
    }
    if (_shouldAutoplay) play();
}

void MoviePlayer::play() {
    record("play");
    if (!isPlayable()) {
        Log::print("movie player: cannot play ", _contentPath.empty() ? "(no file)" : _contentPath);
        return;
    }
    // When already playing, nothing changes, so the play count is not raised twice.
    if (_state == MoviePlaybackState::Playing || !openPlayback()) return;
    _prepared = true;
    _state = MoviePlaybackState::Playing;
    // Counted on every start, including a resume after pause.
    ++_playCount;
    _playback->play();
}

void MoviePlayer::pause() {
    record("pause");
    if (_state != MoviePlaybackState::Playing) return;
    _state = MoviePlaybackState::Paused;
    _playback->pause();
}

void MoviePlayer::stop() {
    record("stop");
    // The state becomes Stopped even when nothing was ever opened; rewinding to 0 makes the next
    // play start from the first frame.
    _state = MoviePlaybackState::Stopped;
    if (!_playback) return;
    _playback->pause();
    _playback->seek(0);
}

void MoviePlayer::record(const std::string& name) {
    ServiceLog::shared().record("movie", name,
                                Value::dictionary({{"file", _contentPath}, {"loops", loops()}}));
}

}  // namespace kit
