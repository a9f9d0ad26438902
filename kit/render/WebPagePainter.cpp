#include "kit/render/WebPagePainter.h"

#include "kit/render/PaintContextWebCanvas.h"

namespace kit {

void WebPagePainter::paint(PaintContext& context, const WebPageView& view) {
    const auto& document = view.document();
    if (!document) return;
    Rect visible = context.clipBounds().intersection(Rect{{0, 0}, view.bounds().size});
    if (visible.isEmpty()) return;
    PaintContextWebCanvas canvas(context);
    document->draw(canvas, visible);
}

}  // namespace kit
