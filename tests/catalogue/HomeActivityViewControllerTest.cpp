// The home activity tab against the local shop server: one row per activity, all as high as the
// first picture drawn at the screen's width, loaded once; taps hand the activity's route over.

#include "catalogue/HomeActivityViewController.h"

#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "shopserver/Reply.h"
#include "shopserver/Request.h"
#include "tests/catalogue/RouteRecorder.h"
#include "tests/support/ShopFixture.h"

using kelvora::HomeActivityViewController;
using kit::Value;

// The row height is reset both before and after each test, because it is read and reset on the
// class, not on a page. A height measured in one test would otherwise carry into the next.
class HomeActivityViewControllerTest : public ShopFixture {
protected:
    HomeActivityViewControllerTest() {
        HomeActivityViewController::resetRowHeight();
        page = kit::make<HomeActivityViewController>();
        page->setDelegate(recorder);
        // The page sits inside a navigation controller, and view() loads its view before any test
        // starts loading.
        window->setRootViewController(kit::make<kit::NavigationController>(page));
        page->view();
    }
    ~HomeActivityViewControllerTest() override { HomeActivityViewController::resetRowHeight(); }

    // The server answers these activities (first picture first), and counts the requests.
    void serveActivities(const std::vector<std::string>& images) {
        // Replaces the server's activity action. images[i] becomes the image of special_id i + 1,
        // and each call raises requests, which is atomic because it is read outside the handler.
        server.registry().addAction("message.getActivityList", [this, images](shop::Request& q) {
            ++requests;
            Value list = Value::array();
            for (std::size_t i = 0; i < images.size(); ++i) {
                list.append(Value::dictionary({{"special_id", std::to_string(i + 1)}, {"image", q.imageUrl(images[i])}}));
            }
            return shop::Reply::success().list(Value::dictionary({{"actlist", list}}));
        });
    }

    // Loaded needs both sections and a measured height, since the height comes from a separate
    // look at the first picture.
    bool loaded() {
        return waitFor([&] { return page->tableview()->numberOfSections() > 0 && HomeActivityViewController::rowHeight() > 0; });
    }

    std::shared_ptr<RouteRecorder> recorder = std::make_shared<RouteRecorder>();
    std::shared_ptr<HomeActivityViewController> page;
    std::atomic<int> requests{0};
};

TEST_F(HomeActivityViewControllerTest, RowsTakeTheFirstPicturesHeightAndTapsRouteTheActivity) {
    // The seed pictures are 750 × 300, so each row is 300 × W / 750 high, which is 150 at W = 375.
    // Every activity is a section of one row with a footer 20 × ratio high.
    page->startUpNetworkLoading();
    ASSERT_TRUE(loaded());
    const double W = kit::Screen::main().width();
    std::size_t activities = server.catalogue().get("activities").count();
    kit::TableView& table = *page->tableview();
    ASSERT_EQ(table.numberOfSections(), static_cast<int>(activities));
    EXPECT_DOUBLE_EQ(HomeActivityViewController::rowHeight(), 300 * W / 750) << "the seed's pictures are 750 x 300";
    for (int section = 0; section < 3; ++section) {
        EXPECT_EQ(table.numberOfRows(section), 1);
        EXPECT_DOUBLE_EQ(table.rectForRow(kit::IndexPath::forRow(0, section)).height(), 300 * W / 750);
        EXPECT_DOUBLE_EQ(table.rectForFooter(section).height(), 20 * kelvora::ratio());
    }

    // Tapping section 1 hands over the second activity's route, with type activity and value "2".
    ASSERT_TRUE(kit::ListTouch::tapRow(table, kit::IndexPath::forRow(0, 1)));
    ASSERT_EQ(recorder->routes.size(), 1u);
    EXPECT_EQ(recorder->routes[0], Value::dictionary({{"type", "activity"}, {"value", "2"}}));

    // A second start sends no request to the server and keeps the list as it was.
    long long asked = serverRequests();
    page->startUpNetworkLoading();
    advance(1);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(serverRequests(), asked) << "a second selection loads nothing";
    EXPECT_EQ(page->listArr().count(), activities);
}

TEST_F(HomeActivityViewControllerTest, RowHeightFollowsTheFirstPictureOrFallsBack) {
    const double W = kit::Screen::main().width();
    struct Case {
        const char* firstImage;
        double height;
    };
    // A 100 × 200 first picture gives 200 × W / 100 = 2W. A picture that cannot be loaded falls
    // back to 0.4 × W, the same ratio as 300 / 750.
    for (const Case& c : {Case{"images/tall_100x200.png", 2 * W}, Case{"images/no-such-picture.png", W * 0.4}}) {
        // The height is reset for each case, because once measured it would be reused by the fresh
        // page.
        HomeActivityViewController::resetRowHeight();
        serveActivities({c.firstImage, "images/activity-2_750x300.png"});
        auto fresh = kit::make<HomeActivityViewController>();
        window->setRootViewController(fresh);
        page = fresh;
        page->startUpNetworkLoading();
        ASSERT_TRUE(loaded()) << c.firstImage;
        EXPECT_DOUBLE_EQ(HomeActivityViewController::rowHeight(), c.height) << c.firstImage;
        EXPECT_DOUBLE_EQ(page->tableview()->rectForRow(kit::IndexPath::forRow(0, 1)).height(), c.height);
    }
}

TEST_F(HomeActivityViewControllerTest, NoActivitiesOrNoFirstPictureShowNoRows) {
    // One case has no activities, the other a first activity whose image is empty. Either way the
    // list keeps what the server sent, but no section shows and the height stays 0.
    for (const std::vector<std::string>& images : {std::vector<std::string>{}, std::vector<std::string>{"", "images/a_10x10.png"}}) {
        serveActivities(images);
        auto fresh = kit::make<HomeActivityViewController>();
        window->setRootViewController(fresh);
        int before = requests;
        fresh->startUpNetworkLoading();
        // The test waits on the request count instead of loaded(), which can never become true
        // here.
        ASSERT_TRUE(waitFor([&] { return requests == before + 1; }));
        ASSERT_TRUE(waitForIdle());  // the reply and the background look at the first picture are done
        EXPECT_EQ(fresh->listArr().count(), images.size());
        EXPECT_EQ(fresh->tableview()->numberOfSections(), 0);
        EXPECT_EQ(HomeActivityViewController::rowHeight(), 0);
    }
}
