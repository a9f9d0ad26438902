#pragma once
// kit::KeyboardPainter: the on-screen keyboard while it is up, so that a picture of a screen shows
// what the keyboard covers: a grey panel with the keys of the window's keyboard view, the key
// under a finger darker, the return key of an input with a named action in the accent blue.

#include "kit/render/PaintContext.h"

namespace kit {

class KeyboardView;

class KeyboardPainter {
public:
    static void paint(PaintContext& context, const KeyboardView& keyboard);
};

}  // namespace kit
