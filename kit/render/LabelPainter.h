#pragma once
// kit::LabelPainter: a label's text, laid out as the label measured it (its text box and text
// rect), in its colour: the highlighted colour while highlighted, faded while disabled.

#include "kit/render/PaintContext.h"
#include "kit/ui/Label.h"

namespace kit {

class LabelPainter {
public:
    static void paint(PaintContext& context, const Label& label);
    // The colour runs without their own take.
    static Color textColorOf(const Label& label);
};

}  // namespace kit
