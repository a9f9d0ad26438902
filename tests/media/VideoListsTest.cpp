// The home video tab and the video search results against the local shop server: the category
// bar's layout, paging with pull-down and pull-up, replies for another category dropped, failed
// loads ending their spinner without moving the page counter, and taps opening the video.

#include "media/HomeVideoViewController.h"

#include <gtest/gtest.h>

#include "app/MainStoryboard.h"
#include "catalogue/ViewControllerDelegate.h"
#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Button.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "media/VideoCateHeader.h"
#include "media/VideoListViewController.h"
#include "shopserver/Registry.h"
#include "tests/support/ShopFixture.h"

using kelvora::HomeVideoViewController;
using kelvora::VideoListViewController;
using kit::Value;

namespace {

// Records each route the tab hands to its delegate, so a cell tap can be checked without opening
// another screen.
class RouteRecorder : public kelvora::ViewControllerDelegate {
public:
    void gotoValue(kit::ViewController&, const Value& value) override { routes.push_back(value); }
    std::vector<Value> routes;
};

// Takes video_id from each record in order, so that lists compare as plain string vectors.
std::vector<std::string> ids(const Value& records) {
    std::vector<std::string> out;
    for (const Value& record : records.items()) out.push_back(record["video_id"].text());
    return out;
}

}  // namespace

class VideoListsTest : public ShopFixture {
protected:
    VideoListsTest() {
        kelvora::registerMainStoryboard();
        // Both video actions are wrapped before any screen exists, so every request the tab sends
        // is counted.
        counted("video.getVideoList");
        counted("video.getVideoCate");
        stack = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        window->setRootViewController(stack);
    }

    // Counts the requests of the action, then answers as before.
    void counted(const std::string& name) {
        // Takes the handler already registered under the name and re-registers the name with a
        // wrapper around it; the action must already exist, since original is dereferenced. The
        // counter is the shared map, captured by shared_ptr, so every wrapper counts into one map
        // that outlives this call.
        auto original = server.registry().action(name);
        auto counter = requests;
        server.registry().addAction(name, [counter, name, handler = original->handler](shop::Request& request) {
            ++(*counter)[name];
            return handler(request);
        });
    }
    // operator[] makes a zero entry for an action that was never sent, so this returns 0 in that
    // case.
    int sent(const std::string& name) { return (*requests)[name]; }

    // Instantiates the tab, routes its taps to the recorder and pushes it; if the scene makes
    // another type it records a failure naming that type and returns null.
    std::shared_ptr<HomeVideoViewController> openTab() {
        auto screen = kit::Storyboard::main()->instantiate("HomeVideoViewController");
        auto tab = std::dynamic_pointer_cast<HomeVideoViewController>(screen);
        if (!tab) {
            ADD_FAILURE() << "the tab's scene made " << (screen ? screen->typeName() : "nothing");
            return tab;
        }
        tab->setDelegate(router);
        stack->pushViewController(tab, false);
        return tab;
    }

    // A grid counts as spinning while either its pull-down header or its pull-up footer is
    // refreshing.
    bool spinning(kit::ScrollView& grid) {
        return kit::RefreshHeader::of(grid)->isRefreshing() || kit::RefreshFooter::of(grid)->isRefreshing();
    }
    // True once both spinners have stopped within waitFor's default time limit.
    bool settled(kit::ScrollView& grid) {
        return waitFor([&] { return !spinning(grid); });
    }

    std::shared_ptr<std::map<std::string, int>> requests = std::make_shared<std::map<std::string, int>>();
    std::shared_ptr<RouteRecorder> router = std::make_shared<RouteRecorder>();
    std::shared_ptr<kit::NavigationController> stack;
};

TEST_F(VideoListsTest, TheTabLoadsOnItsFirstSelectionOnly) {
    auto tab = openTab();
    // A wait that never succeeds works as a 0.2 s pause, long enough for any request sent on push
    // to have arrived.
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(sent("video.getVideoList") + sent("video.getVideoCate"), 0) << "nothing before the first selection";
    // The first selection starts both loads; calling it a second time sends nothing more, as the
    // counts of one below show.
    tab->startUpNetworkLoading();
    ASSERT_TRUE(settled(*tab->collectionview()));
    // The bar's buttons come from the category reply, and this server gives four.
    ASSERT_TRUE(waitFor([&] { return tab->videoCateHeader()->buttons().size() == 4; }));
    EXPECT_EQ(ids(tab->videoList()), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    tab->startUpNetworkLoading();
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(sent("video.getVideoList"), 1);
    EXPECT_EQ(sent("video.getVideoCate"), 1);
    // The grid starts just below the category bar, whose height grows with its rows of buttons.
    EXPECT_DOUBLE_EQ(tab->collectionview()->frame().minY(), tab->videoCateHeader()->height());

    // Item 1 is the second video, so the route carries the value 2.
    kit::Touch::tap(*tab->collectionview()->cellForItem(kit::IndexPath::forItem(1, 0)));
    ASSERT_EQ(router->routes.size(), 1u);
    EXPECT_EQ(router->routes[0]["type"].text(), "video");
    EXPECT_EQ(router->routes[0]["value"].text(), "2");
}

TEST_F(VideoListsTest, PagesGrowAndAPullDownKeepsOnlyPageOne) {
    auto tab = openTab();
    tab->startUpNetworkLoading();
    ASSERT_TRUE(settled(*tab->collectionview()));
    // Each pull-up asks for the next page of six videos.
    kit::RefreshFooter::of(*tab->collectionview())->beginRefreshing();
    ASSERT_TRUE(settled(*tab->collectionview()));
    EXPECT_EQ(tab->videoList().count(), 12u);
    EXPECT_EQ(tab->currentPage(), 2);
    kit::RefreshFooter::of(*tab->collectionview())->beginRefreshing();  // past the last page
    ASSERT_TRUE(settled(*tab->collectionview()));
    EXPECT_EQ(tab->videoList().count(), 12u);
    // Past the last page the counter still moves on to 3, although no videos are added.
    EXPECT_EQ(tab->currentPage(), 3);
    // A pull-down resets to page 1 and replaces the list with that page alone.
    kit::RefreshHeader::of(*tab->collectionview())->beginRefreshing();
    ASSERT_TRUE(settled(*tab->collectionview()));
    EXPECT_EQ(tab->videoList().count(), 6u);
    EXPECT_EQ(tab->currentPage(), 1);
}

TEST_F(VideoListsTest, ACategoryShowsOnlyItsVideosAndLateRepliesOfAnotherAreDropped) {
    auto tab = openTab();
    tab->startUpNetworkLoading();
    ASSERT_TRUE(settled(*tab->collectionview()));
    ASSERT_TRUE(waitFor([&] { return tab->videoCateHeader()->buttons().size() == 4; }));
    auto buttons = tab->videoCateHeader()->buttons();
    auto bar = tab->videoCateHeader();
    // Two clicks in a row, so the second category's request goes out before the first one has
    // answered.
    bar->buttonDidClicked(*buttons[0]);
    bar->buttonDidClicked(*buttons[1]);  // before the first category's reply
    // This wait returns false on timeout without failing the test; the checks below decide.
    waitFor([&] { return ids(tab->videoList()) == std::vector<std::string>{"4", "5", "6"}; });
    // The fixed pause gives the first category's late reply time to arrive, and it must not
    // overwrite the list.
    waitFor([] { return false; }, 0.3);
    EXPECT_EQ(tab->cateID(), "2");
    EXPECT_EQ(ids(tab->videoList()), (std::vector<std::string>{"4", "5", "6"}));
    EXPECT_FALSE(buttons[0]->isSelected());
    EXPECT_TRUE(buttons[1]->isSelected());
    bar->buttonDidClicked(*buttons[1]);  // the chosen one again: still chosen, page 1 again
    EXPECT_TRUE(buttons[1]->isSelected());
    // Clicking the chosen category again reloads page 1, which gives the same three videos.
    ASSERT_TRUE(settled(*tab->collectionview()));
    EXPECT_EQ(tab->videoList().count(), 3u);
}

TEST_F(VideoListsTest, AFailedLoadEndsItsSpinnerAndKeepsThePage) {
    auto tab = openTab();
    tab->startUpNetworkLoading();
    ASSERT_TRUE(settled(*tab->collectionview()));
    // Replaces the counting wrapper with an action that always fails with status 500.
    server.registry().addAction("video.getVideoList", [](shop::Request&) {
        return shop::Reply::failure(500, "服务器忙");
    });
    kit::RefreshFooter::of(*tab->collectionview())->beginRefreshing();
    ASSERT_TRUE(settled(*tab->collectionview()));
    EXPECT_EQ(tab->currentPage(), 1) << "the counter stays at the last page shown";
    EXPECT_EQ(tab->videoList().count(), 6u);
}

TEST_F(VideoListsTest, TheCategoryBarLaysOutFourToARow) {
    auto bar = kit::make<kelvora::VideoCateHeader>();
    double r = kelvora::ratio();
    std::string measured = "全部";
    // h is the measured height of one line of 13-point text.
    double h = kelvora::Utility::getTextString(&measured, kelvora::Palette::font(13), 1e6f).height;
    bar->setSourceArr(Value::array());
    // Even with no categories the bar keeps a height of 30 scaled points.
    EXPECT_NEAR(bar->height(), 30 * r, 1e-3) << "no categories: an empty bar";
    Value five = Value::array();
    // Five categories make two rows of buttons: four, then one.
    for (int i = 1; i <= 5; ++i) five.append(Value::dictionary({{"vc_id", std::to_string(i)}, {"vc_name", "类" + std::to_string(i)}}));
    bar->setSourceArr(five);
    EXPECT_EQ(bar->buttons().size(), 5u);
    EXPECT_EQ(bar->subviews().size(), 5u + 4u) << "dots after the first three and after the last";
    // The height is 30 scaled points, two text lines, 24 scaled points and 30 more; with r = 1 and
    // h = 16, for example, it is 30 + 32 + 24 + 30 = 116.
    EXPECT_NEAR(bar->height(), 30 * r + 2 * h + 24 * r + 30 * r, 1e-3);
    // The fifth button starts the second row at x = 0.
    EXPECT_DOUBLE_EQ(bar->buttons()[4]->frame().minX(), 0);
}

TEST_F(VideoListsTest, SearchResultsPageAndOpenTheVideo) {
    // The search list takes its whole request entry through _configDic and loads when it is
    // pushed.
    auto list = kit::Storyboard::main()->instantiateAs<VideoListViewController>("VideoListViewController");
    Value entry = Value::dictionary({{"keyword", "跟着视频"}, {"cate", "2"}});
    list->setValueForKey("_configDic", entry);
    stack->pushViewController(list, false);
    ASSERT_TRUE(settled(*list->collectionview()));
    EXPECT_EQ(list->navigationItem()->title(), "跟着视频");
    // Checked on the test's own entry, which the screen fills with the action name and the page it
    // sends.
    EXPECT_EQ(entry["c"].text(), "goods.getAllChoose") << "the screen sends the entry it was handed";
    EXPECT_EQ(list->videoItemArray().count(), 6u);
    kit::RefreshFooter::of(*list->collectionview())->beginRefreshing();
    ASSERT_TRUE(settled(*list->collectionview()));
    // After one pull-up the entry's page is 2 and twelve results show.
    EXPECT_EQ(entry["page"].intValue(), 2);
    EXPECT_EQ(list->videoItemArray().count(), 12u);

    // Item 7 is the eighth result, video 8, which opens the NewVideoDetailViewController scene
    // with videoID set.
    list->didSelectItem(*list->collectionview(), kit::IndexPath::forItem(7, 0));
    // One transition plus a 0.05 s margin lets the push finish.
    advance(kit::ViewController::transitionDuration + 0.05);
    auto opened = stack->topViewController();
    EXPECT_EQ(opened->storyboardIdentifier(), "NewVideoDetailViewController");
    EXPECT_EQ(opened->valueForKey("videoID").text(), "8");
}
