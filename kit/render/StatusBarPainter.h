#pragma once
// kit::StatusBarPainter: the phone's status bar over the top 20 points of a window (the time in
// the middle, the network at the left, the battery at the right), dark or light as the root
// screen prefers, and left out when the screen that shows hides it.

#include "kit/render/PaintContext.h"
#include "kit/ui/Window.h"

namespace kit {

class StatusBarPainter {
public:
    static void paint(PaintContext& context, const Window& window);
};

}  // namespace kit
