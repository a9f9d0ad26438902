// Writes the home feed's pictures, drawn with the kit's own renderer: the heart of a feed row,
// empty and filled (icon_love_normal@2x.png, icon_love_selected@2x.png), the play mark over video
// pictures (button_video_play@2x.png), the grey picture shown while a wide picture loads
// (placeholder_long@2x.png), the banner's page dots (icon_pageControl_normal@2x.png,
// icon_pageControl_selected@2x.png) and the grey arrow of the activity cards
// (arrow_gray_right@2x.png). Run once from the repository root; the output is committed as data.
// Build it like make-share-icons.cpp:
//   B=build/hometabs; g++ -std=c++20 -fsanitize=address,undefined -I. scripts/make-home-icons.cpp \
//     $B/libkit_render.a $B/libkit_ui.a $B/libkit_foundation.a \
//     $(pkg-config --libs pangocairo sdl2 stb) -lcrypto -o /tmp/make-home-icons && /tmp/make-home-icons

#include <cstdio>
#include <string>

#include "kit/render/Renderer.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/View.h"

namespace {

const kit::Color kAccent = kit::Color::fromRGB(239, 72, 36);
const kit::Color kGrey = kit::Color::fromRGB(153, 153, 153);

std::shared_ptr<kit::Label> glyph(const std::string& text, kit::Rect frame, double size, kit::Color color) {
    auto view = kit::make<kit::Label>(frame);
    view->setText(text);
    view->setFont(kit::Font::named("STHeitiSC-Light", size));
    view->setTextColor(color);
    view->setTextAlignment(kit::TextAlignment::Center);
    return view;
}

std::shared_ptr<kit::View> heart(const std::string& shape, kit::Color color) {
    auto root = kit::make<kit::View>(kit::Rect{0, 0, 20, 20});
    root->addSubview(glyph(shape, {0, -1, 20, 22}, 17, color));
    return root;
}

std::shared_ptr<kit::View> playMark() {
    auto root = kit::make<kit::View>(kit::Rect{0, 0, 54, 54});
    root->setBackgroundColor(kit::Color::fromRGB(0, 0, 0, 0.45));
    root->setCornerRadius(27);
    root->setBorderWidth(2);
    root->setBorderColor(kit::Color::whiteColor());
    root->addSubview(glyph("▶", {4, 0, 50, 54}, 22, kit::Color::whiteColor()));
    return root;
}

std::shared_ptr<kit::View> widePlaceholder() {
    auto root = kit::make<kit::View>(kit::Rect{0, 0, 375, 200});
    root->setBackgroundColor(kit::Color::fromRGB(238, 238, 238));
    root->addSubview(glyph("Kelvora", {0, 0, 375, 200}, 28, kit::Color::fromRGB(204, 204, 204)));
    return root;
}

std::shared_ptr<kit::View> dot(kit::Color color) {
    auto root = kit::make<kit::View>(kit::Rect{0, 0, 8, 8});
    root->setBackgroundColor(color);
    root->setCornerRadius(4);
    return root;
}

std::shared_ptr<kit::View> arrow() {
    auto root = kit::make<kit::View>(kit::Rect{0, 0, 7, 13});
    root->addSubview(glyph("›", {-3, -5, 13, 22}, 18, kGrey));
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
    bool ok = writePng(*heart("♡", kGrey), folder + "icon_love_normal@2x.png");
    ok = writePng(*heart("♥", kAccent), folder + "icon_love_selected@2x.png") && ok;
    ok = writePng(*playMark(), folder + "button_video_play@2x.png") && ok;
    ok = writePng(*widePlaceholder(), folder + "placeholder_long@2x.png") && ok;
    ok = writePng(*dot(kit::Color::fromRGB(255, 255, 255, 0.5)), folder + "icon_pageControl_normal@2x.png") && ok;
    ok = writePng(*dot(kit::Color::whiteColor()), folder + "icon_pageControl_selected@2x.png") && ok;
    ok = writePng(*arrow(), folder + "arrow_gray_right@2x.png") && ok;
    return ok ? 0 : 1;
}
