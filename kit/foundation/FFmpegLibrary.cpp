/*
 * Opens FFmpeg's four libraries by soname and fills each function member from the library named
 * beside it in KIT_FFMPEG_FUNCTIONS. load opens the libraries in enum order, then looks up every
 * function. The first library or symbol that fails stops the load, leaves that library's error
 * text in error and returns false.
 */
#include "kit/foundation/FFmpegLibrary.h"

namespace kit {

// The sonames of the major versions the headers describe.
std::string FFmpegLibrary::sonameOf(Library library) {
    switch (library) {
        case Util: return "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR);
        case Codec: return "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR);
        case Format: return "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR);
        case Scale: return "libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR);
        default: return "";
    }
}

bool FFmpegLibrary::load(std::string& error) {
    for (int library = Util; library < LibraryCount; ++library) {
        _libraries[library] = std::make_unique<SharedLibrary>(sonameOf(static_cast<Library>(library)));
        if (!_libraries[library]->isOpen()) {
            error = _libraries[library]->error();
            return false;
        }
    }
// Each entry looks up the symbol by its own name and stores it in the member of the same name.
#define KIT_FFMPEG_FIND(library, name)          \
    if (!_libraries[library]->find(#name, name)) { \
        error = _libraries[library]->error();      \
        return false;                              \
    }
    KIT_FFMPEG_FUNCTIONS(KIT_FFMPEG_FIND)
#undef KIT_FFMPEG_FIND
    return true;
}

}  // namespace kit
