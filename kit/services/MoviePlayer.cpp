#include "kit/services/MoviePlayer.h"

#include <filesystem>

#include "kit/foundation/Log.h"
#include "kit/services/ServiceLog.h"
#include "kit/ui/Make.h"

namespace kit {

MoviePlayer::MoviePlayer(std::string filePath) : _contentPath(std::move(filePath)), _view(make<View>()) {
    _view->setBackgroundColor(Color::blackColor());
    record("init");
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
    _prepared = true;
    if (_state == MoviePlaybackState::Playing) return;
    _state = MoviePlaybackState::Playing;
    ++_playCount;
}

void MoviePlayer::pause() {
    record("pause");
    if (_state == MoviePlaybackState::Playing) _state = MoviePlaybackState::Paused;
}

void MoviePlayer::stop() {
    record("stop");
    _state = MoviePlaybackState::Stopped;
}

void MoviePlayer::record(const std::string& name) {
    ServiceLog::shared().record("movie", name,
                                Value::dictionary({{"file", _contentPath}, {"loops", loops()}}));
}

}  // namespace kit
