/*
 * Drives the home container through the whole "Main" storyboard against the fixture's shop server:
 * the start screen, the token request that gates the first page, retries when the network returns
 * or the home reappears, lazy page loads, routes, search and reset notifications, and update
 * alerts. ProbePage stands in for the three home pages and records the stored token at each load.
 * StandInViewController stands in for destination scenes and keeps the values handed to it.
 * ActionLog wraps server actions to record, across the server's threads, which requests were
 * answered and in what order. The constructor sets defaults and wraps "token.index". A test may
 * wrap more actions before `launch()`, which must run before `shell`, `home` or the stack helpers
 * are used.
 */
#include "catalogue/MainViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "app/MainStoryboard.h"
#include "catalogue/HomeChildPage.h"
#include "catalogue/HomeLifeViewController.h"
#include "core/Notifications.h"
#include "core/SpaceViewController.h"
#include "tests/support/StandInViewController.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/Reachability.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Application.h"
#include "kit/ui/Color.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Make.h"
#include "kit/ui/ModalAlert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::MainViewController;
using kelvora::StandInViewController;
using kit::Value;

namespace {

// A home page that keeps the child page contract and remembers the token it saw at each load.
class ProbePage : public kit::ViewController, public kelvora::HomeChildPage {
public:
    // The load is recorded only when `beginFirstLoad()` lets it through. The tests count these
    // entries to check that each page starts once, plus once per update request.
    void startUpNetworkLoading() override {
        if (!beginFirstLoad()) return;
        loads.push_back(kit::UserDefaults::standard().stringForKey("UserToken"));
    }
    // Each entry is the "UserToken" default as read at that load, so a test can compare it with
    // the token the server returned.
    std::vector<std::string> loads;
};

// The names of the actions the server answered, in order (the server answers on its own threads).
struct ActionLog {
    // Guards `names`, because handlers append from server threads while the test thread reads.
    std::mutex mutex;
    std::vector<std::string> names;
    void add(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        names.push_back(name);
    }
    // Returns a copy taken under the lock, so the test can inspect it while the server keeps
    // appending.
    std::vector<std::string> snapshot() {
        std::lock_guard<std::mutex> lock(mutex);
        return names;
    }
};

// The store page the forced-update alert must open. The ForcedUpdate test expects exactly this one
// URL.
constexpr const char* kStorePage = "https://store.example/app/kelvora";

}  // namespace

class MainViewControllerTest : public ShopFixture {
protected:
    MainViewControllerTest() {
        // Marks the app as launched before, so launches here take the later-launch path.
        kit::UserDefaults::standard().setObject("everLaunched", true);
        // The local version "1.9" is what the update cases compare against: "1.10" and "1.9.1" are
        // newer, while "1.9.0" and "1.8.12" are not.
        kit::Config::shared().set("app.version", "1.9");
        kit::Config::shared().set("app.store.url", kStorePage);
        // Every test logs token requests, so counts of "token.index" can show that the token is
        // asked for once.
        logAction("token.index");
    }

    // Answers the action as before, and notes it in the log.
    void logAction(const std::string& name) {
        // Takes the handler already registered under `name`. The assertion stops the helper if
        // none exists.
        auto original = server.registry().action(name);
        ASSERT_TRUE(original.has_value()) << name;
        // The lambda keeps its own copy of the shared log, so it stays valid on server threads.
        // The action is registered again under the same name and access, which leaves its answer
        // unchanged.
        auto log = actions;
        server.registry().addAction(
            name,
            [log, name, handler = original->handler](shop::Request& request) {
                log->add(name);
                return handler(request);
            },
            original->access);
    }

    void setServerVersion(const std::string& version, const std::string& need) {
        // The token answer carries this record, so a later launch receives it; the forced-update
        // test depends on that.
        server.catalogue().set("version", Value::dictionary({{"update_version", version},
                                                            {"update_need", need},
                                                            {"update_title", "发现新版本"},
                                                            {"update_intro", "修复了一些问题"}}));
    }

    // The storyboard "Main" with probe pages in the home container, shown in the key window.
    void launch(bool probePages = true) {
        // Registers the storyboard before `Storyboard::main()` is read. With `probePages` false,
        // the real HomeLifeViewController stays in place for tests that need its network loads.
        kelvora::registerMainStoryboard();
        auto board = kit::Storyboard::main();
        if (probePages) {
            for (const char* scene : {"HomeLifeViewController", "HomeVideoViewController", "HomeActivityViewController"}) {
                board->registerScene(scene, [] { return std::static_pointer_cast<kit::ViewController>(kit::make<ProbePage>()); });
            }
        }
        // Stand-ins record what the container hands over; the lists have their own tests.
        for (const char* scene : {"couponWebViewController", "SearchViewController", "GoodsListViewController",
                                  "VideoListViewController", "StoreListViewController"}) {
            board->registerScene(scene, [scene] {
                auto screen = kit::make<StandInViewController>(scene);
                screen->acceptKeys({"titleStr", "urlString", "couponsID"});
                return std::static_pointer_cast<kit::ViewController>(screen);
            });
        }
        // The initial scene must be a tab bar controller. `home` is the top of tab 0's navigation
        // stack.
        shell = std::dynamic_pointer_cast<kit::TabBarController>(board->instantiateInitial());
        ASSERT_TRUE(shell);
        window->setRootViewController(shell);
        home = std::dynamic_pointer_cast<MainViewController>(stack(0)->topViewController());
        ASSERT_TRUE(home);
    }

    bool tokenAnswered() {
        // Needs probe pages: `page()` uses a reference `dynamic_cast`, which throws
        // `std::bad_cast` when the first page is the real one.
        return waitFor([this] { return !page(home->vc1()).loads.empty(); });
    }

    // Launch, token answer, then the start screen's three seconds and its fade.
    void launchPastStartScreen() {
        launch();
        ASSERT_TRUE(tokenAnswered());
        // The extra second covers the fade. At `startImageSeconds + 0.05` the start screen is
        // still presented.
        advance(kelvora::SpaceViewController::startImageSeconds + 1.0);
    }

    std::shared_ptr<kit::NavigationController> stack(int tab) {
        // `at()` throws for a tab beyond the shell's count. The tests use tabs 0 to 4.
        return std::dynamic_pointer_cast<kit::NavigationController>(shell->viewControllers().at(tab));
    }
    static ProbePage& page(const kit::ViewController::Ptr& screen) { return dynamic_cast<ProbePage&>(*screen); }
    std::shared_ptr<StandInViewController> topStandIn(int tab) {
        return std::dynamic_pointer_cast<StandInViewController>(stack(tab)->topViewController());
    }
    // The scene on top of the tab's stack: a stand-in's scene, else the screen's class.
    std::string topScene(int tab) {
        auto standIn = topStandIn(tab);
        // Falls back to the screen's type name for real screens such as MyOrderViewController
        // pushed by a reset request.
        return standIn ? standIn->sceneName() : stack(tab)->topViewController()->typeName();
    }
    // Waits a little past the push or pop animation, so stacks and tab-bar visibility have
    // settled.
    void finishTransitions() { advance(kit::ViewController::transitionDuration + 0.05); }

    // Shared so wrapped handlers can outlive or race the fixture.
    std::shared_ptr<ActionLog> actions = std::make_shared<ActionLog>();
    std::shared_ptr<kit::TabBarController> shell;
    std::shared_ptr<MainViewController> home;
};

TEST_F(MainViewControllerTest, LaunchCoversTheShellAsksForTheTokenOnceAndStartsTheFirstPageWithItsAnswer) {
    launch();
    auto startImage = home->startImageView();
    ASSERT_TRUE(startImage);
    // Before the token answer, the start image covers the shell's view and SpaceViewController is
    // presented over it.
    EXPECT_EQ(startImage->superviewPointer(), shell->view().get());
    EXPECT_EQ(shell->presentedViewController(), home->spaceVC());
    EXPECT_TRUE(std::dynamic_pointer_cast<kelvora::SpaceViewController>(home->spaceVC()));
    EXPECT_TRUE(page(home->vc1()).loads.empty()) << "the first page waits for the token answer";

    ASSERT_TRUE(tokenAnswered());
    std::string token = kit::UserDefaults::standard().stringForKey("UserToken");
    EXPECT_FALSE(token.empty());
    // The first page loads once, with the token just stored. The other two pages stay unloaded
    // until selected.
    EXPECT_EQ(page(home->vc1()).loads, std::vector<std::string>{token});
    EXPECT_TRUE(page(home->vc2()).loads.empty());
    EXPECT_TRUE(page(home->vc3()).loads.empty());
    EXPECT_EQ(home->vc1()->title(), "Kelvora生活");
    EXPECT_EQ(home->vc2()->title(), "视频GO");
    EXPECT_EQ(home->vc3()->title(), "活动");
    EXPECT_EQ(page(home->vc1()).delegate(), home);
    EXPECT_EQ(shell->tabBar()->selectedTintColor(), kit::Color::fromRGB(239, 72, 36));

    advance(kelvora::SpaceViewController::startImageSeconds + 1.0);
    EXPECT_FALSE(shell->presentedViewController());
    EXPECT_EQ(startImage->superviewPointer(), nullptr);
    EXPECT_TRUE(kit::Touch::showsText(*window, "Kelvora"));
    EXPECT_TRUE(kit::Touch::showsText(*window, "首页"));
    // Only one request reached the server, so the launch asked for the token exactly once.
    EXPECT_EQ(actions->snapshot(), std::vector<std::string>{"token.index"});
}

// As the start image fades on a later launch, what shows is the home, never an empty window.
TEST_F(MainViewControllerTest, TheStartImageFadesIntoTheHome) {
    launch();
    ASSERT_TRUE(tokenAnswered());
    // At 0.05 s past the start image the space screen is still presented. The shell's view is
    // already in the window, so the home shows through the fade.
    advance(kelvora::SpaceViewController::startImageSeconds + 0.05);
    ASSERT_TRUE(shell->presentedViewController()) << "still fading";
    EXPECT_NE(shell->view()->superview(), nullptr);
    EXPECT_TRUE(kit::Touch::showsText(*window, "首页"));
    EXPECT_TRUE(kit::Touch::showsText(*window, "Kelvora生活"));
    advance(1.0);
    EXPECT_FALSE(shell->presentedViewController());
    EXPECT_TRUE(kit::Touch::showsText(*window, "首页"));
}

TEST_F(MainViewControllerTest, TheLifeTabLoadsItsBannerAndFeedOnlyAfterTheTokenAnswer) {
    logAction("home.index");
    logAction("home.getArtVideo");
    launch(false);
    auto life = std::dynamic_pointer_cast<kelvora::HomeLifeViewController>(home->vc1());
    ASSERT_TRUE(life);
    // With the real life page, nothing has been fetched before the token request is answered.
    EXPECT_FALSE(life->MARKER()) << "nothing loads before the token answer";
    EXPECT_EQ(life->delegate(), home);
    ASSERT_TRUE(waitFor([&] { return life->bannerArr().count() > 0 && life->listArr().count() > 0; }));
    std::vector<std::string> names = actions->snapshot();
    // At least three answered actions, with the token first and asked only once. The home's own
    // requests therefore come after it.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.front(), "token.index");
    EXPECT_EQ(std::count(names.begin(), names.end(), "token.index"), 1);
    EXPECT_TRUE(life->MARKER());
}

TEST_F(MainViewControllerTest, WithoutATokenAnswerTheFirstPageWaitsForAnUpdateRequest) {
    server.registry().addAction("token.index", [log = actions](shop::Request&) {
        log->add("token.index");
        // A failure reply answers the request without giving a token.
        return shop::Reply::failure(500, "服务器忙");
    });
    launch();
    ASSERT_TRUE(waitFor([this] { return !actions->snapshot().empty(); }));
    // Waiting for idle ensures the refusal was processed before checking that nothing loaded.
    ASSERT_TRUE(waitForIdle());  // the refusal has been handled
    EXPECT_TRUE(page(home->vc1()).loads.empty());

    // The post is handled synchronously. One load right after it shows that an update request
    // starts the waiting first page.
    kit::NotificationCenter::defaultCenter().post(kelvora::kResetFrameNotification,
                                                  Value::dictionary({{kelvora::kUpdatePage, "kUpdatePage"}}));
    EXPECT_EQ(page(home->vc1()).loads.size(), 1u);
}

TEST_F(MainViewControllerTest, ALaunchWithTheServerDownLoadsTheHomeOnceTheNetworkComesBack) {
    int port = server.port();
    // Stops the server but keeps its port, so it can come back at the same address.
    server.stop();
    launch();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(page(home->vc1()).loads.empty());

    ASSERT_TRUE(server.start(port));
    kit::Reachability::shared().setStatusForTesting(kit::Reachability::Status::NotReachable);
    ASSERT_TRUE(waitForIdle());
    // Only the move from NotReachable to reachable asks again. The single logged "token.index"
    // shows the first attempt never reached the server.
    kit::Reachability::shared().setStatusForTesting(kit::Reachability::Status::ReachableViaWiFi);
    ASSERT_TRUE(tokenAnswered());
    EXPECT_FALSE(kit::UserDefaults::standard().stringForKey("UserToken").empty());
    EXPECT_EQ(actions->snapshot(), std::vector<std::string>{"token.index"});
}

// The server answers, but not with a token (a stalled reply, an overloaded server): the network
// state does not change, and the home asks again when it is shown again.
TEST_F(MainViewControllerTest, AFailedTokenRequestIsAskedAgainWhenTheHomeIsShownAgain) {
    // Atomic, because the handler reads it on a server thread while the test writes it.
    auto failing = std::make_shared<std::atomic<bool>>(true);
    auto original = server.registry().action("token.index");
    server.registry().addAction(
        "token.index",
        [log = actions, failing, handler = original->handler](shop::Request& request) {
            log->add("token.index");
            // A 503 is an answer, not a network failure, so reachability stays as it is.
            if (*failing) return shop::Reply::httpError(503, "busy");
            return handler(request);
        },
        original->access);
    launch();
    // The start screen is passed first, so the tab switches below reveal the home again.
    advance(kelvora::SpaceViewController::startImageSeconds + 1.0);
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(page(home->vc1()).loads.empty());
    ASSERT_FALSE(actions->snapshot().empty());

    *failing = false;
    // Leaving and returning to tab 0 shows the home again, which asks for the token again.
    shell->setSelectedIndex(1);
    shell->setSelectedIndex(0);
    ASSERT_TRUE(tokenAnswered());
    std::size_t asked = actions->snapshot().size();
    shell->setSelectedIndex(1);
    shell->setSelectedIndex(0);
    ASSERT_TRUE(waitForIdle());
    // A second return after success adds no request and no second load.
    EXPECT_EQ(actions->snapshot().size(), asked) << "a token once received is not asked for again";
    EXPECT_EQ(page(home->vc1()).loads.size(), 1u);
}

TEST_F(MainViewControllerTest, PagesOneAndTwoLoadOnTheirFirstSelection) {
    launchPastStartScreen();
    ASSERT_TRUE(kit::Touch::tapText(*window, "视频GO"));
    // The first tap on "视频GO" loads the second page. Tapping back to a page already loaded never
    // loads it again.
    advance(0.5);
    EXPECT_EQ(page(home->vc2()).loads.size(), 1u);
    ASSERT_TRUE(kit::Touch::tapText(*window, "活动"));
    advance(0.5);
    ASSERT_TRUE(kit::Touch::tapText(*window, "视频GO"));
    advance(0.5);
    ASSERT_TRUE(kit::Touch::tapText(*window, "Kelvora生活"));
    advance(0.5);
    EXPECT_EQ(page(home->vc1()).loads.size(), 1u);
    EXPECT_EQ(page(home->vc2()).loads.size(), 1u);
    EXPECT_EQ(page(home->vc3()).loads.size(), 1u);
}

TEST_F(MainViewControllerTest, RoutesOpenTheirSceneWithTheirValuesAsText) {
    launchPastStartScreen();
    std::string token = kit::UserDefaults::standard().stringForKey("UserToken");
    // The activity value "7&uid=1" is percent-escaped to 7%26uid%3D1 inside the query, the token
    // is escaped too, and the URL starts at the server endpoint.
    std::string activityPage = server.endpoint() + "?c=special.spec&special_id=7%26uid%3D1&token=" +
                               kit::PercentEscape::escape(token);
    struct Case {
        Value route;
        std::string scene;
        Value handed;
    };
    // Numeric values are handed on as text: 31 becomes "31". A "url" route passes its link
    // unchanged and hands no activityID. A coupon route's title is "分享有礼".
    const Case cases[] = {
        {Value::dictionary({{"type", "article"}, {"value", 31}}), "MagazineViewController",
         Value::dictionary({{"magazineID", "31"}})},
        {Value::dictionary({{"type", "goods"}, {"value", "1001"}}), "GoodsDetailViewController",
         Value::dictionary({{"goodID", "1001"}})},
        {Value::dictionary({{"type", "video"}, {"value", 12}}), "NewVideoDetailViewController",
         Value::dictionary({{"videoID", "12"}})},
        {Value::dictionary({{"type", "activity"}, {"value", "7&uid=1"}}), "WebViewController",
         Value::dictionary({{"titleStr", "活动"}, {"activityID", "7&uid=1"}, {"urlString", activityPage}})},
        {Value::dictionary({{"type", "url"}, {"value", "http://127.0.0.1/page.html"}}), "WebViewController",
         Value::dictionary({{"titleStr", "活动"}, {"urlString", "http://127.0.0.1/page.html"}})},
        {Value::dictionary({{"type", "coupon"}, {"value", 5}}), "couponWebViewController",
         Value::dictionary({{"titleStr", "分享有礼"}, {"couponsID", "5"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route.description());
        home->gotoValue(*home, c.route);
        finishTransitions();
        auto opened = stack(0)->topViewController();
        ASSERT_NE(opened, home);
        EXPECT_EQ(opened->storyboardIdentifier(), c.scene);
        // Only listed keys are compared, so the other values a screen receives are not checked.
        for (const std::string& key : c.handed.keys()) EXPECT_EQ(opened->valueForKey(key), c.handed[key]) << key;
        EXPECT_TRUE(shell->tabBar()->isHidden());

        // Popping must bring back the tab bar and leave `hidesBottomBarWhenPushed` false on the
        // home, or later pushes would misbehave.
        stack(0)->popViewController(true);
        finishTransitions();
        EXPECT_EQ(stack(0)->topViewController(), home);
        EXPECT_FALSE(home->hidesBottomBarWhenPushed());
        EXPECT_FALSE(shell->tabBar()->isHidden());
    }
    EXPECT_FALSE(shell->presentedViewController()) << "coming back presents no second start screen";
}

// The shop's own feed holds only rows the home opens: a tap on any of them, to the feed's last
// page, pushes a screen.
TEST_F(MainViewControllerTest, EveryRowOfTheServedFeedOpensAScreen) {
    launch(false);
    for (const char* scene : {"MagazineViewController", "GoodsDetailViewController", "NewVideoDetailViewController",
                              "WebViewController"}) {
        // Registered after launch: these scenes are instantiated only when a row is tapped.
        kit::Storyboard::main()->registerScene(scene, [scene] {
            auto screen = kit::make<StandInViewController>(scene);
            screen->acceptKeys({"titleStr", "urlString", "activityID", "couponsID"});
            return std::static_pointer_cast<kit::ViewController>(screen);
        });
    }
    auto life = std::dynamic_pointer_cast<kelvora::HomeLifeViewController>(home->vc1());
    ASSERT_TRUE(life);
    // Waits for the first page and for the header refresh to end, so the pulls below do not
    // overlap it.
    ASSERT_TRUE(waitFor([&] { return life->listArr().count() > 0 && !kit::RefreshHeader::of(*life->tableview())->isRefreshing(); }));
    advance(kelvora::SpaceViewController::startImageSeconds + 1.0);
    // Each pass records the count, then pulls. The loop ends when a pull adds no rows; starting at
    // 0 guarantees at least one pull.
    for (std::size_t shown = 0; shown != life->listArr().count();) {
        shown = life->listArr().count();
        ASSERT_TRUE(kit::ListTouch::pullAtBottom(*life->tableview()));
        ASSERT_TRUE(waitFor([&] { return !kit::RefreshFooter::of(*life->tableview())->isRefreshing(); }));
    }
    ASSERT_GT(life->listArr().count(), 20u) << "the feed's every page";
    for (int row = 0; row < static_cast<int>(life->listArr().count()); ++row) {
        Value link = life->listArr()[static_cast<std::size_t>(row)]["link"];
        SCOPED_TRACE(link.description());
        ASSERT_TRUE(kit::ListTouch::tapRow(*life->tableview(), kit::IndexPath::forRow(row, 0)));
        finishTransitions();
        // Exactly two screens means the tap pushed one. The unanimated pop keeps the next row's
        // stack at one.
        ASSERT_EQ(stack(0)->viewControllers().size(), 2u) << "the row opened nothing";
        stack(0)->popViewController(false);
        finishTransitions();
    }
}

TEST_F(MainViewControllerTest, RoutesOfOtherTypesOrWithoutAValueOpenNothing) {
    launchPastStartScreen();
    // An unknown type, a capitalised type, a missing value, a dictionary value, a missing type and
    // a non-dictionary route each leave tab 0's stack at one screen.
    const Value routes[] = {
        Value::dictionary({{"type", "store"}, {"value", "8"}}),
        Value::dictionary({{"type", "Goods"}, {"value", "8"}}),
        Value::dictionary({{"type", "goods"}}),
        Value::dictionary({{"type", "goods"}, {"value", Value::dictionary({{"id", 8}})}}),
        Value::dictionary({{"value", "8"}}),
        Value("goods"),
    };
    for (const Value& route : routes) {
        home->gotoValue(*home, route);
        finishTransitions();
        EXPECT_EQ(stack(0)->viewControllers().size(), 1u) << route.description();
    }
}

TEST_F(MainViewControllerTest, SearchEntriesOpenTheirResultListOnTheSelectedTab) {
    launchPastStartScreen();
    struct Case {
        int tab;
        std::string cate;
        std::string scene;
    };
    const Case cases[] = {
        {0, "1", "GoodsListViewController"},
        {3, "2", "VideoListViewController"},
        {4, "3", "StoreListViewController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The list is pushed on the selected tab's stack. Categories "1", "2" and "3" pick goods,
        // video and store lists.
        shell->setSelectedIndex(c.tab);
        Value entry = Value::dictionary({{"keyword", "奶粉"}, {"cate", c.cate}});
        kit::NotificationCenter::defaultCenter().post(kelvora::kSearchKeyNotification, entry);
        finishTransitions();
        auto list = topStandIn(c.tab);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->sceneName(), c.scene);
        // The entry object itself is handed on, not a copy.
        EXPECT_TRUE(list->handedValues()["configDic"].sameStorage(entry)) << "the list gets the entry itself";
        EXPECT_TRUE(shell->tabBar()->isHidden());
    }
    // Tab 0 still holds the goods list from the first case.
    EXPECT_EQ(stack(0)->viewControllers().size(), 2u);

    shell->setSelectedIndex(1);
    // Category "4", no category, and a bare string push nothing on tab 1.
    for (const Value& entry : {Value::dictionary({{"keyword", "奶粉"}, {"cate", "4"}}),
                               Value::dictionary({{"keyword", "奶粉"}}), Value("奶粉")}) {
        kit::NotificationCenter::defaultCenter().post(kelvora::kSearchKeyNotification, entry);
        finishTransitions();
        EXPECT_EQ(stack(1)->viewControllers().size(), 1u) << entry.description();
    }
}

TEST_F(MainViewControllerTest, ResetRequestsSelectATabPushAScreenAndReloadTheFirstPage) {
    launchPastStartScreen();
    struct Case {
        const char* name;
        Value request;
        int selected;
        std::string pushed;  // on the selected tab; "" when nothing is
        std::size_t firstPageLoads;
    };
    // Cases run in order on one launch, so each starts where the last ended. The out-of-range and
    // negative tabs keep tab 0, and the two cases after "unknown scene" keep tab 3. Each update
    // request raises the first page's loads by one, from 1 to 2 to 3.
    const Case cases[] = {
        {"order list", Value::dictionary({{kelvora::kTabbarIndex, 4}, {kelvora::kSubIdentifier, "MyOrderViewController"}}),
         4, "MyOrderViewController", 1},
        {"back to the shop", Value::dictionary({{kelvora::kTabbarIndex, 0}}), 0, "", 1},
        {"tab out of range", Value::dictionary({{kelvora::kTabbarIndex, 9}, {kelvora::kSubIdentifier, "MyOrderViewController"}}),
         0, "", 1},
        {"negative tab", Value::dictionary({{kelvora::kTabbarIndex, -1}}), 0, "", 1},
        {"unknown scene", Value::dictionary({{kelvora::kTabbarIndex, 3}, {kelvora::kSubIdentifier, "NoSuchScene"}}), 3, "", 1},
        {"scene without tab", Value::dictionary({{kelvora::kSubIdentifier, "MyOrderViewController"}}), 3, "", 1},
        {"login", Value::dictionary({{kelvora::kUpdatePage, "kUpdatePage"}}), 3, "", 2},
        {"logout", Value::dictionary({{kelvora::kTabbarIndex, 0}, {kelvora::kUpdatePage, "kUpdatePage"}}), 0, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::size_t> depths;
        // Depths are taken before each post, so only the change a case makes is checked.
        for (int tab = 0; tab < 5; ++tab) depths.push_back(stack(tab)->viewControllers().size());
        kit::NotificationCenter::defaultCenter().post(kelvora::kResetFrameNotification, c.request);
        finishTransitions();
        EXPECT_EQ(shell->selectedIndex(), c.selected);
        for (int tab = 0; tab < 5; ++tab) {
            bool pushedHere = !c.pushed.empty() && tab == c.selected;
            EXPECT_EQ(stack(tab)->viewControllers().size(), depths[tab] + (pushedHere ? 1 : 0)) << "tab " << tab;
        }
        if (!c.pushed.empty()) {
            EXPECT_EQ(topScene(c.selected), c.pushed);
            EXPECT_TRUE(shell->tabBar()->isHidden());
        }
        EXPECT_EQ(page(home->vc1()).loads.size(), c.firstPageLoads);
    }

    // Posters that put the request in the user info are understood too.
    kit::NotificationCenter::defaultCenter().post(kelvora::kResetFrameNotification, {},
                                                  Value::dictionary({{kelvora::kTabbarIndex, 2}}));
    EXPECT_EQ(shell->selectedIndex(), 2);
}

TEST_F(MainViewControllerTest, UpdateAlertOnlyForANewerVersionComparedByComponents) {
    launchPastStartScreen();
    struct Case {
        std::string server;
        std::string need;
        std::vector<std::string> buttons;  // empty: no alert
    };
    // Versions compare by numeric components: "1.10" beats "1.9" though it sorts lower as text,
    // and "1.9.0" equals "1.9". An empty or non-numeric server version shows nothing. need "1"
    // adds "退出" at index 0 before "更新".
    const Case cases[] = {
        {"1.10", "1", {"退出", "更新"}}, {"2.0", "0", {"更新"}}, {"1.9.1", "", {"更新"}},
        {"1.9", "1", {}},                {"1.9.0", "1", {}},    {"1.8.12", "1", {}},
        {"", "1", {}},                   {"beta", "1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        home->checkVersion(Value::dictionary({{"update", Value::dictionary({{"update_version", c.server},
                                                                             {"update_need", c.need},
                                                                             {"update_title", "发现新版本"},
                                                                             {"update_intro", "修复了一些问题"}})}}));
        auto alert = kit::ModalAlert::frontmost();
        if (c.buttons.empty()) {
            EXPECT_FALSE(alert);
            continue;
        }
        ASSERT_TRUE(alert);
        EXPECT_EQ(lastAlert(), Value::dictionary({{"title", "发现新版本"}, {"message", "修复了一些问题"}}));
        ASSERT_EQ(alert->numberOfButtons(), static_cast<int>(c.buttons.size()));
        for (std::size_t i = 0; i < c.buttons.size(); ++i) EXPECT_EQ(alert->buttonIndexForTitle(c.buttons[i]), int(i));
        // Dismissed without an answer, so the next case starts with no alert.
        kit::ModalAlert::dismissAllWithoutAnswer();
    }
    // An answer without an "update" record shows no alert.
    home->checkVersion(Value::dictionary({{"token", "t"}}));
    EXPECT_FALSE(kit::ModalAlert::frontmost()) << "an answer without an update record";
}

TEST_F(MainViewControllerTest, ForcedUpdateFromTheTokenAnswerLeadsToTheStoreByEitherButton) {
    for (const char* button : {"退出", "更新"}) {
        SCOPED_TRACE(button);
        setServerVersion("1.10", "1");
        // Resetting the application clears the opened URLs. The store URL is set again afterwards,
        // so each round starts the same.
        kit::Application::shared().reset();
        kit::Config::shared().set("app.store.url", kStorePage);
        launch();
        ASSERT_TRUE(tokenAnswered());
        ASSERT_TRUE(kit::ModalAlert::frontmost());
        // Nothing opens before an answer. Either button then opens the store page exactly once.
        EXPECT_TRUE(kit::Application::shared().openedURLs().empty());
        ASSERT_TRUE(kit::AlertAnswer::byTitle(button));
        EXPECT_EQ(kit::Application::shared().openedURLs(), std::vector<std::string>{kStorePage});
        kit::ModalAlert::dismissAllWithoutAnswer();
    }
}

// The search button presents the search screen modally from the shell, with a cross dissolve.
TEST_F(MainViewControllerTest, SearchButtonPresentsTheSearchSheetCrossDissolving) {
    launchPastStartScreen();
    ASSERT_TRUE(kit::Touch::tapText(*window, "搜索"));
    auto presented = std::dynamic_pointer_cast<StandInViewController>(shell->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->sceneName(), "SearchViewController");
    EXPECT_EQ(presented->modalTransitionStyle(), kit::ModalTransitionStyle::CrossDissolve);
}
