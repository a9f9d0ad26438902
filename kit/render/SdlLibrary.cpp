/*
 * Opens SDL2 by its soname and resolves each listed function into the member of the same name.
 */
#include "kit/render/SdlLibrary.h"

namespace kit {

bool SdlLibrary::load(std::string& error) {
// Expands to library.find("SDL_X", SDL_X) && ... && true, so lookup stops at the first function
// not found.
#define KIT_SDL_FIND(name) library.find(#name, name) &&
    return openAndFind(_library, "libSDL2-2.0.so.0", error,
                       [this](SharedLibrary& library) { return KIT_SDL_FUNCTIONS(KIT_SDL_FIND) true; });
#undef KIT_SDL_FIND
}

}  // namespace kit
