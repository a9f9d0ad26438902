#include "kit/render/KeyboardPainter.h"

#include <array>
#include <string>

#include "kit/ui/Font.h"

namespace kit {
namespace {

const std::array<std::string, 3> kRows = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
const Color kPanel = Color::fromRGB(209, 212, 217);
const Color kKey = Color::whiteColor();
const Color kKeyText = Color::blackColor();

}  // namespace

void KeyboardPainter::paint(PaintContext& context, const Rect& frame) {
    if (frame.isEmpty()) return;
    context.fillRect(frame, kPanel);
    constexpr double gap = 6;
    double keyWidth = (frame.width() - gap * 11) / 10;
    double keyHeight = (frame.height() - gap * 5) / 4;
    Font font = Font::systemFont(keyHeight * 0.5);
    for (std::size_t row = 0; row < kRows.size(); ++row) {
        const std::string& keys = kRows[row];
        double rowWidth = keys.size() * keyWidth + (keys.size() - 1) * gap;
        double x = frame.x() + (frame.width() - rowWidth) / 2;
        double y = frame.y() + gap + row * (keyHeight + gap);
        for (char key : keys) {
            Rect rect{x, y, keyWidth, keyHeight};
            context.fillRect(rect, kKey, 4);
            context.drawCenteredText(std::string(1, key), font, rect, kKeyText);
            x += keyWidth + gap;
        }
    }
    double y = frame.y() + gap + 3 * (keyHeight + gap);
    Rect space{frame.x() + frame.width() * 0.25, y, frame.width() * 0.5, keyHeight};
    context.fillRect(space, kKey, 4);
    context.drawCenteredText("space", font, space, kKeyText);
}

}  // namespace kit
