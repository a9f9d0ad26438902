// Writes the share sheet's icons, drawn with the kit's own renderer: the close button
// (resources/images/button_close@2x.png) and the three platform buttons, 40 points square
// (login_wechatTimeline@2x.png, login_wechat@2x.png, login_sina@2x.png). Run once from the
// repository root; the output is committed as data. Build it like make-start-resources.cpp:
//   B=build/sharechat; g++ -std=c++20 -I. scripts/make-share-icons.cpp \
//     $B/libkit_render.a $B/libkit_ui.a $B/libkit_foundation.a \
//     $(pkg-config --libs pangocairo sdl2 stb) -lcrypto -o /tmp/make-share-icons && /tmp/make-share-icons

#include <cstdio>
#include <string>

#include "kit/render/Renderer.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/View.h"

namespace {

constexpr double kSide = 40;

std::shared_ptr<kit::Label> glyph(const std::string& text, kit::Rect frame, double size, kit::Color color) {
    auto view = kit::make<kit::Label>(frame);
    view->setText(text);
    view->setFont(kit::Font::named("STHeitiSC-Light", size));
    view->setTextColor(color);
    view->setTextAlignment(kit::TextAlignment::Center);
    return view;
}

// A round badge in the platform's colour with a short white word.
std::shared_ptr<kit::View> platformIcon(kit::Color colour, const std::string& word, double size) {
    auto root = kit::make<kit::View>(kit::Rect{0, 0, kSide, kSide});
    root->setBackgroundColor(colour);
    root->setCornerRadius(kSide / 2);
    root->addSubview(glyph(word, {0, 0, kSide, kSide}, size, kit::Color::whiteColor()));
    return root;
}

// Moments: the badge with a white ring inside.
std::shared_ptr<kit::View> timelineIcon() {
    auto root = platformIcon(kit::Color::fromHex(0x3CB034), "", 1);
    auto ring = kit::make<kit::View>(kit::Rect{9, 9, kSide - 18, kSide - 18});
    ring->setCornerRadius((kSide - 18) / 2);
    ring->setBorderWidth(3);
    ring->setBorderColor(kit::Color::whiteColor());
    root->addSubview(ring);
    return root;
}

std::shared_ptr<kit::View> closeIcon() {
    auto root = kit::make<kit::View>(kit::Rect{0, 0, 20, 20});
    root->addSubview(glyph("×", {0, -2, 20, 22}, 22, kit::Color::fromWhite(0.6)));
    return root;
}

bool writePng(kit::View& root, const std::string& path) {
    kit::Renderer renderer(2);
    renderer.setDrawsStatusBar(false);
    renderer.setBackdrop(kit::Color::clearColor());
    std::string error;
    if (!renderer.writePng(root, path, &error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main() {
    const std::string folder = "resources/images/";
    bool ok = writePng(*closeIcon(), folder + "button_close@2x.png");
    ok = writePng(*timelineIcon(), folder + "login_wechatTimeline@2x.png") && ok;
    ok = writePng(*platformIcon(kit::Color::fromHex(0x2DC100), "微信", 13), folder + "login_wechat@2x.png") && ok;
    ok = writePng(*platformIcon(kit::Color::fromHex(0xE6162D), "微博", 13), folder + "login_sina@2x.png") && ok;
    return ok ? 0 : 1;
}
