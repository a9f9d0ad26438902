#include "kit/render/BarPainter.h"

namespace kit {
namespace {

const Color kHairline = Color::fromWhite(0, 0.3);

}  // namespace

// Fills the top extension with the bar's colour, then draws the background image over the bar and
// that extension. Below the bar goes the shadow image, or else a hairline.
void BarPainter::paintNavigationBar(PaintContext& context, const NavigationBar& bar) {
    Size size = bar.bounds().size;
    double above = bar.backgroundTopExtension();
    if (above > 0) context.fillRect({0, -above, size.width, above}, bar.backgroundColor());
    context.drawImage(bar.backgroundImage(), {0, -above, size.width, size.height + above});
    if (!bar.shadowImage().isNull()) {
        context.drawImage(bar.shadowImage(), {0, size.height, size.width, bar.shadowImage().size().height});
    } else {
        // A half-point line centred a quarter point above the bottom lies just inside the bar.
        context.strokeLine({0, size.height - 0.25}, {size.width, size.height - 0.25}, kHairline, 0.5);
    }
}

void BarPainter::paintTabBar(PaintContext& context, const TabBar& bar) {
    // Centred at a quarter point, the half-point line covers the tab bar's top half point.
    context.strokeLine({0, 0.25}, {bar.bounds().width(), 0.25}, kHairline, 0.5);
}

}  // namespace kit
