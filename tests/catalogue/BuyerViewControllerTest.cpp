// The store lists of the global-purchase tab against the local shop server: each list kind, the
// store page opened from a row, a follow there reaching the row without a reload, a failed follow
// restored, and list replies of the wrong shape.

#include "catalogue/BuyerViewController.h"

#include <gtest/gtest.h>

#include "app/MainStoryboard.h"
#include "catalogue/BuyerTableViewCell.h"
#include "catalogue/ShopDetailsViewController.h"
#include "catalogue/ShopInfoHeaderView.h"
#include "catalogue/TabHomeViewController.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/ShopFixture.h"

using kelvora::BuyerViewController;
using kelvora::ShopDetailsViewController;
using kit::Value;

// Builds the tab home from the main storyboard inside a navigation stack that is the window's
// root. It takes vc2 as the store lists and taps the 买手店 title, then waits for the type 1 list.
// The probe counts the store-list requests the server receives and keeps the parameters of the
// last one.
class BuyerViewControllerTest : public ShopFixture {
protected:
    BuyerViewControllerTest() {
        // The storyboard has to be registered before Storyboard::main() can instantiate the tab
        // home from it.
        kelvora::registerMainStoryboard();
        tab = kit::Storyboard::main()->instantiateAs<kelvora::TabHomeViewController>("TabHomeViewController");
        stack = kit::make<kit::NavigationController>(tab);
        window->setRootViewController(stack);
        lists = tab->vc2();
        lists->view();
        EXPECT_TRUE(kit::Touch::tapText(*window, "买手店"));
        advance(1);  // the pages slide
        EXPECT_TRUE(shows(1));
    }

    bool shows(long long type) {
        // True once the list shows the wanted type, has rows, and at least one list request has
        // reached the server. The limit passed to waitFor is 30.
        return waitFor([&] { return lists->type() == type && !lists->storeList().empty() && probe.count() > 0; }, 30);
    }
    std::vector<std::string> shownIds() {
        std::vector<std::string> ids;
        // Store IDs in row order, read from each row's status.
        for (const auto& row : lists->storeList()) ids.push_back(row->status()->storeID());
        return ids;
    }
    // Taps the store name on the given row and advances the push. If the top controller is a store
    // page, it waits until that page's floors hold goods. Otherwise it returns null.
    std::shared_ptr<ShopDetailsViewController> openStore(std::size_t row) {
        auto cell = std::dynamic_pointer_cast<kelvora::BuyerTableViewCell>(
            lists->tableview()->cellForRow(kit::IndexPath::forRow(static_cast<int>(row), 0)));
        EXPECT_TRUE(cell && kit::Touch::tap(*cell->nameLable()));  // the card lies over the content view
        advance(1);  // the push
        auto page = std::dynamic_pointer_cast<ShopDetailsViewController>(stack->topViewController());
        if (page) waitFor([&] { return !page->floors()->goodsItemArray().isNil() && page->floors()->goodsItemArray().count() > 0; }, 30);
        return page;
    }

    std::shared_ptr<kelvora::TabHomeViewController> tab;
    std::shared_ptr<kit::NavigationController> stack;
    std::shared_ptr<BuyerViewController> lists;
    ActionProbe probe{server, "globalpurchase.getStoreList"};
};

TEST_F(BuyerViewControllerTest, EachTitleShowsItsListWithUpToThreeGoodsPerRow) {
    struct Case {
        const char* title;
        long long type;
        const char* firstStore;
    } cases[] = {{"最新入住", 2, "6"}, {"精品店", 3, "1"}, {"品牌店", 4, "3"}, {"最热", 1, "8"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(kit::Touch::tapText(*window, c.title)) << c.title;
        // Both the last request's type and the first shown ID must match. Checking the type alone
        // could pass on a reply to the previous title.
        ASSERT_TRUE(waitFor([&] { return probe.last()["type"].intValue() == c.type && shownIds().front() == c.firstStore; }, 30))
            << c.title;
        // Every switch of title asks again from page 1.
        EXPECT_EQ(probe.last()["page"].text(), "1");
    }
    auto cell = std::dynamic_pointer_cast<kelvora::BuyerTableViewCell>(
        lists->tableview()->cellForRow(kit::IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->nameLable()->text(), "奥克兰牧场");
    EXPECT_EQ(cell->sumLabel()->text(), "新西兰 奥克兰 / 粉丝：379");
    EXPECT_EQ(cell->sumLabel()->textColor(), kit::Color::fromRGB(102, 102, 102)) << "the region line";
    EXPECT_EQ(cell->signLabel()->textColor(), kit::Color::fromRGB(153, 153, 153)) << "the description";
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(cell->goodsImage(k)->isHidden()) << k;
    EXPECT_EQ(cell->priceLabel(0)->text().rfind("¥ ", 0), 0u);
}

TEST_F(BuyerViewControllerTest, AFollowOnTheStorePageReachesItsRowWithoutReloadingTheList) {
    logIn();
    auto page = openStore(1);  // 米兰时尚廊, store 7
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->navigationItem()->title(), "米兰时尚廊");
    EXPECT_FALSE(page->collectBT()->isSelected());
    // The request count is taken before the tap. If it is unchanged afterwards, row 1's new count
    // of 343 came from the follow reaching the row, not from a reload of the list.
    std::size_t listRequests = probe.count();
    ASSERT_TRUE(kit::Touch::tap(*page->collectBT()));
    EXPECT_TRUE(page->collectBT()->isSelected()) << "the button turns at once";
    ASSERT_TRUE(waitFor([&] { return lists->storeList()[1]->status()->funsNum() == "343"; }, 30));
    EXPECT_TRUE(lists->storeList()[1]->status()->collect());
    EXPECT_EQ(page->shopInfoHeaderView()->sunLB()->text(), "粉丝：343");
    // Only the followed store's row changes. Row 0 keeps its 379.
    EXPECT_EQ(lists->storeList()[0]->status()->funsNum(), "379") << "other rows keep theirs";
    EXPECT_EQ(probe.count(), listRequests) << "the list was not asked again";
    // Pops without animation. The cell then read for row 1 must already show the new count in its
    // region line.
    stack->popViewController(false);
    auto cell = std::dynamic_pointer_cast<kelvora::BuyerTableViewCell>(
        lists->tableview()->cellForRow(kit::IndexPath::forRow(1, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->sumLabel()->text(), "意大利 米兰 / 粉丝：343");
}

TEST_F(BuyerViewControllerTest, AFailedFollowRestoresTheButtonAndTheCount) {
    logIn();
    ActionProbe follow{server, "favorite.favAddOrRemove"};
    // Every follow request gets a 500 failure from the server.
    follow.answerWith([](const Value&) { return std::optional(shop::Reply::failure(500, "服务器忙")); });
    auto page = openStore(0);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(kit::Touch::tap(*page->collectBT()));
    // The button turns at once on the tap, so the wait is for the single follow request and the
    // button turned back.
    ASSERT_TRUE(waitFor([&] { return follow.count() == 1 && !page->collectBT()->isSelected(); }, 30));
    // The count goes back to 379 on both the store page and row 0, and the row is not marked as
    // followed.
    EXPECT_EQ(page->shopInfoHeaderView()->sunLB()->text(), "粉丝：379");
    EXPECT_EQ(lists->storeList()[0]->status()->funsNum(), "379");
    EXPECT_FALSE(lists->storeList()[0]->status()->collect());
}

TEST_F(BuyerViewControllerTest, AListReplyOfTheWrongShapeEmptiesTheList) {
    // Three wrong shapes: no list key at all (the Nil case leaves the reply untouched), a string,
    // and a dictionary in place of a list.
    for (const Value& wrong : {Value(), Value("stores"), Value::dictionary({{"store_id", "1"}})}) {
        probe.answerWith([wrong](const Value&) {
            shop::Reply reply = shop::Reply::success();
            if (!wrong.isNil()) reply.set("list", wrong);
            return std::optional(reply);
        });
        std::size_t before = probe.count();
        lists->tabIndexViewToIndex(2);
        // The wait needs a request newer than the one counted before, so an earlier reply cannot
        // satisfy it. Each wrong shape has to empty the list, and the table then reports no rows.
        ASSERT_TRUE(waitFor([&] { return probe.count() > before && lists->storeList().empty(); }, 30)) << wrong.description();
        EXPECT_EQ(lists->tableview()->numberOfRows(0), 0);
        // Drops the override so the server answers as usual. Switching back to index 0 and waiting
        // for the type 1 list makes each case start from a filled list.
        probe.answerWith({});
        lists->tabIndexViewToIndex(0);
        ASSERT_TRUE(shows(1));
    }
}
