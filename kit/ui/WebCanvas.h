#pragma once
// kit::WebCanvas: what a web document draws itself onto. The web view's document lays itself
// out with the kit's fonts and text measurement; the renderer gives it a canvas over the same
// cairo and pango drawing the other views use, so what is measured is what is drawn.

#include <string>

#include "kit/ui/Color.h"
#include "kit/ui/Font.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Image.h"

namespace kit {

class WebCanvas {
public:
    virtual ~WebCanvas() = default;

    virtual void fillRect(const Rect& rect, const Color& color, double radius) = 0;
    virtual void fillOval(const Rect& rect, const Color& color) = 0;
    virtual void drawImage(const Image& image, const Rect& rect) = 0;
    // One run of text on one line, its top left at origin.
    virtual void drawText(const std::string& text, const Font& font, const Color& color, Point origin) = 0;
    virtual void strokeLine(Point from, Point to, const Color& color, double width) = 0;
    // Clips what follows to the rect until the matching popClip.
    virtual void pushClip(const Rect& rect, double radius) = 0;
    virtual void popClip() = 0;
};

}  // namespace kit
