#pragma once
// kit::FFmpegLibrary: the functions of FFmpeg's libraries (libavutil, libavcodec, libavformat,
// libswscale) that the video decoder and the local shop server's video maker call. The libraries
// are loaded on first use by their sonames, not linked: they pull in about ninety more libraries
// (every codec's), which a launch that shows no video should not map. Call them as members:
// `av.avcodec_open2(...)`.

#include <memory>
#include <string>

#include "kit/foundation/SharedLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

// Each function with the library that has it.
#define KIT_FFMPEG_FUNCTIONS(X)                                                                          \
    X(Util, av_malloc) X(Util, av_free) X(Util, av_freep) X(Util, av_strerror) X(Util, av_log_set_level) \
    X(Util, av_frame_alloc) X(Util, av_frame_free) X(Util, av_frame_unref) X(Util, av_frame_move_ref)    \
    X(Util, av_frame_make_writable) X(Util, av_frame_get_buffer)                                        \
    X(Codec, avcodec_alloc_context3) X(Codec, avcodec_free_context) X(Codec, avcodec_open2)             \
    X(Codec, avcodec_parameters_to_context) X(Codec, avcodec_parameters_from_context)                   \
    X(Codec, avcodec_send_packet) X(Codec, avcodec_receive_frame) X(Codec, avcodec_send_frame)          \
    X(Codec, avcodec_receive_packet) X(Codec, avcodec_flush_buffers) X(Codec, avcodec_find_encoder)     \
    X(Codec, av_packet_alloc) X(Codec, av_packet_free) X(Codec, av_packet_unref)                        \
    X(Codec, av_packet_rescale_ts)                                                                      \
    X(Format, avio_alloc_context) X(Format, avio_context_free) X(Format, avio_flush)                     \
    X(Format, avformat_alloc_context) X(Format, avformat_open_input) X(Format, avformat_find_stream_info) \
    X(Format, avformat_close_input) X(Format, avformat_free_context)                                    \
    X(Format, avformat_alloc_output_context2) X(Format, avformat_new_stream)                            \
    X(Format, avformat_write_header) X(Format, av_write_trailer) X(Format, av_interleaved_write_frame)  \
    X(Format, av_find_best_stream) X(Format, av_read_frame) X(Format, av_seek_frame)                    \
    X(Scale, sws_getCachedContext) X(Scale, sws_scale) X(Scale, sws_freeContext)

namespace kit {

class FFmpegLibrary {
public:
    // The loaded functions, or null with the reason when a library or a function is missing.
    static const FFmpegLibrary* shared(std::string& error) { return loadOnce<FFmpegLibrary>(error); }

#define KIT_FFMPEG_MEMBER(library, name) decltype(&::name) name = nullptr;
    KIT_FFMPEG_FUNCTIONS(KIT_FFMPEG_MEMBER)
#undef KIT_FFMPEG_MEMBER

private:
    enum Library { Util, Codec, Format, Scale, LibraryCount };
    static std::string sonameOf(Library library);

    friend const FFmpegLibrary* loadOnce<FFmpegLibrary>(std::string& error);
    FFmpegLibrary() = default;
    bool load(std::string& error);

    std::unique_ptr<SharedLibrary> _libraries[LibraryCount];
};

}  // namespace kit
