#pragma once
// kit::KeyboardPainter: the on-screen keyboard while it is up, so that a picture of a screen shows
// what the keyboard covers: a grey panel with rows of keys.

#include "kit/render/PaintContext.h"

namespace kit {

class KeyboardPainter {
public:
    static void paint(PaintContext& context, const Rect& frame);
};

}  // namespace kit
