#pragma once
// kit::ActivityIndicatorPainter: the spinner's twelve spokes, the brightest one turning with the
// run loop's clock while it animates (it asks for the next frame).

#include "kit/render/PaintContext.h"
#include "kit/ui/ActivityIndicator.h"

namespace kit {

class ActivityIndicatorPainter {
public:
    static void paint(PaintContext& context, const ActivityIndicator& indicator);
};

}  // namespace kit
