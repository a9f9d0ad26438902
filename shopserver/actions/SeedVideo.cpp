/*
 * Makes short MP4 clips in memory with FFmpeg, for names of letters, digits and hyphens. Each name
 * hashes to a colour. paintFrame draws kFramesPerSecond × kSeconds frames of a moving square and a
 * growing bar. Encoding sends them through an MPEG-4 encoder into an MP4 muxer whose custom I/O
 * writes into MemoryOutput. bytes caches each finished clip by name behind a static mutex, so a
 * name is encoded once per process. Any FFmpeg failure, including the library not loading, answers
 * nullopt and is not cached.
 */
#include "shopserver/actions/SeedVideo.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "kit/foundation/FFmpegLibrary.h"

namespace shop {

namespace {

constexpr int kIoBufferSize = 32 * 1024;

// Where the muxer writes: a growing text it may seek in (MP4 writes its index at the end and
// then goes back to fill in sizes).
struct MemoryOutput {
    std::string bytes;
    std::int64_t position = 0;

    static int write(void* opaque, std::uint8_t* data, int size) {
        auto* out = static_cast<MemoryOutput*>(opaque);
        // Writing past the end grows the text, and writing after a seek back overwrites in place:
        // position 100 and size 8 on a 200-byte text fill bytes 100–107 with no resize.
        auto end = static_cast<std::size_t>(out->position) + static_cast<std::size_t>(size);
        if (out->bytes.size() < end) out->bytes.resize(end);
        std::memcpy(out->bytes.data() + out->position, data, static_cast<std::size_t>(size));
        out->position += size;
        return size;
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* out = static_cast<MemoryOutput*>(opaque);
        auto size = static_cast<std::int64_t>(out->bytes.size());
        // AVSEEK_SIZE asks for the total size without moving.
        if (whence & AVSEEK_SIZE) return size;
        // AVSEEK_FORCE is masked off. Any whence other than SEEK_CUR or SEEK_END counts from the
        // start.
        std::int64_t base = (whence & ~AVSEEK_FORCE) == SEEK_CUR ? out->position
                            : (whence & ~AVSEEK_FORCE) == SEEK_END ? size
                                                                    : 0;
        // A negative target is refused with -1. A target past the end is allowed, and the next
        // write's resize fills the gap with zero bytes.
        if (base + offset < 0) return -1;
        out->position = base + offset;
        return out->position;
    }
};

unsigned hueOf(std::string_view name) {
    // 32-bit FNV-1a over the name's bytes, so the same name always gives the same hue.
    unsigned hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// A diagonal gradient with a bright square crossing the picture and a bar growing along the
// bottom, so that every frame differs from the one before.
void paintFrame(AVFrame* frame, int index, unsigned hue) {
    int frames = SeedVideo::kFramesPerSecond * SeedVideo::kSeconds;
    int box = SeedVideo::kHeight / 3;
    // The square moves from x 0 on the first frame to the right edge on the last. For instance,
    // with kWidth 320, a box of 80 and 50 frames, frame 49 puts it at x 240.
    int boxX = (SeedVideo::kWidth - box) * index / (frames - 1);
    int boxY = (SeedVideo::kHeight - box) / 2;
    // Using index + 1 makes the bar one step wide on the first frame and full width on the last.
    int bar = SeedVideo::kWidth * (index + 1) / frames;
    for (int y = 0; y < SeedVideo::kHeight; ++y) {
        std::uint8_t* row = frame->data[0] + y * frame->linesize[0];
        for (int x = 0; x < SeedVideo::kWidth; ++x) {
            // The background luma runs from 60 at the top-left to just under 140 at the
            // bottom-right; the square and the bar use 235.
            int luma = 60 + (x + y) * 80 / (SeedVideo::kWidth + SeedVideo::kHeight);
            bool inBox = x >= boxX && x < boxX + box && y >= boxY && y < boxY + box;
            bool inBar = y >= SeedVideo::kHeight - 8 && x < bar;
            row[x] = static_cast<std::uint8_t>(inBox || inBar ? 235 : luma);
        }
    }
    // In YUV420P the U and V planes are half size each way. Each is one flat value: the hue's low
    // seven bits for U and bits 8–14 for V, each shifted into 64..191.
    for (int y = 0; y < SeedVideo::kHeight / 2; ++y) {
        std::memset(frame->data[1] + y * frame->linesize[1], static_cast<int>(64 + hue % 128), SeedVideo::kWidth / 2);
        std::memset(frame->data[2] + y * frame->linesize[2], static_cast<int>(64 + (hue >> 8) % 128),
                    SeedVideo::kWidth / 2);
    }
}

// Owns what one encoding needs and frees it whatever way the encoding ends.
struct Encoding {
    explicit Encoding(const kit::FFmpegLibrary& library) : av(library) {}

    const kit::FFmpegLibrary& av;
    MemoryOutput output;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    // Each av_*_free takes a pointer to the pointer and accepts null, so a setUp that stopped
    // partway is torn down the same way. The I/O buffer is freed through pb->buffer, the one the
    // context holds at the end.
    ~Encoding() {
        av.av_packet_free(&packet);
        av.av_frame_free(&frame);
        av.avcodec_free_context(&codec);
        if (format) {
            if (format->pb) av.av_freep(&format->pb->buffer);
            av.avio_context_free(&format->pb);
            av.avformat_free_context(format);
        }
    }

    bool setUp() {
        // The container is chosen by the name "mp4". Output goes through the custom AVIOContext
        // below, so no file name is given.
        if (av.avformat_alloc_output_context2(&format, nullptr, "mp4", nullptr) < 0 || !format) return false;
        const AVCodec* encoder = av.avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!encoder) return false;
        stream = av.avformat_new_stream(format, nullptr);
        codec = av.avcodec_alloc_context3(encoder);
        if (!stream || !codec) return false;
        codec->width = SeedVideo::kWidth;
        codec->height = SeedVideo::kHeight;
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->time_base = AVRational{1, SeedVideo::kFramesPerSecond};
        codec->framerate = AVRational{SeedVideo::kFramesPerSecond, 1};
        codec->gop_size = SeedVideo::kFramesPerSecond;
        codec->bit_rate = 150000;
        codec->thread_count = 1;
        // Muxers that want codec headers as stream extradata get them only if this flag is set
        // before avcodec_open2.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (av.avcodec_open2(codec, encoder, nullptr) < 0) return false;
        // Copied after opening, so the stream's parameters include what avcodec_open2 filled in.
        if (av.avcodec_parameters_from_context(stream->codecpar, codec) < 0) return false;
        stream->time_base = codec->time_base;
        auto* buffer = static_cast<std::uint8_t*>(av.av_malloc(kIoBufferSize));
        if (!buffer) return false;
        // The context is writable, has both callbacks and takes &output as opaque. The muxer's
        // seek lets the MP4 index and sizes be patched after the frames.
        format->pb = av.avio_alloc_context(buffer, kIoBufferSize, 1, &output, nullptr, &MemoryOutput::write,
                                           &MemoryOutput::seek);
        // When no context is made, the buffer is still owned here. Once one is made, the
        // destructor frees it through pb.
        if (!format->pb) {
            av.av_free(buffer);
            return false;
        }
        // Marks pb as caller-owned, so avformat_free_context leaves it to the destructor.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        frame = av.av_frame_alloc();
        packet = av.av_packet_alloc();
        if (!frame || !packet) return false;
        frame->format = codec->pix_fmt;
        frame->width = codec->width;
        frame->height = codec->height;
        // Alignment 0 lets FFmpeg choose, so linesize may exceed the width; paintFrame steps rows
        // by linesize for that reason.
        return av.av_frame_get_buffer(frame, 0) >= 0;
    }

    // Sends one frame, or null to flush, then writes every packet the encoder has ready. EAGAIN
    // (more input needed) and EOF (fully flushed) both end a successful call.
    bool send(AVFrame* input) {
        if (av.avcodec_send_frame(codec, input) < 0) return false;
        while (true) {
            int code = av.avcodec_receive_packet(codec, packet);
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
            if (code < 0) return false;
            if (packet->duration == 0) packet->duration = 1;  // one frame each: the last one counts too
            // Rescales from the codec's 1/fps to the stream's time base, which
            // avformat_write_header may have changed from the value set in setUp.
            av.av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av.av_interleaved_write_frame(format, packet) < 0) return false;
        }
    }

    bool run(std::string_view name) {
        if (!setUp() || av.avformat_write_header(format, nullptr) < 0) return false;
        unsigned hue = hueOf(name);
        for (int index = 0; index < SeedVideo::kFramesPerSecond * SeedVideo::kSeconds; ++index) {
            // The encoder may still reference the previous frame's buffer; making it writable
            // first keeps that frame intact while this one is painted.
            if (av.av_frame_make_writable(frame) < 0) return false;
            paintFrame(frame, index, hue);
            frame->pts = index;
            if (!send(frame)) return false;
        }
        // A null frame drains the encoder's last packets, and then the trailer writes the MP4
        // index through the seeking output.
        if (!send(nullptr) || av.av_write_trailer(format) < 0) return false;
        // Pushes whatever remains in the I/O buffer into MemoryOutput before the bytes are taken.
        av.avio_flush(format->pb);
        return true;
    }
};

}  // namespace

bool SeedVideo::isValidName(std::string_view name) {
    // At most 40 ASCII letters, digits or '-', which also limits the keys the cache can hold.
    if (name.empty() || name.size() > 40) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

std::optional<std::string> SeedVideo::bytes(std::string_view name) {
    if (!isValidName(name)) return std::nullopt;
    // The lock is held across encoding, so calls for any names run one encoding at a time and a
    // name is never encoded twice.
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> made;
    std::lock_guard lock(mutex);
    auto found = made.find(name);
    if (found != made.end()) return found->second;
    std::optional<std::string> video = encode(name);
    // Failures are not stored, so a later call for the same name tries again.
    if (video) made.emplace(std::string(name), *video);
    return video;
}

std::optional<std::string> SeedVideo::encode(std::string_view name) {
    std::string error;
    const kit::FFmpegLibrary* av = kit::FFmpegLibrary::shared(error);
    if (!av) return std::nullopt;
    Encoding encoding(*av);
    if (!encoding.run(name)) return std::nullopt;
    // The bytes are moved out before the Encoding's destructor frees the FFmpeg state; the
    // destructor never touches output.bytes.
    return std::move(encoding.output.bytes);
}

}  // namespace shop
