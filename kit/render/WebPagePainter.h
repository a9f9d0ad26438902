#pragma once
// kit::WebPagePainter: the part of a web page that shows, drawn by its document.

#include "kit/render/PaintContext.h"
#include "kit/ui/WebPageView.h"

namespace kit {

class WebPagePainter {
public:
    static void paint(PaintContext& context, const WebPageView& view);
};

}  // namespace kit
