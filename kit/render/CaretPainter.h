#pragma once
// kit::CaretPainter: the insertion point of a text input that has the focus, after the last
// character of the label that shows its text (where typing goes on).

#include "kit/render/PaintContext.h"
#include "kit/ui/Label.h"

namespace kit {

class CaretPainter {
public:
    static constexpr double width = 2;

    // The caret's rect in the coordinates the label's frame is given in.
    static Rect caretRect(PaintContext& context, const Label& label);
    static void paint(PaintContext& context, const Label& label, const Color& color);
    // The tint of the input, else the platform's blue.
    static Color colorFor(const View& input);
};

}  // namespace kit
