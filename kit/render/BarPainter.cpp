#include "kit/render/BarPainter.h"

namespace kit {
namespace {

const Color kHairline = Color::fromWhite(0, 0.3);

}  // namespace

void BarPainter::paintNavigationBar(PaintContext& context, const NavigationBar& bar) {
    Size size = bar.bounds().size;
    context.drawImage(bar.backgroundImage(), {{0, 0}, size});
    if (!bar.shadowImage().isNull()) {
        context.drawImage(bar.shadowImage(), {0, size.height, size.width, bar.shadowImage().size().height});
    } else {
        context.strokeLine({0, size.height - 0.25}, {size.width, size.height - 0.25}, kHairline, 0.5);
    }
}

void BarPainter::paintTabBar(PaintContext& context, const TabBar& bar) {
    context.strokeLine({0, 0.25}, {bar.bounds().width(), 0.25}, kHairline, 0.5);
}

}  // namespace kit
