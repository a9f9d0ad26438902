#pragma once
// kit::VideoPlayback: plays a decoded video into an image view on the main run loop's clock. While
// it plays, the playback time advances with the clock; at every frame interval the frame of that
// time is decoded and scaled on a background thread and shown when it is ready. One frame is
// decoded at a time: a request made meanwhile waits for it and then asks for the newest time.
// At the end it starts again when looping, else it holds the last frame and calls onEnded.

#include <functional>
#include <memory>

#include "kit/foundation/RunLoop.h"

namespace kit {

class ImageView;
class VideoDecoder;

class VideoPlayback : public std::enable_shared_from_this<VideoPlayback> {
public:
    VideoPlayback(std::shared_ptr<VideoDecoder> decoder, std::shared_ptr<ImageView> screen);
    ~VideoPlayback();

    double duration() const { return _duration; }
    double currentTime() const;
    bool isPlaying() const { return _playing; }
    int framesShown() const { return _framesShown; }

    void setLooping(bool looping) { _looping = looping; }
    void setOnEnded(std::function<void()> ended) { _onEnded = std::move(ended); }

    void play();
    void pause();
    // To a time within the video (clamped); the frame of that time is shown.
    void seek(double seconds);
    // Ends playing for good: nothing more is shown.
    void stop();
    // Decodes and shows the frame of the current time.
    void showCurrentFrame();

private:
    void tick();
    void advanceClock();
    void reachEnd();
    void decodeFrame();

    std::shared_ptr<VideoDecoder> _decoder;
    std::weak_ptr<ImageView> _screen;
    std::function<void()> _onEnded;
    double _duration = 0;
    double _frameInterval = 0.1;
    double _time = 0;
    double _lastTick = 0;
    bool _playing = false;
    bool _looping = false;
    bool _stopped = false;
    bool _decoding = false;
    bool _wanted = false;  // a frame was asked for while another was decoding
    int _framesShown = 0;
    Timer _ticker;
};

}  // namespace kit
