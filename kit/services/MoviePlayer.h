#pragma once
// kit::MoviePlayer: the movie player layer for a video file of the application's own (the guide
// video). It decodes the file with kit::VideoDecoder and plays it into its view on the run loop's
// clock (kit::VideoPlayback), once or in a loop. A file that does not exist or does not decode
// cannot be played: play() then logs and leaves the player stopped. Every call is recorded in the
// ServiceLog under "movie".

#include <memory>
#include <string>

#include "kit/ui/View.h"

namespace kit {
class ImageView;
class VideoPlayback;
}  // namespace kit

namespace kit {

enum class MovieControlStyle { None, Embedded, Fullscreen };
enum class MovieRepeatMode { None, One };
enum class MoviePlaybackState { Stopped, Playing, Paused };

class MoviePlayer {
public:
    // filePath: a local file (the address of a bundle resource).
    explicit MoviePlayer(std::string filePath);

    const std::string& contentPath() const { return _contentPath; }
    // Whether the file is there to be played.
    bool isPlayable() const;
    // The view that shows the picture, created with the player.
    std::shared_ptr<View> view() const;

    MovieControlStyle controlStyle() const { return _controlStyle; }
    void setControlStyle(MovieControlStyle style);
    MovieRepeatMode repeatMode() const { return _repeatMode; }
    void setRepeatMode(MovieRepeatMode mode);
    bool loops() const { return _repeatMode == MovieRepeatMode::One; }
    bool shouldAutoplay() const { return _shouldAutoplay; }
    void setShouldAutoplay(bool autoplay);

    // With autoplay set, a prepared, playable player starts playing at once.
    void prepareToPlay();
    bool isPreparedToPlay() const { return _prepared; }
    void play();
    void pause();
    void stop();
    MoviePlaybackState playbackState() const { return _state; }
    int playCount() const { return _playCount; }  // how often playing started
    double currentTime() const;
    int framesShown() const;

private:
    void record(const std::string& name);
    bool openPlayback();

    std::string _contentPath;
    std::shared_ptr<ImageView> _view;
    std::shared_ptr<VideoPlayback> _playback;
    MovieControlStyle _controlStyle = MovieControlStyle::Embedded;
    MovieRepeatMode _repeatMode = MovieRepeatMode::None;
    bool _shouldAutoplay = true;
    bool _prepared = false;
    MoviePlaybackState _state = MoviePlaybackState::Stopped;
    int _playCount = 0;
};

}  // namespace kit
