// Screens as the shopper sees them, drawn by the renderer: the goods page, the theme list, the
// home page and an activity page start below the navigation bar, whose colour covers the status
// bar too, and content scrolled up passes under the bar without showing through it. The
// activity page from the local shop server shows its heading and its pictures, and its goods
// link opens the goods page.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/MainStoryboard.h"
#include "catalogue/GoodsDetailView.h"
#include "catalogue/GoodsDetailViewController.h"
#include "catalogue/MainViewController.h"
#include "catalogue/ThemeActivitiesViewController.h"
#include "core/SUNSlideSwitchView.h"
#include "core/SpaceViewController.h"
#include "core/WebViewController.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/render/Renderer.h"
#include "kit/ui/Device.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Touch.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

namespace {

constexpr double kBarsBottom = 64;

bool near(const kit::Color& a, const kit::Color& b, double tolerance = 0.03) {
    return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance &&
           std::abs(a.blue - b.blue) < tolerance;
}

class ScreensUnderBarsRenderTest : public ShopFixture {
protected:
    ScreensUnderBarsRenderTest() {
        kit::UserDefaults::standard().setObject("everLaunched", true);
        kelvora::registerMainStoryboard();
    }

    kit::Image shoot() {
        std::string path = home.path() + "/shot.png";
        std::string error;
        EXPECT_TRUE(kit::Renderer().writePng(*window, path, &error)) << error;
        return kit::Image::fromFile(path);
    }
    kit::Color at(const kit::Image& picture, double x, double y) const {
        double scale = kit::Device::current().scale();
        return picture.colorAt(static_cast<int>(x * scale), static_cast<int>(y * scale));
    }
    // Down both edges of the bar area (where no bar item or status mark is drawn) every pixel row
    // holds the bar's colour.
    void expectBarRows(const kit::Image& picture, const kit::NavigationBar& bar) {
        double width = kit::Device::current().screenSize().width;
        for (double x : {1.0, width - 2}) {
            for (double y = 0; y < kBarsBottom - 1; y += 0.5) {
                ASSERT_TRUE(near(at(picture, x, y), bar.backgroundColor())) << "x " << x << " y " << y;
            }
        }
    }
    // The top of a view in window coordinates.
    static double windowTop(const kit::View& view) { return view.convertRectTo(view.bounds(), nullptr).minY(); }

    std::shared_ptr<kit::NavigationController> pushOnStack(const std::shared_ptr<kit::ViewController>& screen) {
        auto stack = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        window->setRootViewController(stack);
        stack->pushViewController(screen, false);
        return stack;
    }
};

TEST_F(ScreensUnderBarsRenderTest, TheGoodsPageStartsWithTheWholePictureBelowTheBar) {
    auto page = kit::Storyboard::main()->instantiateAs<kelvora::GoodsDetailViewController>("GoodsDetailViewController");
    page->setValueForKey("_goodID", "1");
    auto stack = pushOnStack(page);
    ASSERT_TRUE(waitFor([&] { return page->goodsDetailView() != nullptr; }));
    EXPECT_EQ(windowTop(*page->goodsDetailView()), kBarsBottom);
    expectBarRows(shoot(), *stack->navigationBar());

    page->tableview()->setContentOffset({0, 150});
    EXPECT_EQ(windowTop(*page->goodsDetailView()), kBarsBottom - 150 - kBarsBottom);
    expectBarRows(shoot(), *stack->navigationBar());
}

TEST_F(ScreensUnderBarsRenderTest, TheThemeListsFirstCardStartsBelowTheBarOnGrey) {
    auto list = kit::make<kelvora::ThemeActivitiesViewController>();
    auto stack = pushOnStack(list);
    ASSERT_TRUE(waitFor([&] { return list->tableview() && list->tableview()->numberOfRows(0) > 2; }));
    list->tableview()->layoutIfNeeded();
    auto first = list->tableview()->cellForRow(kit::IndexPath::forRow(0, 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(windowTop(*first), kBarsBottom);
    EXPECT_EQ(stack->navigationBar()->titleLabel()->text(), kelvora::ThemeActivitiesViewController::screenTitle);
    kit::Image picture = shoot();
    expectBarRows(picture, *stack->navigationBar());
    // Beside a card the list's grey shows; a card itself is white.
    kit::Color grey = at(picture, 4, kBarsBottom + 200);
    EXPECT_FALSE(near(grey, kit::Color::whiteColor()));
    EXPECT_TRUE(near(list->tableview()->backgroundColor(), grey));

    list->tableview()->setContentOffset({0, 120});
    expectBarRows(shoot(), *stack->navigationBar());
}

TEST_F(ScreensUnderBarsRenderTest, TheHomePageStartsBelowTheBarAndItsStatusBarShows) {
    auto shell = std::dynamic_pointer_cast<kit::TabBarController>(kit::Storyboard::main()->instantiateInitial());
    ASSERT_TRUE(shell);
    window->setRootViewController(shell);
    auto stack = std::dynamic_pointer_cast<kit::NavigationController>(shell->viewControllers().at(0));
    auto home = std::dynamic_pointer_cast<kelvora::MainViewController>(stack->topViewController());
    ASSERT_TRUE(home);
    advance(kelvora::SpaceViewController::startImageSeconds + 1.0);
    ASSERT_TRUE(waitFor([&] { return home->slideSwitchView() != nullptr; }));
    EXPECT_GE(windowTop(*home->slideSwitchView()), kBarsBottom);
    kit::Image picture = shoot();
    expectBarRows(picture, *stack->navigationBar());
    // The clock in the middle of the status bar: dark strokes on the light bar.
    double middle = kit::Device::current().screenSize().width / 2;
    bool clockDrawn = false;
    for (double y = 4; y < 16 && !clockDrawn; y += 0.5)
        for (double x = middle - 15; x < middle + 15 && !clockDrawn; x += 0.5) {
            kit::Color c = at(picture, x, y);
            clockDrawn = c.red + c.green + c.blue < 1.0;
        }
    EXPECT_TRUE(clockDrawn);
}

TEST_F(ScreensUnderBarsRenderTest, AnActivityPageShowsItsHeadingAndPicturesAndItsGoodsLinkOpensTheGoods) {
    auto page = kit::Storyboard::main()->instantiateAs<kelvora::WebViewController>("WebViewController");
    page->setTitleStr("活动");
    page->setUrlString(server.endpoint() + "?c=special.spec&special_id=2&token=abc");
    page->setActivityID("2");
    auto stack = pushOnStack(page);
    auto web = page->webview();
    ASSERT_TRUE(waitFor([&] { return web->document() && web->URL() != kit::WebView::blankAddress; }));
    EXPECT_NE(web->pageView()->displayedText().find("日本药妆节"), std::string::npos);
    // The banner arrives and the page grows to hold it: 375 wide at 750 x 300.
    ASSERT_TRUE(waitFor([&] { return web->document()->size().height > 150 + 4 * 100; }));
    EXPECT_EQ(windowTop(*web->pageView()), kBarsBottom);

    kit::Image picture = shoot();
    expectBarRows(picture, *stack->navigationBar());
    // Below the bar the banner's picture, not the white page.
    kit::Color banner = at(picture, 100, kBarsBottom + 40);
    EXPECT_FALSE(near(banner, kit::Color::whiteColor(), 0.1));
    // The heading's strokes below the banner.
    bool headingDrawn = false;
    for (double y = kBarsBottom + 150; y < kBarsBottom + 190 && !headingDrawn; y += 0.5)
        for (double x = 15; x < 120 && !headingDrawn; x += 0.5) {
            kit::Color c = at(picture, x, y);
            headingDrawn = c.red + c.green + c.blue < 1.0;
        }
    EXPECT_TRUE(headingDrawn);

    // The first goods link, tapped where it is drawn, opens that goods page.
    auto links = web->document()->links();
    ASSERT_FALSE(links.empty());
    kit::Point spot = web->pageView()->convertPointTo(links[0].frame.center(), nullptr);
    ASSERT_TRUE(kit::Touch::tap(*window, spot));
    ASSERT_TRUE(waitFor([&] { return stack->topViewController() != page; }));
    auto goods = std::dynamic_pointer_cast<kelvora::GoodsDetailViewController>(stack->topViewController());
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->goodID(), "9");  // the activity's first goods
}

}  // namespace
