/*
 * Draws two grey half-point hairlines at the top and bottom of a band one wheel row tall, centred
 * vertically in the picker's bounds; an empty size draws nothing.
 */
#include "kit/render/DatePickerPainter.h"

#include "kit/ui/PickerWheel.h"

namespace kit {

void DatePickerPainter::paint(PaintContext& context, const DatePicker& picker) {
    Size size = picker.bounds().size;
    if (size.isEmpty()) return;
    Rect middle{0, (size.height - PickerWheel::rowHeight) / 2, size.width, PickerWheel::rowHeight};
    Color hairline = Color::fromWhite(0.78);
    context.strokeLine({0, middle.minY()}, {size.width, middle.minY()}, hairline, 0.5);
    context.strokeLine({0, middle.maxY()}, {size.width, middle.maxY()}, hairline, 0.5);
}

}  // namespace kit
