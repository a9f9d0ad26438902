#include "kit/render/DatePickerPainter.h"

#include "kit/ui/Font.h"

namespace kit {
namespace {

constexpr double kRowHeight = 36;

}  // namespace

void DatePickerPainter::paint(PaintContext& context, const DatePicker& picker) {
    Size size = picker.bounds().size;
    if (size.isEmpty()) return;
    Rect middle{0, (size.height - kRowHeight) / 2, size.width, kRowHeight};
    Color hairline = Color::fromWhite(0.78);
    context.strokeLine({0, middle.minY()}, {size.width, middle.minY()}, hairline, 0.5);
    context.strokeLine({0, middle.maxY()}, {size.width, middle.maxY()}, hairline, 0.5);
    context.drawCenteredText(picker.displayedText(), Font::systemFont(21), middle, Color::blackColor());
    Color faint = Color::fromWhite(0, 0.25);
    context.drawCenteredText(picker.displayedText(), Font::systemFont(17), middle.offsetBy(0, -kRowHeight), faint);
    context.drawCenteredText(picker.displayedText(), Font::systemFont(17), middle.offsetBy(0, kRowHeight), faint);
}

}  // namespace kit
