#pragma once
// kit::PaintContext: what a painter draws with: the cairo context (user space in points, origin
// at the top left of the view being painted) and the shapes, pictures and texts views are made of.
// Texts go through the kit's TextLayout, the same layout that measured them.

#include <memory>

#include "kit/ui/AttributedString.h"
#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Image.h"
#include "kit/ui/TextLayout.h"

typedef struct _cairo cairo_t;

namespace kit {

class ImageSurfaceCache;
class TextLayoutCache;

class PaintContext {
public:
    PaintContext(cairo_t* cairo, double scale, ImageSurfaceCache& images, TextLayoutCache& texts);

    cairo_t* cairo() const { return _cairo; }
    double scale() const { return _scale; }

    // Keeps and restores the cairo state around the work.
    template <class Work>
    void saved(const Work& work) {
        save();
        work();
        restore();
    }
    void save();
    void restore();
    void translate(double dx, double dy);

    void setColor(const Color& color);
    // Adds the path of a rect with rounded corners (the radius is clamped to half the shorter side).
    void addRoundedRect(const Rect& rect, double radius);
    void fillRect(const Rect& rect, const Color& color, double radius = 0);
    // A border of the width inside the rect.
    void strokeRect(const Rect& rect, const Color& color, double width, double radius = 0);
    void fillOval(const Rect& rect, const Color& color);
    void strokeOval(const Rect& rect, const Color& color, double width);
    void strokeLine(Point from, Point to, const Color& color, double width);
    void clip(const Rect& rect, double radius = 0);
    // The visible part of the user space (the clip's extents).
    Rect clipBounds() const;

    // The picture scaled into the rect; a stretchable picture keeps its caps and stretches its middle.
    void drawImage(const Image& image, const Rect& rect, double alpha = 1);
    // The picture's shape filled with the colour (template images: tab icons, tinted glyphs).
    void drawImageTinted(const Image& image, const Rect& rect, const Color& color);

    // Lays the text into the box and draws it with its top left at origin; runs without a colour
    // of their own take color. Only lines inside clipTo (when not empty) show. Returns the size.
    Size drawText(const AttributedString& text, const TextBox& box, Point origin, const Color& color,
                  const Rect& clipTo = {});
    // A plain one-line text centred in the rect.
    void drawCenteredText(const std::string& text, const Font& font, const Rect& rect, const Color& color);
    Size measure(const AttributedString& text, const TextBox& box);
    // The laid-out text as drawText draws it (shared with the cache).
    std::shared_ptr<const TextLayout> layout(const AttributedString& text, const TextBox& box);

    // A painter that shows something moving (a spinner) asks to be drawn again soon.
    void requestAnimationFrame() { _wantsAnimationFrame = true; }
    bool wantsAnimationFrame() const { return _wantsAnimationFrame; }

private:
    void drawImagePart(const Image& image, const Rect& source, const Rect& target, double alpha);
    void drawStretched(const Image& image, const Rect& rect, double alpha);

    cairo_t* _cairo;
    double _scale;
    ImageSurfaceCache& _images;
    TextLayoutCache& _texts;
    bool _wantsAnimationFrame = false;
};

}  // namespace kit
