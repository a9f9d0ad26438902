#pragma once
// kit::WindowHost: the application in a desktop window (SDL2), phone-sized. The mouse is the
// finger: press, drag and release go through the window's touch delivery; the wheel scrolls the
// scroll view under the pointer. Typed text (composed by an input method for Chinese, the
// composition shown under the field until it is committed) goes to the first responder;
// Backspace deletes, Return presses return, Escape goes back, F5 shakes the phone and F12 saves
// a picture of the screen. The screen is drawn again after each run-loop turn that ran something
// and after every input; the window is told of each frame put on the display (what waits for its
// content to be seen, the start image's seconds among it, counts from there).
// SDL2 is loaded when the host is made (see SdlLibrary).

#include <memory>
#include <string>

#include "kit/ui/Geometry.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace kit {

class Canvas;
class Renderer;
class SdlLibrary;
class Window;

class WindowHost {
public:
    struct Options {
        std::string title = "Kelvora";
        std::string shotsFolder = ".";  // where F12 writes its pictures
        double zoom = 1;                // desktop pixels per point
    };

    WindowHost(std::shared_ptr<Window> window, Renderer& renderer, Options options);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Whether a desktop display is there to open a window on (DISPLAY or WAYLAND_DISPLAY is set).
    static bool displayAvailable();

    // Opens the desktop window; false with the reason when it cannot (SDL2 missing among them).
    bool open(std::string* error = nullptr);
    // Handles input and runs the application until the desktop window is closed.
    void run();
    // One round: the pending input, the run loop's due work, a redraw when something changed.
    // False once the desktop window was closed.
    bool pump();
    void handle(const SDL_Event& event);

    bool needsRedraw() const { return _dirty; }
    const std::string& composition() const { return _composition; }
    const std::string& lastShot() const { return _lastShot; }
    int framesDrawn() const { return _frames; }

private:
    void present();
    void drawComposition(Canvas& canvas);
    void updateTextInputRect();
    void handleKey(int key);
    void saveShot();
    Point toPoints(int x, int y) const;

    std::shared_ptr<Window> _window;
    Renderer& _renderer;
    Options _options;
    const SdlLibrary* _sdl = nullptr;  // null when SDL2 could not be loaded
    std::string _sdlMissing;           // why
    SDL_Window* _sdlWindow = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    SDL_Texture* _texture = nullptr;
    std::unique_ptr<Canvas> _canvas;
    int _turnObserver = 0;
    bool _dirty = true;
    bool _quit = false;
    bool _pressing = false;
    bool _videoStarted = false;
    Point _pointer;
    std::string _composition;
    std::string _lastShot;
    int _frames = 0;
    unsigned _lastPresent = 0;  // SDL ticks
};

}  // namespace kit
