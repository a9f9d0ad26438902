#include "kit/render/TableViewCellPainter.h"

#include <cairo.h>

namespace kit {
namespace {

const Color kChevron = Color::fromRGB(199, 199, 204);
const Color kCheckmark{0, 122.0 / 255, 1, 1};

// The cell's own view standing for a built-in accessory: named by the mark it shows.
const View* indicatorOf(const TableViewCell& cell) {
    for (const auto& subview : cell.subviews()) {
        if (subview == cell.accessoryView() || subview->isHidden()) continue;
        const std::string& mark = subview->accessibilityLabel();
        if (mark == "›" || mark == "✓") return subview.get();
    }
    return nullptr;
}

void polyline(PaintContext& context, std::initializer_list<Point> points, const Color& color, double width) {
    cairo_t* cairo = context.cairo();
    context.setColor(color);
    cairo_set_line_width(cairo, width);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    bool first = true;
    for (Point p : points) {
        if (first) cairo_move_to(cairo, p.x, p.y);
        else cairo_line_to(cairo, p.x, p.y);
        first = false;
    }
    cairo_stroke(cairo);
}

}  // namespace

void TableViewCellPainter::paint(PaintContext& context, const TableViewCell& cell) {
    if (cell.accessoryType() == TableViewCellAccessoryType::None || cell.accessoryView()) return;
    const View* indicator = indicatorOf(cell);
    if (!indicator) return;
    Point c = indicator->frame().center();
    if (indicator->accessibilityLabel() == "✓") {
        polyline(context, {{c.x - 6, c.y}, {c.x - 2, c.y + 4}, {c.x + 6, c.y - 5}}, kCheckmark, 2);
    } else {
        polyline(context, {{c.x - 2, c.y - 6.5}, {c.x + 4, c.y}, {c.x - 2, c.y + 6.5}}, kChevron, 2);
    }
}

}  // namespace kit
