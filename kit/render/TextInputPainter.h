#pragma once
// kit::TextInputPainter: text fields and text views. Their texts and placeholders are labels
// inside them (drawn as labels); this draws the field's border style and, while the input has
// the focus, its caret.

#include "kit/render/PaintContext.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"

namespace kit {

class TextInputPainter {
public:
    static void paintFieldBorder(PaintContext& context, const TextField& field);
    static void paintFieldCaret(PaintContext& context, const TextField& field);
    static void paintViewCaret(PaintContext& context, const TextView& view);
};

}  // namespace kit
