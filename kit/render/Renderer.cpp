/*
 * Draws a view tree onto a canvas. renderInto fills the backdrop and walks the tree, then for a
 * window draws the status bar and, while it is shown, the keyboard on top. drawView moves to the
 * view's frame and applies its transform about its centre. drawBody then draws the shadow, clip,
 * background, content painter, subviews, overlay painter and border. All of this sits inside save
 * and restore, so no state leaks between siblings. Subviews wholly outside the clip are culled
 * when nothing of them could show, and whether any painter asked for another frame is kept in
 * _lastFrameAnimates.
 */
#include "kit/render/Renderer.h"

#include <cairo.h>

#include <cmath>

#include "kit/render/KeyboardPainter.h"
#include "kit/render/StandardPainters.h"
#include "kit/render/StatusBarPainter.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/KeyboardView.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

namespace kit {

Renderer::Renderer(double scale) : _scale(scale > 0 ? scale : Screen::main().scale()) {
    // A non-positive or NaN scale from the screen falls back to 2.
    if (!(_scale > 0)) _scale = 2;
    StandardPainters::registerAll(_painters);
}

PaintContext Renderer::contextFor(Canvas& canvas) {
    return PaintContext(canvas.context(), canvas.scale(), _images, _texts);
}

Canvas Renderer::render(View& root) {
    Canvas canvas(root.bounds().size, _scale);
    renderInto(canvas, root);
    return canvas;
}

void Renderer::renderInto(Canvas& canvas, View& root) {
    // Layout comes first, so every frame read below is current.
    root.layoutIfNeeded();
    canvas.clear();
    PaintContext context = contextFor(canvas);
    context.fillRect(Rect{{0, 0}, canvas.size()}, _backdrop);
    drawTree(context, root);
    auto window = dynamic_cast<const Window*>(&root);
    if (window && _drawsStatusBar) StatusBarPainter::paint(context, *window);
    if (window && _drawsKeyboard && Keyboard::isShownOn(*window)) KeyboardPainter::paint(context, *window->keyboardView());
    _lastFrameAnimates = context.wantsAnimationFrame();
}

bool Renderer::writePng(View& root, const std::string& path, std::string* error) {
    return render(root).writePng(path, error);
}

void Renderer::drawTree(PaintContext& context, const View& root) {
    // A view under 0.01 alpha is skipped together with its subtree, since nothing of it would
    // show.
    if (root.isHidden() || root.alpha() < 0.01) return;
    context.saved([&] { drawBody(context, root); });
}

void Renderer::drawView(PaintContext& context, const View& view) {
    if (view.isHidden() || view.alpha() < 0.01) return;
    context.save();
    context.translate(view.frame().x(), view.frame().y());
    if (applyTransform(context, view)) drawBody(context, view);
    context.restore();
}

// Draws the view in its own coordinates (its top left at the origin).
void Renderer::drawBody(PaintContext& context, const View& view) {
    cairo_t* cairo = context.cairo();
    bool faded = view.alpha() < 1;
    // A faded view draws into a group, so overlapping children blend once at the view's alpha and
    // not each on its own.
    if (faded) cairo_push_group(cairo);
    Rect local{{0, 0}, view.bounds().size};
    double radius = view.cornerRadius();
    drawShadow(context, view);
    // The shadow comes before the clip because it lies outside the bounds; the clip then keeps the
    // background and every subview inside the rounded bounds.
    if (view.masksToBounds()) context.clip(local, radius);
    context.fillRect(local, view.backgroundColor(), radius);
    if (auto painter = _painters.painterFor(view, PainterRegistry::Phase::Content)) {
        context.saved([&] { (*painter)(context, view); });
    }
    drawSubviews(context, view);
    if (auto painter = _painters.painterFor(view, PainterRegistry::Phase::Overlay)) {
        context.saved([&] { (*painter)(context, view); });
    }
    // The border comes last, so it lies over the subviews and the overlay.
    context.strokeRect(local, view.borderColor(), view.borderWidth(), radius);
    if (faded) {
        cairo_pop_group_to_source(cairo);
        cairo_paint_with_alpha(cairo, std::max(0.0, view.alpha()));
    }
}

void Renderer::drawSubviews(PaintContext& context, const View& view) {
    if (view.subviews().empty()) return;
    Point offset = view.bounds().origin;
    context.save();
    // Subview frames are in bounds coordinates, so shifting by minus the origin makes a subview at
    // y 150 under a scroll offset of 100 draw at y 50.
    context.translate(-offset.x, -offset.y);
    // Read after the translate, the clip bounds are in the same coordinates as the subviews'
    // frames.
    Rect visible = context.clipBounds();
    for (const auto& subview : view.subviews()) {
        if (!isCulled(*subview, visible)) drawView(context, *subview);
    }
    context.restore();
}

// A view that lies wholly outside what can be seen is skipped when nothing of it can show
// elsewhere: it clips its subviews, or has none, and is not transformed.
bool Renderer::isCulled(const View& view, const Rect& visible) {
    // A transform or a shadow can draw outside the frame, so such views are never culled.
    if (!view.transform().isIdentity() || view.shadowOpacity() > 0) return false;
    if (!view.masksToBounds() && !view.subviews().empty()) return false;
    return !view.frame().intersects(visible);
}

// The view's transform about its centre; false when it flattens the view to nothing.
bool Renderer::applyTransform(PaintContext& context, const View& view) {
    AffineTransform t = view.transform();
    if (t.isIdentity()) return true;
    // A zero determinant means the transform flattens the view to a line or a point, so nothing is
    // drawn.
    if (std::abs(t.a * t.d - t.b * t.c) < 1e-9) return false;
    double halfWidth = view.width() / 2, halfHeight = view.height() / 2;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // Moving to the centre and back makes scaling and rotation happen about the centre: a 100x50
    // view turns about (50, 25).
    context.translate(halfWidth, halfHeight);
    cairo_transform(context.cairo(), &matrix);
    context.translate(-halfWidth, -halfHeight);
    return true;
}

// A soft shadow of the view's shape: a few widening layers of the shadow colour, fainter outwards.
void Renderer::drawShadow(PaintContext& context, const View& view) {
    double opacity = view.shadowOpacity();
    if (opacity <= 0 || view.bounds().size.isEmpty() || view.backgroundColor().isClear()) return;
    Rect shape = Rect{{0, 0}, view.bounds().size}.offsetBy(view.shadowOffset().width, view.shadowOffset().height);
    double spread = std::max(0.5, view.shadowRadius());
    constexpr int kLayers = 4;
    Color color = view.shadowColor();
    // Layers run from the widest to the narrowest, each at a fifth of the shadow alpha times the
    // opacity, so the shadow darkens towards the shape, where all four layers overlap.
    for (int layer = kLayers; layer >= 1; --layer) {
        double grow = spread * layer / kLayers;
        double alpha = color.alpha * opacity / (kLayers + 1);
        context.fillRect(shape.insetBy(-grow, -grow), color.withAlpha(alpha), view.cornerRadius() + grow);
    }
}

}  // namespace kit
