// The home life tab against the local shop server: the filled tab and its routes, paging with
// replace, append, failures and a late reply, hearts that the server grants or refuses, and the
// favourite notifications across rows of different kinds.

#include "catalogue/HomeLifeViewController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

#include "catalogue/MediaTableViewCell.h"
#include "core/AppDelegate.h"
#include "core/InfiniteScrollView.h"
#include "core/FavouriteQueue.h"
#include "core/Notifications.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Make.h"
#include "kit/ui/ModalAlert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "shopserver/Reply.h"
#include "shopserver/Request.h"
#include "tests/catalogue/RouteRecorder.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/ShopFixture.h"

using kelvora::HomeLifeViewController;
using kelvora::MediaTableViewCell;
using kit::Value;

namespace {

// The feed action of the server, with a page that fails or is held back until released; a held
// page lets the other requests through meanwhile.
struct FeedControl {
    std::mutex mutex;
    std::condition_variable released;
    // The page whose request waits until release(). 0 holds none, as pages start at 1.
    long long heldPage = 0;
    // The page that is answered with a 500 failure instead of the seed's rows. 0 fails none.
    long long failingPage = 0;
    // Counts every feed request. It is atomic because the handler and the test read it on
    // different threads.
    std::atomic<int> calls{0};

    // Clearing heldPage under the lock wakes the waiting handler, which then answers from the
    // seed. The destructor calls this so no held request outlives the test.
    void release() {
        std::lock_guard lock(mutex);
        heldPage = 0;
        released.notify_all();
    }
};

// Collects type/value pairs into a set, so its size counts the distinct rows and any duplicate
// shows as a shortfall.
std::set<std::string> linksOf(const Value& rows) {
    std::set<std::string> links;
    for (const Value& row : rows.items()) links.insert(row["link"]["type"].text() + "/" + row["link"]["value"].text());
    return links;
}

}  // namespace

class HomeLifeViewControllerTest : public ShopFixture {
protected:
    HomeLifeViewControllerTest() {
        // The feed is wrapped before the page exists, so every one of its requests passes through
        // the control.
        wrapFeedAction();
        page = kit::make<HomeLifeViewController>();
        page->setDelegate(recorder);
        window->setRootViewController(kit::make<kit::NavigationController>(page));
        page->view();
    }

    ~HomeLifeViewControllerTest() override { feed->release(); }

    void wrapFeedAction() {
        // The server's own handler is kept and called last, once the failing and held checks are
        // done.
        shop::Handler original = server.registry().action("home.getArtVideo")->handler;
        // The handler holds its own shared reference to the control, apart from the fixture's
        // member.
        auto control = feed;
        server.registry().addAction("home.getArtVideo", [original, control](shop::Request& q) {
            long long asked = q.param("page").integerValue();
            control->calls++;
            // The failing page is checked before the lock, so a page set both to fail and to be
            // held fails at once.
            if (asked == control->failingPage) return shop::Reply::failure(500, "服务器忙");
            std::unique_lock lock(control->mutex);
            if (asked == control->heldPage) {
                // The predicate keeps the handler waiting through spurious wakeups until release
                // clears this page.
                control->released.wait(lock, [&] { return control->heldPage != asked; });
                lock.unlock();
            }
            return original(q);
        });
    }

    // The shop's own feed holds no store rows (the home opens none), but a store row the server
    // sends still shows as one: here the first page carries one in place of its fourth row.
    void serveAStoreRow() {
        // The home record is edited on a copy and set back whole. Row 3 is the fourth row, and it
        // is removed before the store row takes its place.
        Value home = server.catalogue().get("home").copy();
        Value feed = home["feed"].copy();
        feed.removeAt(3);
        feed.insert(3, Value::dictionary({{"type", "store"}, {"value", "1"}}));
        home.set("feed", feed);
        server.catalogue().set("home", home);
    }

    kit::TableView& table() { return *page->tableview(); }
    bool headerRefreshing() { return kit::RefreshHeader::of(table())->isRefreshing(); }
    bool footerRefreshing() { return kit::RefreshFooter::of(table())->isRefreshing(); }

    // Starts the tab and waits for the banner and the first page.
    void fill() {
        page->startUpNetworkLoading();
        // The first page holds 10 rows. Waiting for the header spinner to stop means the load has
        // fully ended, not just filled the list.
        ASSERT_TRUE(waitFor([&] { return page->listArr().count() == 10 && page->bannerArr().count() > 0 && !headerRefreshing(); }));
    }

    // Returns false when the pull at the bottom cannot be made; otherwise it waits for the footer
    // spinner to stop.
    bool pullUpAndWait() {
        if (!kit::ListTouch::pullAtBottom(table())) return false;
        return waitFor([&] { return !footerRefreshing(); });
    }

    std::shared_ptr<MediaTableViewCell> shownCell(int row) {
        // The row is scrolled to the top and the table laid out before the cell is fetched, so the
        // cell is on screen when it is asked for.
        table().scrollToRow(kit::IndexPath::forRow(row, 0), kit::TableViewScrollPosition::Top, false);
        table().layoutIfNeeded();
        return std::dynamic_pointer_cast<MediaTableViewCell>(table().cellForRow(kit::IndexPath::forRow(row, 0)));
    }

    // Returns -1 when no row links to that item, which is why callers assert a non-negative
    // result.
    int rowOf(const std::string& type, const std::string& value) {
        const Value& rows = page->listArr();
        for (std::size_t i = 0; i < rows.count(); ++i) {
            if (rows[i]["link"]["type"].text() == type && rows[i]["link"]["value"].text() == value) return static_cast<int>(i);
        }
        return -1;
    }

    std::shared_ptr<FeedControl> feed = std::make_shared<FeedControl>();
    std::shared_ptr<RouteRecorder> recorder = std::make_shared<RouteRecorder>();
    std::shared_ptr<HomeLifeViewController> page;
};

TEST_F(HomeLifeViewControllerTest, FirstLoadFillsBannerAndFeedOnceAndRoutesTaps) {
    fill();
    // After the first fill the page number is 1, MARKER is set, and the banner view is the table
    // header showing the first banner.
    EXPECT_EQ(page->currentPage(), 1);
    EXPECT_TRUE(page->MARKER());
    EXPECT_EQ(page->bannerView()->imageCount(), page->bannerArr().count());
    EXPECT_EQ(page->bannerView()->currImageView()->accessibilityLabel(), page->bannerArr()[0]["image"].stringValue());
    EXPECT_EQ(page->tableview()->tableHeaderView(), page->bannerView());

    Value first = page->listArr()[0];
    auto cell = shownCell(0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLB()->text(), first["gc_name"].text() + "  " + first["nc_name"].text());
    EXPECT_EQ(cell->subTitle()->text(), first["nc_collect"].text());
    EXPECT_FALSE(cell->collectionBT()->isHidden());

    // A row tap hands over the row's link unchanged, and a banner tap hands over the banner's
    // link.
    ASSERT_TRUE(kit::ListTouch::tapRow(table(), kit::IndexPath::forRow(0, 0)));
    ASSERT_EQ(recorder->routes.size(), 1u);
    EXPECT_EQ(recorder->routes[0], first["link"]);

    page->bannerView()->imageClick();
    ASSERT_EQ(recorder->routes.size(), 2u);
    EXPECT_EQ(recorder->routes[1], page->bannerArr()[0]["link"]);

    int calls = feed->calls;
    page->startUpNetworkLoading();
    advance(1);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(feed->calls, calls) << "MARKER keeps a second start from loading";
    // Clearing MARKER lets a start load again, and it still replaces the rows with page 1's 10
    // rather than appending.
    page->setMARKER(false);
    page->startUpNetworkLoading();
    EXPECT_TRUE(waitFor([&] { return feed->calls == calls + 1 && !headerRefreshing(); }));
    EXPECT_EQ(page->listArr().count(), 10u);
}

TEST_F(HomeLifeViewControllerTest, RowsOfEachKindShowTheirParts) {
    serveAStoreRow();
    fill();
    const double r = kelvora::ratio();
    struct Case {
        const char* type;
        bool heart;
        bool play;
        double height;
    };
    // Article, video, goods and store rows are 524 × ratio high and show the heart and the count.
    // Activity and url rows are 488 × ratio and show neither. Only video rows show the play image.
    for (const Case& c : {Case{"article", true, false, 524}, Case{"video", true, true, 524}, Case{"goods", true, false, 524},
                          Case{"store", true, false, 524}, Case{"activity", false, false, 488}, Case{"url", false, false, 488}}) {
        int row = -1;
        // Takes the first row of each link type.
        for (std::size_t i = 0; i < page->listArr().count() && row < 0; ++i) {
            if (page->listArr()[i]["link"]["type"].text() == c.type) row = static_cast<int>(i);
        }
        ASSERT_GE(row, 0) << c.type;
        EXPECT_DOUBLE_EQ(table().rectForRow(kit::IndexPath::forRow(row, 0)).height(), c.height * r) << c.type;
        auto cell = shownCell(row);
        ASSERT_TRUE(cell) << c.type;
        EXPECT_EQ(!cell->collectionBT()->isHidden(), c.heart) << c.type;
        EXPECT_EQ(!cell->subTitle()->isHidden(), c.heart) << c.type;
        EXPECT_EQ(!cell->playImage()->isHidden(), c.play) << c.type;
    }
}

TEST_F(HomeLifeViewControllerTest, PullUpAppendsPagesAndPullDownReplacesThem) {
    fill();
    // Pages come 10 at a time: 20, then 30, then 33 when the fourth page brings the last 3. One
    // more pull adds nothing, but currentPage still moves on to 5.
    std::size_t expected[] = {20, 30, 33, 33};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        ASSERT_TRUE(pullUpAndWait()) << "pull " << i;
        EXPECT_EQ(page->listArr().count(), expected[i]) << "pull " << i;
        EXPECT_EQ(page->currentPage(), static_cast<long long>(i + 2));
    }
    EXPECT_EQ(linksOf(page->listArr()).size(), 33u) << "no row twice";
    EXPECT_EQ(table().numberOfRows(0), 33);

    // A pull-down goes back to page 1 and replaces all rows with its 10.
    ASSERT_TRUE(kit::ListTouch::pullToRefresh(table()));
    ASSERT_TRUE(waitFor([&] { return !headerRefreshing(); }));
    EXPECT_EQ(page->currentPage(), 1);
    EXPECT_EQ(page->listArr().count(), 10u);
    EXPECT_EQ(table().numberOfRows(0), 10);
}

TEST_F(HomeLifeViewControllerTest, FailedLoadsEndTheirSpinnerAndKeepRowsAndPage) {
    fill();
    ASSERT_TRUE(pullUpAndWait());
    // Page 3 fails, so the rows stay at 20 and the page at 2. The alert shown for the failure is
    // dismissed before the next step.
    feed->failingPage = 3;
    ASSERT_TRUE(pullUpAndWait());
    EXPECT_EQ(page->listArr().count(), 20u);
    EXPECT_EQ(page->currentPage(), 2) << "a failed load-more does not move the page";
    kit::ModalAlert::dismissAllWithoutAnswer();

    // A failing page 1 on pull-down also keeps the 20 rows and page 2, rather than clearing to the
    // first page.
    feed->failingPage = 1;
    ASSERT_TRUE(kit::ListTouch::pullToRefresh(table()));
    ASSERT_TRUE(waitFor([&] { return !headerRefreshing(); }));
    EXPECT_EQ(page->listArr().count(), 20u);
    EXPECT_EQ(page->currentPage(), 2) << "a failed pull-down does not move the page";
    kit::ModalAlert::dismissAllWithoutAnswer();

    // With no failing page, the next pull asks for page 3 again and reaches 30 distinct rows.
    feed->failingPage = 0;
    ASSERT_TRUE(pullUpAndWait());
    EXPECT_EQ(page->listArr().count(), 30u);
    EXPECT_EQ(linksOf(page->listArr()).size(), 30u);
}

TEST_F(HomeLifeViewControllerTest, LateReplyOfAnOlderLoadNeitherReplacesNorDuplicates) {
    fill();
    ASSERT_TRUE(pullUpAndWait());
    // The first 10 rows are kept to compare with after the late reply has come in.
    Value firstPage = Value::fromArray({page->listArr().items().begin(), page->listArr().items().begin() + 10});

    feed->heldPage = 3;
    ASSERT_TRUE(kit::ListTouch::pullAtBottom(table()));
    // Three calls mean pages 1, 2 and then the held page 3 have all reached the handler.
    ASSERT_TRUE(waitFor([&] { return feed->calls >= 3; })) << "page 3 is asked for and held";
    ASSERT_TRUE(kit::ListTouch::pullToRefresh(table()));
    ASSERT_TRUE(waitFor([&] { return !headerRefreshing(); }));
    EXPECT_EQ(page->listArr().count(), 10u);

    // Releasing lets the stale page 3 reply arrive after the reload to page 1. It must end its own
    // spinner but change neither the rows nor the page.
    feed->release();
    ASSERT_TRUE(waitFor([&] { return !footerRefreshing(); })) << "the late reply ends its spinner";
    EXPECT_EQ(page->listArr(), firstPage) << "the late third page is dropped";
    EXPECT_EQ(page->currentPage(), 1);

    // After the dropped reply the next pull asks for page 2, so the rows reach 20 with no repeats.
    ASSERT_TRUE(pullUpAndWait());
    EXPECT_EQ(page->listArr().count(), 20u);
    EXPECT_EQ(linksOf(page->listArr()).size(), 20u);
}

TEST_F(HomeLifeViewControllerTest, HeartGrantedPostsItsKindsNotificationAndUpdatesTheRow) {
    logIn();
    fill();
    // Goods item 4 is in the first page of the seed's feed.
    int row = rowOf("goods", "4");
    ASSERT_GE(row, 0);
    long long before = page->listArr()[static_cast<std::size_t>(row)]["nc_collect"].integerValue();
    std::vector<Value> posted;
    // owner only identifies these observers to the notification center.
    auto owner = std::make_shared<int>(0);
    for (const char* name : {kelvora::kLoveGoodsNotification, kelvora::kLoveVideoNotification}) {
        // posted is captured by reference, and each observer copies the name it listens for.
        kit::NotificationCenter::defaultCenter().addObserver(owner, name, [&posted, name](const kit::Notification& note) {
            posted.push_back(Value::dictionary({{"name", name}, {"object", note.object}}));
        });
    }

    auto cell = shownCell(row);
    ASSERT_TRUE(cell);
    // The first tap turns the heart on. The granted reply posts one goods notification with type
    // 1, id "4" and the count plus one, and the row's fav and nc_collect follow it.
    ASSERT_TRUE(kit::Touch::tap(*cell->collectionBT()));
    EXPECT_TRUE(cell->collectionBT()->isSelected()) << "the heart flips at once";
    ASSERT_TRUE(waitFor([&] { return !posted.empty(); }));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["name"].text(), kelvora::kLoveGoodsNotification);
    EXPECT_EQ(posted[0]["object"]["type"].integerValue(), 1);
    EXPECT_EQ(posted[0]["object"]["id"].text(), "4");
    EXPECT_EQ(posted[0]["object"]["count"].integerValue(), before + 1);

    Value record = page->listArr()[static_cast<std::size_t>(row)];
    EXPECT_TRUE(record["fav"].boolValue());
    EXPECT_EQ(record["nc_collect"].integerValue(), before + 1);
    auto shown = shownCell(row);
    EXPECT_EQ(shown->subTitle()->text(), std::to_string(before + 1));
    EXPECT_TRUE(shown->collectionBT()->isSelected());

    // The second tap turns it off: type 0, with the count back to the value it had before.
    ASSERT_TRUE(kit::Touch::tap(*shown->collectionBT()));
    ASSERT_TRUE(waitFor([&] { return posted.size() == 2; }));
    EXPECT_EQ(posted[1]["object"]["type"].integerValue(), 0);
    EXPECT_EQ(posted[1]["object"]["count"].integerValue(), before);
    EXPECT_FALSE(page->listArr()[static_cast<std::size_t>(row)]["fav"].boolValue());
}

TEST_F(HomeLifeViewControllerTest, HeartRefusedGoesBackAndPostsNothing) {
    fill();  // not logged in: the server asks for a login
    // Without a login the server refuses. The heart shows as selected at once and then returns to
    // off.
    int row = rowOf("video", "1");
    ASSERT_GE(row, 0);
    bool posted = false;
    auto owner = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(owner, kelvora::kLoveVideoNotification,
                                                         [&](const kit::Notification&) { posted = true; });
    auto cell = shownCell(row);
    ASSERT_TRUE(kit::Touch::tap(*cell->collectionBT()));
    EXPECT_TRUE(cell->collectionBT()->isSelected());
    ASSERT_TRUE(waitFor([&] { return !cell->collectionBT()->isSelected(); })) << "the heart goes back";
    // advance(1) gives any late notification time to arrive before the check.
    advance(1);
    EXPECT_FALSE(posted);
    EXPECT_FALSE(page->listArr()[static_cast<std::size_t>(row)]["fav"].boolValue());
}

// On then off, both refused, the second answered last: the heart ends as the server holds it
// (off), not as the opposite of the last tap.
TEST_F(HomeLifeViewControllerTest, TwoRefusedTapsEndOnTheServersState) {
    logIn();
    fill();
    int row = rowOf("goods", "4");
    ASSERT_GE(row, 0);
    // Both favourite requests are refused with 503. The one with am "2" is held, so the first
    // tap's refusal is handled first.
    ActionProbe loves(server, "favorite.favAddOrRemove");
    loves.answerWith([](const Value&) { return shop::Reply::httpError(503, "busy"); });
    loves.holdWhen([](const Value& p) { return p["am"].text() == "2"; });
    auto cell = shownCell(row);
    ASSERT_TRUE(kit::Touch::tap(*cell->collectionBT()));
    ASSERT_TRUE(kit::Touch::tap(*cell->collectionBT()));
    ASSERT_TRUE(waitFor([&] { return loves.count() == 2; }));
    loves.release();
    // sending reaches 0 once the queue has handled both replies.
    ASSERT_TRUE(waitFor([&] { return kelvora::FavouriteQueue::shared().sending() == 0; }));
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(cell->collectionBT()->isSelected());
    EXPECT_FALSE(page->listArr()[static_cast<std::size_t>(row)]["fav"].boolValue());
}

TEST_F(HomeLifeViewControllerTest, FavouriteNotificationUpdatesOnlyTheRowOfItsKind) {
    serveAStoreRow();
    fill();
    int article = rowOf("article", "1");
    int video = rowOf("video", "1");
    int store = rowOf("store", "1");
    ASSERT_TRUE(article >= 0 && video >= 0 && store >= 0);
    Value before = page->listArr().copy();

    struct Case {
        const char* name;
        Value id;
        int row;
    };
    // Each case posts type 1 with the count "99". The store id is sent as the number 1, yet it
    // still matches the row whose value is "1".
    for (const Case& c : {Case{kelvora::kLoveVideoNotification, Value("1"), video},
                          Case{kelvora::kLoveStoreNotification, Value(1), store},
                          Case{kelvora::kLoveArticleNotification, Value("1"), article}}) {
        kit::NotificationCenter::defaultCenter().post(c.name, Value::dictionary({{"type", 1}, {"id", c.id}, {"count", "99"}}));
        // Rows other than the three hearted ones must stay as they were. The other two of those
        // three are not checked in this loop.
        for (int row = 0; row < static_cast<int>(before.count()); ++row) {
            Value now = page->listArr()[static_cast<std::size_t>(row)];
            if (row == c.row) {
                EXPECT_TRUE(now["fav"].boolValue()) << c.name;
                EXPECT_EQ(now["nc_collect"].stringValue(), "99") << c.name;
                EXPECT_EQ(shownCell(row)->subTitle()->text(), "99") << c.name;
            } else if (row != article && row != video && row != store) {
                EXPECT_EQ(now, before[static_cast<std::size_t>(row)]) << c.name << " changed row " << row;
            }
        }
        before = page->listArr().copy();
    }
    // None of the three notifications touches the goods 4 row.
    EXPECT_EQ(page->listArr()[static_cast<std::size_t>(rowOf("goods", "4"))], before[static_cast<std::size_t>(rowOf("goods", "4"))]);
    // A goods notification for an id that no row has leaves the whole list as it was.
    kit::NotificationCenter::defaultCenter().post(kelvora::kLoveGoodsNotification,
                                                  Value::dictionary({{"type", 0}, {"id", "12345"}, {"count", "1"}}));
    EXPECT_EQ(page->listArr(), before) << "no row of that item: nothing changes";
}

TEST_F(HomeLifeViewControllerTest, BannerTapOutsideTheBannersDoesNothing) {
    fill();
    // The old banner items are kept to pass in after banners have been cleared.
    kelvora::InfiniteScrollItems items = page->bannerView()->imageArray();
    page->configUI(Value::dictionary({{"banner", Value::array()}}));
    EXPECT_EQ(page->bannerArr().count(), 0u);
    // Both index 0 and -1 fall outside the now-empty banner list, so neither tap routes anywhere.
    page->didSelectItemAtIndex(*page->bannerView(), 0, items);
    page->didSelectItemAtIndex(*page->bannerView(), -1, items);
    EXPECT_TRUE(recorder->routes.empty());
}

// A reload without banners shows none (the old ones would lead nowhere); the next with banners
// shows them again.
TEST_F(HomeLifeViewControllerTest, AReloadWithoutBannersShowsNoneUntilBannersCome) {
    fill();
    Value banners = page->bannerArr();
    page->configUI(Value::dictionary({{"banner", Value::array()}}));
    table().layoutIfNeeded();
    EXPECT_EQ(table().tableHeaderView(), nullptr);
    EXPECT_FALSE(page->bannerView()->window()) << "the old banners still show";
    EXPECT_LT(table().rectForRow(kit::IndexPath::forRow(0, 0)).minY(), page->bannerView()->height())
        << "the feed stays below where the banners were";

    // Restoring the banners puts the same banner view back as the header, showing the first banner
    // again.
    page->configUI(Value::dictionary({{"banner", banners}}));
    table().layoutIfNeeded();
    EXPECT_EQ(table().tableHeaderView(), page->bannerView());
    EXPECT_EQ(page->bannerView()->currImageView()->accessibilityLabel(), banners[0]["image"].stringValue());
}
