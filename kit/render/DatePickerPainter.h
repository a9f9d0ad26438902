#pragma once
// kit::DatePickerPainter: the date wheels as a band with the chosen date in the middle between
// two hairlines, and fainter neighbours above and below.

#include "kit/render/PaintContext.h"
#include "kit/ui/DatePicker.h"

namespace kit {

class DatePickerPainter {
public:
    static void paint(PaintContext& context, const DatePicker& picker);
};

}  // namespace kit
