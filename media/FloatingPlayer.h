#pragma once
// FloatingPlayer: where the two video pages put their player. In the page it covers the header's
// picture, under the navigation bar; while a goods page opened from the page shows, it floats over
// the whole application at two thirds of the picture's size, at the right edge above the bottom.
// Moves take 0.3 s; a move keeps the picture where it was on screen before it starts. Class
// operations only.

#include <memory>

#include "kit/foundation/Value.h"
#include "kit/ui/Geometry.h"

namespace kit {
class View;
}  // namespace kit

namespace kelvora {

class PlayVideoDelegate;
class PlayVideoView;

class FloatingPlayer {
public:
    static constexpr double MoveDuration = 0.3;

    static kit::Rect pageRect();
    static kit::Rect floatingRect();
    // Starts the page's player over the header's picture, making it (with the page's video record
    // and the page as its delegate) at the first play.
    static void play(std::shared_ptr<PlayVideoView>& player, const kit::Value& configDic,
                     const std::shared_ptr<PlayVideoDelegate>& delegate, const std::shared_ptr<kit::View>& page);
    // Into the main window, moving to the floating place.
    static void floatOver(const std::shared_ptr<PlayVideoView>& player);
    // Back into the page, moving to its place there.
    static void dockIn(const std::shared_ptr<PlayVideoView>& player, const std::shared_ptr<kit::View>& page);
    // A stopped player goes back into the page at once (it shows nothing until the next play).
    static void putBack(const std::shared_ptr<PlayVideoView>& player, const std::shared_ptr<kit::View>& page);
};

}  // namespace kelvora
