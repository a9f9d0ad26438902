/*
 * Wraps a cairo context with the drawing operations painters use: rounded rects, ovals and lines
 * filled or stroked, clips, pictures and pango text. Pictures come from the ImageSurfaceCache and
 * text layouts from the TextLayoutCache, both held by reference, so a text is drawn from the same
 * layout that measured it. Each shape builds a path and then fills or strokes it with the colour
 * set just before. The scalings for ovals and images sit inside save and restore, so they do not
 * leak into the caller's state. Shapes with a clear colour, an empty rect or a non-positive width
 * return before touching cairo.
 */
#include "kit/render/PaintContext.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "kit/render/ImageSurfaceCache.h"
#include "kit/render/TextLayoutCache.h"

namespace kit {

PaintContext::PaintContext(cairo_t* cairo, double scale, ImageSurfaceCache& images, TextLayoutCache& texts)
    : _cairo(cairo), _scale(scale), _images(images), _texts(texts) {}

void PaintContext::save() { cairo_save(_cairo); }
void PaintContext::restore() { cairo_restore(_cairo); }
void PaintContext::translate(double dx, double dy) { cairo_translate(_cairo, dx, dy); }

void PaintContext::setColor(const Color& color) {
    cairo_set_source_rgba(_cairo, color.red, color.green, color.blue, color.alpha);
}

void PaintContext::addRoundedRect(const Rect& rect, double radius) {
    Rect r = rect.standardized();
    // Clamping to half the shorter side keeps the four arcs from overlapping: a 40x10 rect with
    // radius 8 gets radius 5, a pill.
    radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (radius <= 0) {
        cairo_rectangle(_cairo, r.x(), r.y(), r.width(), r.height());
        return;
    }
    double left = r.minX(), top = r.minY(), right = r.maxX(), bottom = r.maxY();
    // A new sub-path keeps the first arc from being joined by a line to wherever the path last
    // ended.
    cairo_new_sub_path(_cairo);
    // The arcs run clockwise from the top right, since y points down; cairo adds the straight edge
    // between one corner's arc and the next.
    cairo_arc(_cairo, right - radius, top + radius, radius, -M_PI / 2, 0);
    cairo_arc(_cairo, right - radius, bottom - radius, radius, 0, M_PI / 2);
    cairo_arc(_cairo, left + radius, bottom - radius, radius, M_PI / 2, M_PI);
    cairo_arc(_cairo, left + radius, top + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(_cairo);
}

void PaintContext::fillRect(const Rect& rect, const Color& color, double radius) {
    if (color.isClear() || rect.isEmpty()) return;
    setColor(color);
    addRoundedRect(rect, radius);
    cairo_fill(_cairo);
}

void PaintContext::strokeRect(const Rect& rect, const Color& color, double width, double radius) {
    if (color.isClear() || width <= 0 || rect.isEmpty()) return;
    // The line is centred on a rect inset by half its width, so the whole stroke lies inside the
    // rect, and the width is capped at half the shorter side: a 10x6 rect with width 4 gets half
    // 1.5, a 3-point line on a 7x3 rect.
    double half = std::min(width, std::min(rect.width(), rect.height()) / 2) / 2;
    setColor(color);
    cairo_set_line_width(_cairo, half * 2);
    // Shrinking the radius by the same half keeps the stroke's outer edge on the rect's own
    // rounded corner.
    addRoundedRect(rect.insetBy(half, half), std::max(0.0, radius - half));
    cairo_stroke(_cairo);
}

void PaintContext::fillOval(const Rect& rect, const Color& color) {
    if (color.isClear() || rect.isEmpty()) return;
    save();
    // The unit circle is scaled into the rect to make the ellipse; restore keeps the path but
    // drops the scaling, so the fill that follows is unaffected.
    cairo_translate(_cairo, rect.midX(), rect.midY());
    cairo_scale(_cairo, rect.width() / 2, rect.height() / 2);
    cairo_arc(_cairo, 0, 0, 1, 0, 2 * M_PI);
    restore();
    setColor(color);
    cairo_fill(_cairo);
}

void PaintContext::strokeOval(const Rect& rect, const Color& color, double width) {
    if (color.isClear() || rect.isEmpty() || width <= 0) return;
    // Insetting by half the width keeps the stroke inside the rect; the width is set after
    // restore, so the ellipse's uneven scaling does not distort the line.
    Rect inner = rect.insetBy(width / 2, width / 2);
    save();
    cairo_translate(_cairo, inner.midX(), inner.midY());
    cairo_scale(_cairo, inner.width() / 2, inner.height() / 2);
    cairo_arc(_cairo, 0, 0, 1, 0, 2 * M_PI);
    restore();
    setColor(color);
    cairo_set_line_width(_cairo, width);
    cairo_stroke(_cairo);
}

void PaintContext::strokeLine(Point from, Point to, const Color& color, double width) {
    if (color.isClear() || width <= 0) return;
    setColor(color);
    cairo_set_line_width(_cairo, width);
    cairo_move_to(_cairo, from.x, from.y);
    cairo_line_to(_cairo, to.x, to.y);
    cairo_stroke(_cairo);
}

void PaintContext::clip(const Rect& rect, double radius) {
    // An empty rect becomes a zero-size rect at its origin, so the clip hides everything.
    addRoundedRect(rect.isEmpty() ? Rect{rect.origin, Size{}} : rect, radius);
    cairo_clip(_cairo);
}

Rect PaintContext::clipBounds() const {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(_cairo, &x1, &y1, &x2, &y2);
    // cairo reports two corners in user space; they are turned into an origin and a size.
    return {x1, y1, x2 - x1, y2 - y1};
}

void PaintContext::drawImage(const Image& image, const Rect& rect, double alpha) {
    if (image.isNull() || rect.isEmpty() || alpha <= 0) return;
    // A stretchable image goes through the nine-part path; any other image maps its whole pixel
    // grid onto the rect.
    if (image.isStretchable()) {
        drawStretched(image, rect, alpha);
        return;
    }
    drawImagePart(image, Rect{0, 0, double(image.pixelWidth()), double(image.pixelHeight())}, rect, alpha);
}

void PaintContext::drawImagePart(const Image& image, const Rect& source, const Rect& target, double alpha) {
    if (source.isEmpty() || target.isEmpty()) return;
    cairo_surface_t* surface = _images.surfaceFor(image);
    if (!surface) return;
    save();
    // Clipping to the target keeps the rest of the surface, and the padding beyond its edges, from
    // showing outside the target.
    cairo_rectangle(_cairo, target.x(), target.y(), target.width(), target.height());
    cairo_clip(_cairo);
    cairo_translate(_cairo, target.x(), target.y());
    // The scaling maps source pixels onto target points: a 60-pixel source drawn into a 30-point
    // target scales by 0.5.
    cairo_scale(_cairo, target.width() / source.width(), target.height() / source.height());
    cairo_set_source_surface(_cairo, surface, -source.x(), -source.y());
    cairo_pattern_t* pattern = cairo_get_source(_cairo);
    // Padding repeats the edge pixels, so filtering at the borders does not blend with
    // transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    if (alpha >= 1) cairo_paint(_cairo);
    else cairo_paint_with_alpha(_cairo, alpha);
    restore();
}

void PaintContext::drawStretched(const Image& image, const Rect& rect, double alpha) {
    EdgeInsets caps = image.capInsets();
    Size size = image.size();
    double pixels = image.scale();
    // Caps larger than the target shrink in proportion so that the corners still meet.
    double fitX = caps.horizontal() > rect.width() ? rect.width() / caps.horizontal() : 1;
    double fitY = caps.vertical() > rect.height() ? rect.height() / caps.vertical() : 1;
    // The cap insets are in points and are multiplied by the image scale to find pixel columns;
    // the four edges split the image into 3x3 parts.
    double sourceX[4] = {0, caps.left * pixels, (size.width - caps.right) * pixels, double(image.pixelWidth())};
    double sourceY[4] = {0, caps.top * pixels, (size.height - caps.bottom) * pixels, double(image.pixelHeight())};
    // With 10-point left and right caps on a 2x image 40 points wide, source columns are 0, 20, 60
    // and 80 pixels. A 100-point target gives target columns 0, 10, 90 and 100. A 12-point target
    // gives fitX 0.6, so each cap shrinks to 6 points.
    double targetX[4] = {rect.minX(), rect.minX() + caps.left * fitX, rect.maxX() - caps.right * fitX, rect.maxX()};
    double targetY[4] = {rect.minY(), rect.minY() + caps.top * fitY, rect.maxY() - caps.bottom * fitY, rect.maxY()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Rect source{sourceX[column], sourceY[row], sourceX[column + 1] - sourceX[column], sourceY[row + 1] - sourceY[row]};
            Rect target{targetX[column], targetY[row], targetX[column + 1] - targetX[column], targetY[row + 1] - targetY[row]};
            // drawImagePart skips any part of zero size, such as the middle column when the caps
            // fill the target.
            drawImagePart(image, source, target, alpha);
        }
    }
}

void PaintContext::drawImageTinted(const Image& image, const Rect& rect, const Color& color) {
    // The surface serves only as a mask: its alpha decides where the colour shows, and its own
    // colours are ignored.
    cairo_surface_t* surface = _images.surfaceFor(image);
    if (!surface || rect.isEmpty() || color.isClear()) return;
    save();
    cairo_rectangle(_cairo, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(_cairo);
    setColor(color);
    cairo_translate(_cairo, rect.x(), rect.y());
    // The scaling maps the image's pixels onto the rect's points.
    cairo_scale(_cairo, rect.width() / image.pixelWidth(), rect.height() / image.pixelHeight());
    cairo_mask_surface(_cairo, surface, 0, 0);
    restore();
}

Size PaintContext::drawText(const AttributedString& text, const TextBox& box, Point origin, const Color& color,
                            const Rect& clipTo) {
    if (text.empty()) return {};
    // The layout comes from the cache that measure also uses, so the size drawn matches the size
    // measured.
    auto layout = _texts.layoutFor(text, box);
    save();
    // The clip is set after save, so restore removes it again.
    if (!clipTo.isEmpty()) clip(clipTo);
    setColor(color);
    cairo_move_to(_cairo, origin.x, origin.y);
    pango_cairo_show_layout(_cairo, layout->pangoLayout());
    // Attachment frames are relative to the layout, so they are offset by the origin.
    for (const auto& attachment : layout->attachments()) {
        drawImage(attachment.image, attachment.frame.offsetBy(origin.x, origin.y));
    }
    restore();
    return layout->size();
}

void PaintContext::drawCenteredText(const std::string& text, const Font& font, const Rect& rect, const Color& color) {
    if (text.empty()) return;
    TextBox box;
    box.font = font;
    box.width = rect.width();
    box.maxLines = 1;
    box.alignment = TextAlignment::Center;
    box.lineBreakMode = LineBreakMode::TruncateTail;
    AttributedString attributed(text);
    // Measuring first gives the height used to centre the single line vertically; the box's centre
    // alignment handles the horizontal.
    Size size = measure(attributed, box);
    drawText(attributed, box, {rect.x(), rect.midY() - size.height / 2}, color, rect);
}

std::shared_ptr<const TextLayout> PaintContext::layout(const AttributedString& text, const TextBox& box) {
    return _texts.layoutFor(text, box);
}

Size PaintContext::measure(const AttributedString& text, const TextBox& box) {
    if (text.empty()) return {};
    return _texts.layoutFor(text, box)->size();
}

}  // namespace kit
