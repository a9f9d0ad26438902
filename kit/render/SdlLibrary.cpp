#include "kit/render/SdlLibrary.h"

namespace kit {

bool SdlLibrary::load(std::string& error) {
    _library = std::make_unique<SharedLibrary>("libSDL2-2.0.so.0");
    if (!_library->isOpen()) {
        error = _library->error();
        return false;
    }
#define KIT_SDL_FIND(name)                 \
    if (!_library->find(#name, name)) {    \
        error = _library->error();         \
        return false;                      \
    }
    KIT_SDL_FUNCTIONS(KIT_SDL_FIND)
#undef KIT_SDL_FIND
    return true;
}

}  // namespace kit
