#pragma once
// kit::SdlLibrary: the functions of SDL2 that the desktop window calls. SDL2 is loaded by its
// soname when a window is made, not linked: it pulls in the display, sound and input libraries
// of the desktop (about forty), which a launch pays for before its first screen and a headless
// run never uses. Call them as members: `sdl.SDL_PollEvent(&event)`.

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "kit/foundation/SharedLibrary.h"

#define KIT_SDL_FUNCTIONS(X)                                                                            \
    X(SDL_GetError) X(SDL_SetHint) X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_CreateWindow)        \
    X(SDL_DestroyWindow) X(SDL_CreateRenderer) X(SDL_DestroyRenderer) X(SDL_CreateTexture)              \
    X(SDL_DestroyTexture) X(SDL_UpdateTexture) X(SDL_RenderClear) X(SDL_RenderCopy) X(SDL_RenderPresent) \
    X(SDL_StartTextInput) X(SDL_StopTextInput) X(SDL_SetTextInputRect) X(SDL_PollEvent)                 \
    X(SDL_WaitEventTimeout) X(SDL_PushEvent) X(SDL_GetTicks)

namespace kit {

class SdlLibrary {
public:
    // The loaded functions, or null with the reason when SDL2 or one of its functions is missing.
    static const SdlLibrary* shared(std::string& error) { return loadOnce<SdlLibrary>(error); }

#define KIT_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    KIT_SDL_FUNCTIONS(KIT_SDL_MEMBER)
#undef KIT_SDL_MEMBER

private:
    friend const SdlLibrary* loadOnce<SdlLibrary>(std::string& error);
    SdlLibrary() = default;
    bool load(std::string& error);

    std::unique_ptr<SharedLibrary> _library;
};

}  // namespace kit
