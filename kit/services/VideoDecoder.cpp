/*
 * Decodes one video held wholly in memory. open() hands the bytes to FFmpeg through a custom
 * reader, picks the best video stream and opens its decoder, and every public call then works on a
 * private State. State keeps two frames: current, the one shown at the last asked time, and ahead,
 * decoded but not yet due. Moving forward in time therefore decodes only the frames in between,
 * while moving back seeks to the key frame before the time and decodes from there. A mutex in
 * State serialises frameAt and decodeNextFrame, and scaling to RGBA goes through a cached
 * libswscale context.
 */
#include "kit/services/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "kit/foundation/FFmpegLibrary.h"

namespace kit {

namespace {

// Size of the read buffer handed to FFmpeg's input layer; once the I/O context exists FFmpeg
// manages it, so the destructor frees io->buffer rather than this allocation.
constexpr int kIoBufferSize = 32 * 1024;
// Upper bound for both the video's own width and height and the size asked of scaled; larger
// values are refused.
constexpr int kMaxSide = 8192;

// The bytes FFmpeg reads through its custom input.
struct MemoryInput {
    Bytes data;
    std::int64_t position = 0;

    // Copies at most size bytes from the current position; e.g. with 100 bytes held, position 90
    // and size 32768 it copies 10 and moves to 100, and the next call reports AVERROR_EOF.
    static int read(void* opaque, std::uint8_t* buffer, int size) {
        auto* input = static_cast<MemoryInput*>(opaque);
        std::int64_t left = static_cast<std::int64_t>(input->data.size()) - input->position;
        if (left <= 0) return AVERROR_EOF;
        int count = static_cast<int>(std::min<std::int64_t>(left, size));
        std::memcpy(buffer, input->data.data() + input->position, static_cast<std::size_t>(count));
        input->position += count;
        return count;
    }

    // AVSEEK_SIZE only asks for the total length and leaves the position alone; the AVSEEK_FORCE
    // bit is masked off, and any target outside 0..size is refused with -1.
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* input = static_cast<MemoryInput*>(opaque);
        auto size = static_cast<std::int64_t>(input->data.size());
        if (whence & AVSEEK_SIZE) return size;
        std::int64_t base = 0;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET: base = 0; break;
            case SEEK_CUR: base = input->position; break;
            case SEEK_END: base = size; break;
            default: return -1;
        }
        std::int64_t target = base + offset;
        if (target < 0 || target > size) return -1;
        input->position = target;
        return target;
    }
};

// FFmpeg's message for an error code, used in the readable reasons open() gives back.
std::string errorText(const FFmpegLibrary& av, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av.av_strerror(code, text, sizeof(text));
    return text;
}

// Set once per process, however many decoders are opened.
void quietLibraryLog(const FFmpegLibrary& av) {
    static std::once_flag once;
    std::call_once(once, [&av] { av.av_log_set_level(AV_LOG_QUIET); });  // failures are reported by us
}

}  // namespace

// Owns every FFmpeg object of one decoder; input must keep its address because the I/O context is
// given a pointer to it, and State lives on the heap behind VideoDecoder's unique_ptr.
struct VideoDecoder::State {
    explicit State(const FFmpegLibrary& library) : av(library) {}

    const FFmpegLibrary& av;
    MemoryInput input;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* current = nullptr;  // the frame shown at the last asked time
    AVFrame* ahead = nullptr;    // decoded, but it starts after the last asked time
    bool hasCurrent = false;
    bool hasAhead = false;
    // draining: the end-of-stream signal reached the decoder; ended: no more frames until the next
    // seek; packetWaiting: packet still holds one the decoder refused.
    bool draining = false;
    bool ended = false;
    bool packetWaiting = false;
    std::mutex mutex;

    // The frees accept null objects, so a State left half-built by a failed open is torn down the
    // same way; the buffer is freed through io->buffer because FFmpeg may have replaced it.
    ~State() {
        av.sws_freeContext(scaler);
        av.av_frame_free(&current);
        av.av_frame_free(&ahead);
        av.av_packet_free(&packet);
        av.avcodec_free_context(&codec);
        av.avformat_close_input(&format);
        if (io) av.av_freep(&io->buffer);
        av.avio_context_free(&io);
    }

    // Stream timestamps to seconds from the stream's start; e.g. start_time 0, time_base 1/90000
    // and timestamp 45000 give 0.5, and a missing timestamp counts as 0.
    double seconds(std::int64_t timestamp) const {
        if (timestamp == AV_NOPTS_VALUE) return 0;
        std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        return static_cast<double>(timestamp - start) * av_q2d(stream->time_base);
    }
    double frameTime(const AVFrame* frame) const { return seconds(frame->best_effort_timestamp); }

    // Opens the container through MemoryInput instead of a file name; when avformat_open_input
    // fails it frees the format context and nulls format, which the destructor then skips.
    bool openInput(std::string& error) {
        auto* buffer = static_cast<std::uint8_t*>(av.av_malloc(kIoBufferSize));
        io = avio_context_alloc(buffer, kIoBufferSize);
        format = av.avformat_alloc_context();
        if (!io || !format) {
            error = "out of memory";
            return false;
        }
        // With CUSTOM_IO, closing the input leaves the I/O context alone, so the destructor frees
        // it.
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        int code = av.avformat_open_input(&format, nullptr, nullptr, nullptr);
        if (code < 0) {
            error = "not a video file (" + errorText(av, code) + ")";
            return false;
        }
        code = av.avformat_find_stream_info(format, nullptr);
        if (code < 0) {
            error = "unreadable video file (" + errorText(av, code) + ")";
            return false;
        }
        return true;
    }

    // When the context cannot be made the buffer is freed here, since nothing else owns it yet;
    // the context is read-only (write flag 0) and seeks through MemoryInput::seek.
    AVIOContext* avio_context_alloc(std::uint8_t* buffer, int size) {
        if (!buffer) return nullptr;
        AVIOContext* context =
            av.avio_alloc_context(buffer, size, 0, &input, &MemoryInput::read, nullptr, &MemoryInput::seek);
        if (!context) av.av_free(buffer);
        return context;
    }

    // Picks FFmpeg's best video stream and its decoder, checks the picture size against kMaxSide,
    // and allocates the one packet and two frames that decoding reuses.
    bool openCodec(std::string& error) {
        const AVCodec* decoder = nullptr;
        int index = av.av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (index < 0 || !decoder) {
            error = "no video stream that can be decoded";
            return false;
        }
        stream = format->streams[index];
        codec = av.avcodec_alloc_context3(decoder);
        if (!codec || av.avcodec_parameters_to_context(codec, stream->codecpar) < 0) {
            error = "cannot set up the decoder";
            return false;
        }
        codec->thread_count = 1;
        int code = av.avcodec_open2(codec, decoder, nullptr);
        if (code < 0) {
            error = "cannot open the decoder (" + errorText(av, code) + ")";
            return false;
        }
        if (codec->width <= 0 || codec->height <= 0 || codec->width > kMaxSide || codec->height > kMaxSide) {
            error = "the video has no usable picture size";
            return false;
        }
        packet = av.av_packet_alloc();
        current = av.av_frame_alloc();
        ahead = av.av_frame_alloc();
        if (!packet || !current || !ahead) {
            error = "out of memory";
            return false;
        }
        return true;
    }

    // Feeds packets until the decoder gives a frame into `ahead`; false at the end or on an error.
    bool decodeAhead() {
        // The decoder is asked for a frame first: EAGAIN means it needs input, while any other
        // code, or EAGAIN after draining, ends decoding until the next seek.
        while (true) {
            int code = av.avcodec_receive_frame(codec, ahead);
            if (code == 0) return hasAhead = true;
            if (code != AVERROR(EAGAIN) || draining) {
                ended = true;
                return false;
            }
            if (!sendNextPacket()) return false;
        }
    }

    // A packet the decoder refused while full is kept and offered again once a frame was taken.
    bool sendNextPacket() {
        if (!packetWaiting && !readPacket()) {
            // The end of the file: the decoder gives out what it holds (once it has room).
            draining = av.avcodec_send_packet(codec, nullptr) != AVERROR(EAGAIN);
            return true;
        }
        int code = av.avcodec_send_packet(codec, packet);
        // On EAGAIN the packet is not unreferenced, so the same data goes in on the next call.
        packetWaiting = code == AVERROR(EAGAIN);
        if (packetWaiting) return true;
        av.av_packet_unref(packet);
        if (code < 0) {
            ended = true;  // a broken packet ends what can be shown
            return false;
        }
        return true;
    }

    // Skips and unreferences packets of other streams; false at the end of the file or on a read
    // error.
    bool readPacket() {
        while (av.av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream->index) return true;
            av.av_packet_unref(packet);
        }
        return false;
    }

    // Moves the ahead frame's data into current without copying and leaves ahead empty for the
    // next decode.
    void takeAhead() {
        av.av_frame_unref(current);
        av.av_frame_move_ref(current, ahead);
        hasCurrent = true;
        hasAhead = false;
    }

    // Turns seconds back into a stream timestamp, e.g. 2 s at time base 1/90000 with start 0 gives
    // 180000, and seeks backward to the key frame at or before it; the flush and the cleared
    // frames and flags drop everything from the old position.
    void seekBefore(double time) {
        std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        auto target = static_cast<std::int64_t>(time / av_q2d(stream->time_base)) + start;
        av.av_seek_frame(format, stream->index, target, AVSEEK_FLAG_BACKWARD);
        av.avcodec_flush_buffers(codec);
        av.av_frame_unref(current);
        av.av_frame_unref(ahead);
        av.av_packet_unref(packet);
        hasCurrent = hasAhead = draining = ended = packetWaiting = false;
    }

    // Leaves in `current` the frame shown at `time`.
    bool moveTo(double time) {
        // Seeks only when nothing is held or the time is before the current frame; otherwise
        // decoding goes on forward. E.g. frames at 0, 0.04 and 0.08 and a time of 0.05: 0 becomes
        // current, 0.04 replaces it, and 0.08 stays in ahead; a later call for 0.09 takes 0.08
        // without seeking.
        if (!hasCurrent || time < frameTime(current)) seekBefore(time);
        while (true) {
            if (!hasAhead && !decodeAhead()) break;
            // The first frame decoded always becomes current even when it starts after the time,
            // so earlier times show it; at the end of the stream the last frame stays current.
            if (hasCurrent && frameTime(ahead) > time) break;
            takeAhead();
        }
        return hasCurrent;
    }

    // Converts current to RGBA in one packed plane of width*4 bytes a row, e.g. 640x360 gives
    // 921600 bytes; a size outside 1..kMaxSide, no scaler or a failed scale gives a null image.
    // The cached context is reused while source and target stay the same.
    Image scaled(int pixelWidth, int pixelHeight, double scale) {
        if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > kMaxSide || pixelHeight > kMaxSide) return {};
        scaler = av.sws_getCachedContext(scaler, current->width, current->height,
                                      static_cast<AVPixelFormat>(current->format), pixelWidth, pixelHeight,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return {};
        Bytes rgba(static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight) * 4);
        std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
        int strides[4] = {pixelWidth * 4, 0, 0, 0};
        if (av.sws_scale(scaler, current->data, current->linesize, 0, current->height, planes, strides) <= 0) return {};
        return Image::fromRgba(std::move(rgba), pixelWidth, pixelHeight, scale);
    }
};

// The library is loaded first, and its failure comes back through error; the bytes then move into
// State, where the input reads them.
std::unique_ptr<VideoDecoder> VideoDecoder::open(Bytes data, std::string& error) {
    const FFmpegLibrary* av = FFmpegLibrary::shared(error);
    if (!av) return nullptr;
    quietLibraryLog(*av);
    auto state = std::make_unique<State>(*av);
    state->input.data = std::move(data);
    if (state->input.data.empty()) {
        error = "the video file is empty";
        return nullptr;
    }
    // openCodec needs the format context that openInput fills in; a failure in either drops State
    // and with it every object made so far.
    if (!state->openInput(error) || !state->openCodec(error)) return nullptr;
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(state)));
}

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : _state(std::move(state)) {}

VideoDecoder::~VideoDecoder() = default;

int VideoDecoder::width() const { return _state->codec->width; }

int VideoDecoder::height() const { return _state->codec->height; }

// Prefers the stream's duration in its time base (e.g. 900000 at 1/90000 is 10 s), then the
// container's in AV_TIME_BASE units, else 0.
double VideoDecoder::duration() const {
    const AVStream* stream = _state->stream;
    if (stream->duration > 0) return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    if (_state->format->duration > 0) return static_cast<double>(_state->format->duration) / AV_TIME_BASE;
    return 0;
}

// Average rate first, then the stream's base rate; e.g. 30000/1001 gives about 29.97.
double VideoDecoder::frameRate() const {
    AVRational rate = _state->stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = _state->stream->r_frame_rate;
    double value = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    return std::isfinite(value) && value > 0 ? value : 25;
}

// A negative nb_frames is clamped to 0.
long VideoDecoder::frameCount() const { return static_cast<long>(std::max<std::int64_t>(0, _state->stream->nb_frames)); }

Image VideoDecoder::frameAt(double seconds, int pixelWidth, int pixelHeight, double scale) {
    std::lock_guard lock(_state->mutex);
    // Times that are not finite count as 0, and negative ones are clamped to 0 before moving.
    if (!std::isfinite(seconds)) seconds = 0;
    if (!_state->moveTo(std::max(0.0, seconds))) return {};
    return _state->scaled(pixelWidth, pixelHeight, scale);
}

bool VideoDecoder::decodeNextFrame() {
    std::lock_guard lock(_state->mutex);
    // A frame already held in ahead is taken before anything new is decoded.
    if (!_state->hasAhead && !_state->decodeAhead()) return false;
    _state->takeAhead();
    return true;
}

double VideoDecoder::currentFrameTime() const {
    // 0 while no frame is held, as after a seek that decoded nothing.
    return _state->hasCurrent ? _state->frameTime(_state->current) : 0;
}

}  // namespace kit
