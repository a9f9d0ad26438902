// The start screen and the web page screen drawn to pictures by the renderer, as the runner
// takes its screenshots.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/SpaceViewController.h"
#include "core/WebViewController.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/render/Renderer.h"
#include "kit/services/MoviePlayer.h"
#include "kit/ui/Button.h"
#include "kit/ui/Device.h"
#include "kit/ui/Image.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

namespace {

bool near(const kit::Color& a, const kit::Color& b) {
    return std::abs(a.red - b.red) < 0.05 && std::abs(a.green - b.green) < 0.05 && std::abs(a.blue - b.blue) < 0.05;
}

class StartAndWebScreensRenderTest : public ShopFixture {
protected:
    // Draws the window to a PNG in the test's home and reads it back.
    kit::Image shoot(const std::string& name) {
        std::string path = home.path() + "/" + name + ".png";
        std::string error;
        EXPECT_TRUE(kit::Renderer().writePng(*window, path, &error)) << error;
        kit::Image picture = kit::Image::fromFile(path);
        EXPECT_FALSE(picture.isNull());
        kit::Size screen = kit::Device::current().screenSize();
        double scale = kit::Device::current().scale();
        EXPECT_EQ(picture.pixelWidth(), std::lround(screen.width * scale));
        EXPECT_EQ(picture.pixelHeight(), std::lround(screen.height * scale));
        return picture;
    }
    kit::Color at(const kit::Image& picture, double x, double y) const {
        double scale = kit::Device::current().scale();
        return picture.colorAt(static_cast<int>(x * scale), static_cast<int>(y * scale));
    }
};

TEST_F(StartAndWebScreensRenderTest, StartScreenDrawsTheStartImageThenTheGuide) {
    const kit::Color accent = kit::Color::fromHex(0xEF4824);
    double middle = kit::Device::current().screenSize().height / 2;

    kit::UserDefaults::standard().setObject("everLaunched", true);
    auto later = kit::make<kelvora::SpaceViewController>();
    root->presentViewController(later, false);
    kit::Image startImage = shoot("start-later-launch");
    EXPECT_TRUE(near(at(startImage, 10, middle + 100), accent));
    advance(3.3);

    kit::UserDefaults::standard().setObject("everLaunched", false);
    auto first = kit::make<kelvora::SpaceViewController>();
    root->presentViewController(first, false);
    advance(0.3);
    // The start image has faded out over the video layer, which is black until the decoder's first
    // frame is shown (frames are shown on the main loop, which does not run during the shot) and then
    // shows the video, whose picture may be of any colour there.
    bool frameShown = first->moviePlayer()->framesShown() > 0;
    kit::Image guide = shoot("start-first-launch");
    EXPECT_EQ(first->startImageView()->superview(), nullptr);
    if (!frameShown) EXPECT_TRUE(near(at(guide, 10, middle + 100), kit::Color::blackColor()));
    kit::Rect button = first->experienceBtn()->frame();
    bool buttonDrawn = false;
    for (double x = button.minX(); x < button.maxX() && !buttonDrawn; x += 1)
        buttonDrawn = near(at(guide, x, button.midY()), kit::Color::whiteColor());
    EXPECT_TRUE(buttonDrawn);
}

TEST_F(StartAndWebScreensRenderTest, WebPageScreenDrawsItsTitleOverTheWhitePage) {
    kit::Storyboard::main()->registerScene<kelvora::WebViewController>("WebViewController");
    auto page = kit::Storyboard::main()->instantiateAs<kelvora::WebViewController>("WebViewController");
    page->setTitleStr("澳洲健康周");
    page->setUrlString(server.endpoint() + "?c=special.spec&special_id=3&token=abc");
    page->setActivityID("3");
    window->setRootViewController(kit::make<kit::NavigationController>(page));
    ASSERT_TRUE(waitFor([&] { return page->webview()->URL() != "about:blank" && !page->webview()->isLoading(); }));

    kit::Image picture = shoot("web-page");
    double pageY = kit::Device::current().screenSize().height / 2 + 100;
    EXPECT_TRUE(near(at(picture, 10, pageY), kit::Color::whiteColor()));
    // The title in the navigation bar: dark strokes across the bar's middle.
    double width = kit::Device::current().screenSize().width;
    bool titleDrawn = false;
    for (double y = 34; y < 52 && !titleDrawn; y += 0.5)
        for (double x = width / 2 - 50; x < width / 2 + 50 && !titleDrawn; x += 0.5) {
            kit::Color c = at(picture, x, y);
            titleDrawn = c.alpha > 0.5 && c.red + c.green + c.blue < 1.5;
        }
    EXPECT_TRUE(titleDrawn);
}

}  // namespace
