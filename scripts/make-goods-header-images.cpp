// Writes the goods page header's small pictures into resources/images, drawn with the kit's own
// renderer at scale 2: the platform mark after the price (icon_self) and the three guarantee
// badges of the store block (icon_renzheng, icon_zhengpin, icon_dangbao). The page dots and the
// row arrow come from make-home-icons.cpp.
// Run once from the repository root; the output is committed as data. Build it against a build
// folder's libraries, e.g.:
//   B=build/goodsheader; g++ -std=c++20 -fsanitize=address,undefined -I. scripts/make-goods-header-images.cpp \
//     $B/libkit_render.a $B/libkit_ui.a $B/libkit_foundation.a \
//     $(pkg-config --libs pangocairo sdl2 stb) -lcrypto -o /tmp/make-goods-header-images && /tmp/make-goods-header-images

#include <cstdio>
#include <string>
#include <utility>

#include "kit/render/Renderer.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/View.h"

namespace {

const kit::Color kAccent = kit::Color::fromRGB(239, 72, 36);

std::shared_ptr<kit::Label> centredText(const std::string& text, kit::Rect frame, double size, const kit::Color& color) {
    auto view = kit::make<kit::Label>(frame);
    view->setText(text);
    view->setFont(kit::Font::named("STHeitiSC-Light", size));
    view->setTextColor(color);
    view->setTextAlignment(kit::TextAlignment::Center);
    return view;
}

std::shared_ptr<kit::View> platformMark() {
    auto root = kit::make<kit::View>(kit::Rect{0, 0, 49, 15});
    root->setBackgroundColor(kAccent);
    root->setCornerRadius(3);
    root->addSubview(centredText("平台自营", {0, 0, 49, 15}, 10, kit::Color::whiteColor()));
    return root;
}

std::shared_ptr<kit::View> badge(const std::string& glyph) {
    auto root = kit::make<kit::View>(kit::Rect{0, 0, 39, 39});
    root->setCornerRadius(19.5);
    root->setBorderWidth(1.5);
    root->setBorderColor(kAccent);
    root->addSubview(centredText(glyph, {0, 0, 39, 39}, 18, kAccent));
    return root;
}

}  // namespace

int main() {
    kit::Renderer renderer(2);
    renderer.setDrawsStatusBar(false);
    renderer.setBackdrop(kit::Color::clearColor());
    const std::pair<const char*, std::shared_ptr<kit::View>> pictures[] = {
        {"icon_self", platformMark()},
        {"icon_renzheng", badge("证")},
        {"icon_zhengpin", badge("正")},
        {"icon_dangbao", badge("保")},
    };
    for (const auto& [name, picture] : pictures) {
        std::string path = std::string("resources/images/") + name + "@2x.png", error;
        if (renderer.writePng(*picture, path, &error)) continue;
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
