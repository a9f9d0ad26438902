#pragma once
// kit::DatePickerPainter: the band of the date wheels' middle line between two hairlines; the
// wheels draw their own rows over it.

#include "kit/render/PaintContext.h"
#include "kit/ui/DatePicker.h"

namespace kit {

class DatePickerPainter {
public:
    static void paint(PaintContext& context, const DatePicker& picker);
};

}  // namespace kit
