// The followed stores: the user's stores from the server as store rows, and a tap that opens the
// store page with the row's record.

#include "account/MyCollectionViewController.h"

#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "catalogue/NormalBigTableViewCell.h"
#include "catalogue/ShopDetailsViewController.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Storyboard.h"

using kelvora::MyCollectionViewController;

// Adds the list screen and the navigation stack it sits in to the logged-in or logged-out state
// that AccountFixture provides.
class MyCollectionViewControllerTest : public AccountFixture {
protected:
    // The screen sits inside a navigation controller so the store page it pushes lands on stack.
    // Waiting for idle before settling lets the reply to the request made on appearing be handled
    // before any test reads the list.
    void open() {
        screen = kit::Storyboard::main()->instantiateAs<MyCollectionViewController>("MyCollectionViewController");
        stack = kit::make<kit::NavigationController>(screen);
        window->setRootViewController(stack);
        ASSERT_TRUE(waitForIdle());
        settle();
    }

    std::shared_ptr<MyCollectionViewController> screen;
    std::shared_ptr<kit::NavigationController> stack;
};

TEST_F(MyCollectionViewControllerTest, FollowedStoresShowAndOpenTheirPage) {
    logIn();
    // A kind 2 row with item id '2' is the single followed store the test expects. It is inserted
    // before open() because the list is read from the server when the screen appears.
    server.database().run("INSERT INTO favourites (user_id, kind, item_id) VALUES (?, 2, '2')", {userId});
    open();
    kit::Value seed = server.catalogue().find("stores", "store_id", "2");
    ASSERT_EQ(screen->tableview()->numberOfRows(0), 1);
    auto cell = std::dynamic_pointer_cast<kelvora::NormalBigTableViewCell>(screen->tableview()->cellForRow(kit::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLable()->text(), seed["store_name"].stringValue());
    // The expected follower count is the catalogue's store_collect plus one. A seed count of 5
    // must therefore show "/粉丝：6" after the area info.
    EXPECT_EQ(cell->infoLabel()->text(), seed["areainfo"].stringValue() + "/粉丝：" +
                                             std::to_string(seed["store_collect"].integerValue() + 1));

    // settle() lets the push finish, so topViewController is the store page rather than the list.
    ASSERT_TRUE(kit::ListTouch::tapRow(*screen->tableview(), kit::IndexPath{0, 0}));
    settle();
    auto page = std::dynamic_pointer_cast<kelvora::ShopDetailsViewController>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->sourceDic()["store_id"].stringValue(), "2");
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
}

// Without a user the server refuses; the list stays empty.
TEST_F(MyCollectionViewControllerTest, WithoutAUserTheListStaysEmpty) {
    // There is no logIn() here, so the request carries no user and the screen must keep both the
    // table and its stores record empty.
    open();
    EXPECT_EQ(screen->tableview()->numberOfRows(0), 0);
    EXPECT_EQ(screen->stores().count(), 0u);
}
