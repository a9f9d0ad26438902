#pragma once
// kit::VideoDecoder: the frames of one video held in memory (an MP4 file's bytes, or any container
// FFmpeg reads), decoded with libavformat and libavcodec and scaled with libswscale to the size the
// caller asks for. Frames are found by time: asking for an earlier time seeks back to the key frame
// before it; asking for a later one decodes forward. One thread at a time may use a decoder.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/Image.h"

namespace kit {

class VideoDecoder {
public:
    // Null, with a readable reason, when the bytes hold no video stream that can be decoded.
    static std::unique_ptr<VideoDecoder> open(Bytes data, std::string& error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int width() const;
    int height() const;
    double duration() const;   // seconds
    double frameRate() const;  // frames a second (25 when the file does not say)
    long frameCount() const;   // as the file says; 0 when it does not say

    // The frame on screen at `seconds` (the last one starting at or before it; the first frame for
    // earlier times), scaled to the pixel size. A null image when no frame can be decoded.
    Image frameAt(double seconds, int pixelWidth, int pixelHeight, double scale = 1);
    // Decodes the next frame in file order; false at the end or where the stream is broken.
    bool decodeNextFrame();
    double currentFrameTime() const;  // start time of the frame decoded last, seconds

private:
    struct State;
    explicit VideoDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> _state;
};

}  // namespace kit
