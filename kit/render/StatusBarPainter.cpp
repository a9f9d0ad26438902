#include "kit/render/StatusBarPainter.h"

#include "kit/ui/Device.h"
#include "kit/ui/Font.h"
#include "kit/ui/ViewController.h"

namespace kit {
namespace {

const char* const kTime = "9:41";
const char* const kCarrier = "Kelvora";

}  // namespace

void StatusBarPainter::paint(PaintContext& context, const Window& window) {
    auto root = window.rootViewController();
    if (!root) return;
    auto visible = root->visibleScreen();
    if (visible && visible->prefersStatusBarHidden()) return;
    Color color = root->preferredStatusBarStyle() == StatusBarStyle::LightContent ? Color::whiteColor()
                                                                                   : Color::blackColor();
    double width = window.bounds().width(), height = Device::statusBarHeight;
    Font font = Font::boldSystemFont(12);
    context.drawCenteredText(kTime, font, {0, 0, width, height}, color);
    // Signal dots and the carrier's name.
    for (int dot = 0; dot < 5; ++dot) context.fillOval({6.0 + dot * 6.5, 7, 5.5, 5.5}, color);
    context.drawCenteredText(kCarrier, Font::systemFont(12), {40, 0, 60, height}, color);
    // The battery, nearly full.
    Rect battery{width - 32, 6, 24, 10};
    context.strokeRect(battery, color, 1, 2.5);
    context.fillRect(battery.insetBy(2, 2), color, 1);
    context.fillRect({battery.maxX() + 0.5, 9, 1.5, 4}, color);
}

}  // namespace kit
