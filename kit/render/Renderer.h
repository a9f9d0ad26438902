#pragma once
// kit::Renderer: draws a view tree (normally a window) with cairo and pango at the screen's scale:
// each view's background (rounded by its corner radius), its content by the painter of its class
// (PainterRegistry), its subviews offset by its bounds origin (a scroll view's content offset) and
// clipped when it masks to its bounds, then its border; a view with alpha below one is drawn as a
// group and faded as a whole. The window's overlay layer is its last subview, so alerts, sheets
// and the HUD come out above everything. Main thread only.

#include <memory>
#include <string>

#include "kit/render/Canvas.h"
#include "kit/render/ImageSurfaceCache.h"
#include "kit/render/PaintContext.h"
#include "kit/render/PainterRegistry.h"
#include "kit/render/TextLayoutCache.h"
#include "kit/ui/View.h"

namespace kit {

class Renderer {
public:
    // scale 0: the main screen's (the device's) scale.
    explicit Renderer(double scale = 0);

    double scale() const { return _scale; }
    PainterRegistry& painters() { return _painters; }

    // What shows where no view draws (the phone's black is hard to read in pictures): white.
    Color backdrop() const { return _backdrop; }
    void setBackdrop(const Color& color) { _backdrop = color; }
    // Whether the on-screen keyboard is drawn while it is up (a window's tree only).
    bool drawsKeyboard() const { return _drawsKeyboard; }
    void setDrawsKeyboard(bool draws) { _drawsKeyboard = draws; }

    // Whether a window with a root screen gets the phone's status bar over its top 20 points.
    bool drawsStatusBar() const { return _drawsStatusBar; }
    void setDrawsStatusBar(bool draws) { _drawsStatusBar = draws; }

    // Lays the tree out and draws it onto a new canvas the size of the root's bounds.
    Canvas render(View& root);
    // The same onto a canvas of the caller's (cleared first); the root is drawn at the origin.
    void renderInto(Canvas& canvas, View& root);
    // Renders and writes a PNG; false with a reason in error when it cannot be written.
    bool writePng(View& root, const std::string& path, std::string* error = nullptr);

    // Draws one view and its subtree at the context's origin (its frame's origin is not applied).
    void drawTree(PaintContext& context, const View& root);
    PaintContext contextFor(Canvas& canvas);
    // Whether the last picture showed something moving (a spinner) that wants another soon.
    bool lastFrameAnimates() const { return _lastFrameAnimates; }

private:
    void drawView(PaintContext& context, const View& view);
    void drawBody(PaintContext& context, const View& view);
    void drawSubviews(PaintContext& context, const View& view);
    void drawShadow(PaintContext& context, const View& view);
    static bool applyTransform(PaintContext& context, const View& view);
    static bool isCulled(const View& view, const Rect& visible);

    double _scale;
    Color _backdrop = Color::whiteColor();
    bool _drawsKeyboard = true;
    bool _drawsStatusBar = true;
    bool _lastFrameAnimates = false;
    PainterRegistry _painters;
    ImageSurfaceCache _images;
    TextLayoutCache _texts;
};

}  // namespace kit
