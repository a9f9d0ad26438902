#include "kit/render/WindowHost.h"

#include <cairo.h>

#include <cstdlib>
#include <ctime>

#include "kit/foundation/Log.h"
#include "kit/foundation/RunLoop.h"
#include "kit/render/Canvas.h"
#include "kit/render/Renderer.h"
#include "kit/render/ScreenActions.h"
#include "kit/render/SdlLibrary.h"
#include "kit/ui/Font.h"
#include "kit/ui/Touch.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/Window.h"

namespace kit {
namespace {

constexpr double kWheelPoints = 40;     // one notch of the wheel
constexpr Uint32 kIdleWaitMs = 10;      // between rounds when nothing happens
constexpr Uint32 kAnimationFrameMs = 33;
constexpr int kTurnsPerRound = 64;      // bounds the loop's work between redraws

}  // namespace

WindowHost::WindowHost(std::shared_ptr<Window> window, Renderer& renderer, Options options)
    : _window(std::move(window)), _renderer(renderer), _options(std::move(options)) {
    if (!(_options.zoom > 0)) _options.zoom = 1;
    _sdl = SdlLibrary::shared(_sdlMissing);
    _turnObserver = RunLoop::main().addTurnObserver([this] { _dirty = true; });
    _window->setShownByHost(true);
}

WindowHost::~WindowHost() {
    RunLoop::main().removeTurnObserver(_turnObserver);
    _window->setShownByHost(false);
    if (_texture) _sdl->SDL_DestroyTexture(_texture);
    if (_sdlRenderer) _sdl->SDL_DestroyRenderer(_sdlRenderer);
    if (_sdlWindow) _sdl->SDL_DestroyWindow(_sdlWindow);
    if (_videoStarted) {
        _sdl->SDL_StopTextInput();
        _sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool WindowHost::displayAvailable() {
    auto set = [](const char* name) { const char* value = std::getenv(name); return value && *value; };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

bool WindowHost::open(std::string* error) {
    if (!_sdl) {
        if (error) *error = "no SDL2 to open a window with (" + _sdlMissing + ")";
        return false;
    }
    auto failed = [&](const std::string& what) {
        if (error) *error = what + ": " + _sdl->SDL_GetError();
        return false;
    };
    _sdl->SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (_sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return failed("no display to open a window on");
    _videoStarted = true;
    Size points = _window->bounds().size;
    int width = static_cast<int>(points.width * _options.zoom), height = static_cast<int>(points.height * _options.zoom);
    _sdlWindow = _sdl->SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_SHOWN);
    if (!_sdlWindow) return failed("cannot open a window");
    _sdlRenderer = _sdl->SDL_CreateRenderer(_sdlWindow, -1, 0);
    if (!_sdlRenderer) _sdlRenderer = _sdl->SDL_CreateRenderer(_sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!_sdlRenderer) return failed("cannot draw in the window");
    _sdl->SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    _canvas = std::make_unique<Canvas>(points, _renderer.scale());
    _texture = _sdl->SDL_CreateTexture(_sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       _canvas->pixelWidth(), _canvas->pixelHeight());
    if (!_texture) return failed("cannot make the window's picture");
    _sdl->SDL_StartTextInput();
    _dirty = true;
    return true;
}

void WindowHost::run() {
    while (pump()) {
        _sdl->SDL_WaitEventTimeout(nullptr, _dirty ? 0 : kIdleWaitMs);
    }
}

bool WindowHost::pump() {
    if (!_sdl) return false;
    SDL_Event event;
    while (!_quit && _sdl->SDL_PollEvent(&event)) handle(event);
    if (_quit) return false;
    RunLoop& loop = RunLoop::main();
    for (int turn = 0; turn < kTurnsPerRound && loop.runOnce(); ++turn) {
    }
    // A spinner turns on even when nothing else happens.
    if (_renderer.lastFrameAnimates() && _sdl->SDL_GetTicks() - _lastPresent >= kAnimationFrameMs) _dirty = true;
    if (_dirty) present();
    return !_quit;
}

Point WindowHost::toPoints(int x, int y) const {
    return {x / _options.zoom, y / _options.zoom};
}

void WindowHost::handle(const SDL_Event& event) {
    auto& touches = _window->touchDispatcher();
    switch (event.type) {
        case SDL_QUIT: _quit = true; return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) _quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) return;
            _pointer = toPoints(event.button.x, event.button.y);
            _pressing = touches.touchBegan(_pointer) != nullptr;
            break;
        case SDL_MOUSEMOTION:
            _pointer = toPoints(event.motion.x, event.motion.y);
            if (!_pressing) return;
            touches.touchMoved(_pointer);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !_pressing) return;
            _pointer = toPoints(event.button.x, event.button.y);
            _pressing = false;
            touches.touchEnded(_pointer);
            updateTextInputRect();
            break;
        case SDL_MOUSEWHEEL: {
            double dy = -event.wheel.y * kWheelPoints, dx = event.wheel.x * kWheelPoints;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
            ScreenActions::scrollAt(*_window, _pointer, {dx, dy});
            break;
        }
        case SDL_TEXTEDITING: _composition = event.edit.text; break;
        case SDL_TEXTINPUT:
            _composition.clear();
            Touch::type(*_window, event.text.text);
            break;
        case SDL_KEYDOWN: handleKey(event.key.keysym.sym); break;
        default: return;
    }
    _dirty = true;
}

void WindowHost::handleKey(int key) {
    // While an input method composes, its keys are its own.
    if (!_composition.empty()) return;
    switch (key) {
        case SDLK_ESCAPE: ScreenActions::goBack(*_window); break;
        case SDLK_BACKSPACE: Touch::deleteBackward(*_window); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: Touch::pressReturn(*_window); break;
        case SDLK_F5: ScreenActions::shake(*_window); break;
        case SDLK_F12: saveShot(); break;
        default: return;
    }
    updateTextInputRect();
}

// The input method's candidate window opens by the field being edited.
void WindowHost::updateTextInputRect() {
    View* responder = _window->firstResponderPointer();
    if (!responder || !_videoStarted) return;
    Rect frame = responder->convertRectTo(responder->bounds(), nullptr);
    SDL_Rect rect{static_cast<int>(frame.x() * _options.zoom), static_cast<int>(frame.y() * _options.zoom),
                  static_cast<int>(frame.width() * _options.zoom), static_cast<int>(frame.height() * _options.zoom)};
    _sdl->SDL_SetTextInputRect(&rect);
}

void WindowHost::saveShot() {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string path = _options.shotsFolder + "/kelvora-" + stamp + ".png";
    std::string error;
    if (_renderer.writePng(*_window, path, &error)) {
        _lastShot = path;
        Log::print("saved a picture of the screen: ", path);
    } else {
        Log::print("cannot save a picture of the screen to ", path, ": ", error);
    }
}

void WindowHost::present() {
    _dirty = false;
    if (!_canvas) return;
    _renderer.renderInto(*_canvas, *_window);
    drawComposition(*_canvas);
    ++_frames;
    cairo_surface_flush(_canvas->surface());
    _sdl->SDL_UpdateTexture(_texture, nullptr, cairo_image_surface_get_data(_canvas->surface()),
                            cairo_image_surface_get_stride(_canvas->surface()));
    _sdl->SDL_RenderClear(_sdlRenderer);
    _sdl->SDL_RenderCopy(_sdlRenderer, _texture, nullptr, nullptr);
    _sdl->SDL_RenderPresent(_sdlRenderer);
    _lastPresent = _sdl->SDL_GetTicks();
    _window->frameShown();
}

// What the input method is composing, underlined in a box under the field being edited.
void WindowHost::drawComposition(Canvas& canvas) {
    View* responder = _window->firstResponderPointer();
    if (_composition.empty() || !responder) return;
    Rect field = responder->convertRectTo(responder->bounds(), nullptr);
    TextAttributes look;
    look.underline = true;
    AttributedString text(_composition, look);
    TextBox box;
    box.font = Font::systemFont(17);
    PaintContext context = _renderer.contextFor(canvas);
    Size size = context.measure(text, box);
    Rect panel{field.x(), field.maxY() + 2, size.width + 12, size.height + 8};
    context.fillRect(panel, Color::whiteColor(), 4);
    context.strokeRect(panel, Color::fromWhite(0.6), 1, 4);
    context.drawText(text, box, {panel.x() + 6, panel.y() + 4}, Color::blackColor());
}

}  // namespace kit
