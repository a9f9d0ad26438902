/*
 * Draws twelve spokes around the centre of the indicator's bounds, each fainter the further it
 * trails the lead spoke. While animating, the lead advances one turn per second with the main
 * loop's clock.
 */
#include "kit/render/ActivityIndicatorPainter.h"

#include <algorithm>
#include <cmath>

#include "kit/foundation/RunLoop.h"

namespace kit {
namespace {

constexpr int kSpokes = 12;
constexpr double kTurnsPerSecond = 1;

Color colorOf(const ActivityIndicator& indicator) {
    // A clear colour falls back to grey for the Gray style and to white otherwise.
    if (!indicator.color().isClear()) return indicator.color();
    return indicator.style() == ActivityIndicatorStyle::Gray ? Color::grayColor() : Color::whiteColor();
}

}  // namespace

void ActivityIndicatorPainter::paint(PaintContext& context, const ActivityIndicator& indicator) {
    Size size = indicator.bounds().size;
    double radius = std::min(size.width, size.height) / 2;
    if (radius <= 0) return;
    int lead = 0;
    if (indicator.isAnimating()) {
        // The fraction of the current turn picks the lead: at 3.25 seconds, fmod gives 0.25 and
        // lead 3. Asking for a frame keeps the spin going; a stopped indicator keeps lead 0 and
        // asks for none.
        lead = static_cast<int>(std::fmod(RunLoop::main().now() * kTurnsPerSecond, 1.0) * kSpokes);
        context.requestAnimationFrame();
    }
    Color color = colorOf(indicator);
    Point centre{size.width / 2, size.height / 2};
    double inner = radius * 0.45, lineWidth = std::max(1.0, radius * 0.18);
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // Spoke 0 points straight up because of the minus quarter turn, and later spokes go
        // clockwise since y grows downward.
        double angle = 2 * M_PI * spoke / kSpokes - M_PI / 2;
        int behind = (lead - spoke + kSpokes) % kSpokes;
        // The lead spoke has behind 0 and full alpha; the spoke just after it has behind 11, the
        // faintest at about 0.36 of the colour's alpha.
        double alpha = color.alpha * (1.0 - 0.7 * behind / kSpokes);
        Point from{centre.x + std::cos(angle) * inner, centre.y + std::sin(angle) * inner};
        // Ending half a line width short of the radius keeps the stroke inside the bounds.
        Point to{centre.x + std::cos(angle) * (radius - lineWidth / 2), centre.y + std::sin(angle) * (radius - lineWidth / 2)};
        context.strokeLine(from, to, color.withAlpha(alpha), lineWidth);
    }
}

}  // namespace kit
