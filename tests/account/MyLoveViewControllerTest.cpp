// Favourites: the three tabs from the server, each asked only while empty, the pages they open,
// replies filed under the tab they were asked for, and the lists kept in step with favourites
// changed elsewhere (a goods page's heart, the media pages' notifications).

#include "account/MyLoveViewController.h"

#include <cmath>

#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "catalogue/GoodsDetailViewController.h"
#include "catalogue/ItemCollectionViewCell.h"
#include "catalogue/MediaTableViewCell.h"
#include "core/AppDelegate.h"
#include "core/Notifications.h"
#include "media/MagazineViewController.h"
#include "core/TabIndexView.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Storyboard.h"

using kelvora::MyLoveViewController;

// The constructor logs in, so every test here runs as userId and its favourites rows belong to
// that user.
class MyLoveViewControllerTest : public AccountFixture {
protected:
    MyLoveViewControllerTest() {
        logIn();
    }

    // Writes straight to the server database and does not touch the screen. It must come before
    // open() or before a notification for the screen to see the row.
    void favour(int kind, const std::string& id) {
        server.database().run("INSERT INTO favourites (user_id, kind, item_id) VALUES (?, ?, ?)", {userId, kind, id});
    }

    // Waiting for idle before settle() lets the goods tab's first reply land before the test reads
    // any list.
    void open() {
        screen = kit::Storyboard::main()->instantiateAs<MyLoveViewController>("MyLoveViewController");
        stack = kit::make<kit::NavigationController>(screen);
        window->setRootViewController(stack);
        ASSERT_TRUE(waitForIdle());
        settle();
    }

    // The tab's enum value is used as the index into the tab buttons, so GoodsLove, VideoLove and
    // ArticleLove must match the buttons' order. Waiting for idle covers a tab that asks the
    // server when it is shown.
    void selectTab(long index) {
        ASSERT_TRUE(kit::Touch::tap(*screen->tabIndexView()->buttonArr()[static_cast<std::size_t>(index)]));
        ASSERT_TRUE(waitForIdle());
        settle();
    }

    // Collects the key of every record as a string, in list order. An empty or absent list gives
    // an empty vector.
    std::vector<std::string> ids(const kit::Value& list, const char* key) {
        std::vector<std::string> found;
        for (const kit::Value& record : list.items()) found.push_back(record[key].stringValue());
        return found;
    }

    // Returns an empty string when no cell exists at that item, so a missing cell fails the
    // comparison instead of dereferencing null.
    std::string gridTitle(int item) {
        auto cell = std::dynamic_pointer_cast<kelvora::ItemCollectionViewCell>(
            screen->collectionview()->cellForItem(kit::IndexPath::forItem(item, 0)));
        return cell ? cell->titleLabel()->text() : "";
    }

    // Reads a field of the seeded catalogue record, so expectations follow the seed data rather
    // than fixed text.
    std::string name(const char* collection, const char* key, const char* id, const char* field) {
        return server.catalogue().find(collection, key, id)[field].stringValue();
    }

    // Removes only the server row. The screen hears of it only through post().
    void unfavour(int kind, const std::string& id) {
        server.database().run("DELETE FROM favourites WHERE user_id = ? AND kind = ? AND item_id = ?", {userId, kind, id});
    }

    // The tests post type 0 after a removal and type 1 after an addition. The count is always "1".
    void post(const char* notification, int type, const std::string& id) {
        kit::NotificationCenter::defaultCenter().post(
            notification, kit::Value::dictionary({{"type", type}, {"id", id}, {"count", "1"}}));
    }

    std::shared_ptr<MyLoveViewController> screen;
    std::shared_ptr<kit::NavigationController> stack;
};

TEST_F(MyLoveViewControllerTest, EachTabShowsItsFavouritesAndAsksOnlyWhileEmpty) {
    favour(1, "2");
    favour(3, "1");
    open();
    EXPECT_EQ(screen->loveType(), MyLoveViewController::GoodsLove);
    ASSERT_EQ(screen->goodsList().count(), 1u);
    EXPECT_FALSE(screen->collectionview()->isHidden());
    EXPECT_TRUE(screen->tableview()->isHidden());
    // Uses containment rather than equality, because the goods cell's title only has to include
    // the goods name.
    EXPECT_EQ(gridTitle(0).find(name("goods", "goods_commonid", "2", "goods_name")) != std::string::npos, true) << gridTitle(0);

    selectTab(MyLoveViewController::VideoLove);
    EXPECT_EQ(ids(screen->videoList(), "video_id"), std::vector<std::string>{"1"});
    EXPECT_EQ(gridTitle(0), name("videos", "video_id", "1", "video_name"));
    // The video tab uses its own item size, which is checked against the layout's frame for the
    // first item.
    EXPECT_EQ(screen->collectionview()->collectionViewLayout()->frameForItem(kit::IndexPath::forItem(0, 0)).size,
              screen->videoItemSize());

    // Filled tabs are shown again as they are; the empty article tab asks every time.
    long long asked = serverRequests();
    selectTab(MyLoveViewController::GoodsLove);
    selectTab(MyLoveViewController::VideoLove);
    // The goods and video lists are already filled, so showing them again makes no request.
    EXPECT_EQ(serverRequests(), asked);
    selectTab(MyLoveViewController::ArticleLove);
    selectTab(MyLoveViewController::GoodsLove);
    selectTab(MyLoveViewController::ArticleLove);
    // The article tab has no favourites, so its list stays empty and each of the two visits asks
    // the server once, which gives asked + 2.
    EXPECT_EQ(serverRequests(), asked + 2);
    EXPECT_TRUE(screen->collectionview()->isHidden());
    EXPECT_FALSE(screen->tableview()->isHidden());
    EXPECT_EQ(screen->tableview()->numberOfRows(0), 0);
}

TEST_F(MyLoveViewControllerTest, GridGeometryFollowsTheDesign) {
    open();
    // The gap is truncated after scaling, and two columns share the width left after three gaps.
    // With a bounds width of 375 and a ratio of 1, the gap is 20, the width is (375 - 60) / 2 =
    // 157.5, and the goods height is 157.5 * 499 / 345, about 227.8.
    double gap = std::trunc(20 * kelvora::ratio());
    double width = (screen->view()->bounds().width() - 3 * gap) / 2;
    EXPECT_DOUBLE_EQ(screen->goodItemSize().width, width);
    EXPECT_DOUBLE_EQ(screen->goodItemSize().height, width * 499 / 345);
    EXPECT_DOUBLE_EQ(screen->videoItemSize().height, width * 445 / 345);
    // The grid must start exactly at the bottom edge of the tab index view.
    EXPECT_DOUBLE_EQ(screen->collectionview()->frame().minY(), screen->tabIndexView()->frame().maxY());
}

// Kinds 1, 3 and 4 are the rows that show up on the goods, video and article tabs in these tests.
TEST_F(MyLoveViewControllerTest, ATapOpensThePageOfItsKindWithTheRecordsId) {
    favour(1, "2");
    favour(3, "2");
    favour(4, "3");
    open();
    // The goods page is expected to carry the list record's goods_id, read before the tap.
    std::string goodsId = screen->goodsList()[0]["goods_id"].stringValue();
    ASSERT_TRUE(kit::ListTouch::tapItem(*screen->collectionview(), kit::IndexPath::forItem(0, 0)));
    settle();
    auto goodsPage = std::dynamic_pointer_cast<kelvora::GoodsDetailViewController>(stack->topViewController());
    ASSERT_TRUE(goodsPage);
    EXPECT_EQ(goodsPage->goodID(), goodsId);
    // The pop is unanimated and followed by settle(), so the next tab tap reaches the list screen
    // on top.
    stack->popViewController(false);
    settle();

    selectTab(MyLoveViewController::VideoLove);
    ASSERT_TRUE(kit::ListTouch::tapItem(*screen->collectionview(), kit::IndexPath::forItem(0, 0)));
    settle();
    // The video page is checked only through its videoID key, without casting to its type.
    EXPECT_EQ(stack->topViewController()->valueForKey("videoID").stringValue(), "2");
    stack->popViewController(false);
    settle();

    selectTab(MyLoveViewController::ArticleLove);
    ASSERT_EQ(screen->tableview()->numberOfRows(0), 1);
    ASSERT_TRUE(kit::ListTouch::tapRow(*screen->tableview(), kit::IndexPath{0, 0}));
    settle();
    auto article = std::dynamic_pointer_cast<kelvora::MagazineViewController>(stack->topViewController());
    ASSERT_TRUE(article);
    EXPECT_EQ(article->valueForKey("magazineID").stringValue(), "3");
}

// Switching tabs before a reply arrives does not put goods among the videos.
TEST_F(MyLoveViewControllerTest, AReplyIsFiledUnderTheTabItWasAskedFor) {
    favour(1, "2");
    favour(3, "1");
    // open() is not used, so nothing waits for the goods tab's reply before the tab switches.
    screen = kit::Storyboard::main()->instantiateAs<MyLoveViewController>("MyLoveViewController");
    stack = kit::make<kit::NavigationController>(screen);
    window->setRootViewController(stack);  // the goods tab has asked; its reply is not handled yet
    // Switches tabs through the controller's method while the goods request is still outstanding.
    screen->tabIndexViewToIndex(MyLoveViewController::VideoLove);
    ASSERT_TRUE(waitForIdle());
    // After all replies land, the goods reply must sit only in goodsList and the video list must
    // hold only video 1.
    EXPECT_EQ(ids(screen->goodsList(), "goods_name").size(), 1u);
    EXPECT_EQ(ids(screen->videoList(), "video_id"), std::vector<std::string>{"1"});
}

TEST_F(MyLoveViewControllerTest, AGoodsUnlovedOnItsPageLeavesTheListOnReturn) {
    favour(1, "2");
    favour(1, "4");
    open();
    ASSERT_EQ(screen->goodsList().count(), 2u);
    // The second record is the one kept, because the first is opened and unloved.
    std::string kept = screen->goodsList()[1]["goods_id"].stringValue();
    ASSERT_TRUE(kit::ListTouch::tapItem(*screen->collectionview(), kit::IndexPath::forItem(0, 0)));
    settle();
    auto goodsPage = std::dynamic_pointer_cast<kelvora::GoodsDetailViewController>(stack->topViewController());
    ASSERT_TRUE(goodsPage);
    // Waits until the goods page has loaded its heart button in the selected state, so the tap
    // below removes the favourite rather than adding it.
    ASSERT_TRUE(waitFor([&] { return goodsPage->loveGoodsBT() && goodsPage->loveGoodsBT()->isSelected(); }));
    ASSERT_TRUE(kit::Touch::tap(*goodsPage->loveGoodsBT()));
    // The list drops the goods while the goods page is still on top, before the pop.
    ASSERT_TRUE(waitFor([&] { return screen->goodsList().count() == 1; }));
    stack->popViewController(false);
    settle();
    EXPECT_EQ(ids(screen->goodsList(), "goods_id"), std::vector<std::string>{kept});
    EXPECT_EQ(screen->collectionview()->numberOfItems(0), 1);
}

TEST_F(MyLoveViewControllerTest, ListsFollowTheFavouriteNotificationsOfTheirKind) {
    favour(3, "1");
    favour(4, "1");
    favour(4, "2");
    open();
    selectTab(MyLoveViewController::VideoLove);
    selectTab(MyLoveViewController::ArticleLove);
    // Both tabs are visited so that the video and article lists are filled before the
    // notifications arrive.
    ASSERT_EQ(screen->mediaList().count(), 2u);

    // A removal leaves at once, without asking the server; on another tab too.
    long long asked = serverRequests();
    unfavour(4, "2");
    // Each server row is deleted before its notification is posted, so the server and the screen
    // agree.
    post(kelvora::kLoveArticleNotification, 0, "2");
    unfavour(3, "1");
    post(kelvora::kLoveVideoNotification, 0, "1");
    EXPECT_EQ(ids(screen->mediaList(), "nc_id"), std::vector<std::string>{"1"});
    EXPECT_EQ(screen->tableview()->numberOfRows(0), 1);
    // The video list is emptied even though the article tab is current.
    EXPECT_EQ(screen->videoList().count(), 0u);
    ASSERT_TRUE(waitForIdle());
    // Removals are applied locally, so the request count is unchanged after waiting for idle.
    EXPECT_EQ(serverRequests(), asked);

    // An addition elsewhere is asked for when its tab shows (at once when it is the current one).
    favour(3, "2");
    // The addition is posted while the article tab is shown, and it is fetched only when the video
    // tab is selected.
    post(kelvora::kLoveVideoNotification, 1, "2");
    selectTab(MyLoveViewController::VideoLove);
    EXPECT_EQ(ids(screen->videoList(), "video_id"), std::vector<std::string>{"2"});
    favour(3, "3");
    post(kelvora::kLoveVideoNotification, 1, "3");
    // With the video tab current, the addition is fetched at once, which the wait covers.
    ASSERT_TRUE(waitFor([&] { return screen->videoList().count() == 2; }));
    EXPECT_EQ(screen->collectionview()->numberOfItems(0), 2);
}

TEST_F(MyLoveViewControllerTest, AListThatIsNotAnArrayEmptiesTheTab) {
    favour(1, "2");
    open();
    ASSERT_EQ(screen->goodsList().count(), 1u);
    // The favourites action is replaced with one whose list is a string rather than an array.
    server.registry().addAction("favorite.getMyFav", [](shop::Request&) { return shop::Reply::success().list("无"); });
    // The goods notification makes the screen ask again, and the non-array reply empties the goods
    // tab and its grid.
    post(kelvora::kLoveGoodsNotification, 1, "9");
    ASSERT_TRUE(waitForIdle());
    settle();
    EXPECT_EQ(screen->goodsList().count(), 0u);
    EXPECT_EQ(screen->collectionview()->numberOfItems(0), 0);
}
