// The store search list against the local shop server: its request, paging by pulls, the row's
// two lines, replies of the wrong shape, and the store page a tap opens.

#include "catalogue/StoreListViewController.h"

#include <gtest/gtest.h>

#include "app/MainStoryboard.h"
#include "catalogue/NormalBigTableViewCell.h"
#include "catalogue/ShopDetailsViewController.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/ShopFixture.h"

using kelvora::StoreListViewController;
using kit::Value;

// Each test pushes a fresh list onto a stack on the fixture's window. The probe records every
// goods.getAllChoose request and can replace its answers.
class StoreListViewControllerTest : public ShopFixture {
protected:
    StoreListViewControllerTest() {
        kelvora::registerMainStoryboard();
        stack = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        window->setRootViewController(stack);
    }

    void open(const std::string& keyword) {
        // The entry is kept in the fixture so a test can see what the list writes into it.
        entry = Value::dictionary({{"keyword", keyword}, {"cate", "3"}});
        list = kit::Storyboard::main()->instantiateAs<StoreListViewController>("StoreListViewController");
        // The configuration goes in by key value on "_configDic"; the list reads its keyword and
        // cate from it.
        list->setValueForKey("_configDic", entry);
        stack->pushViewController(list, false);
        // open() returns only after the first request has gone out and both refresh controls have
        // stopped.
        EXPECT_TRUE(settled());
    }
    kit::TableView& table() { return *list->tableview(); }
    bool settled() {
        // The list counts as settled once at least one request was made and neither the header nor
        // the footer is refreshing.
        return waitFor([&] {
            return probe.count() > 0 && !kit::RefreshHeader::of(table())->isRefreshing() &&
                   !kit::RefreshFooter::of(table())->isRefreshing();
        }, 30);
    }

    // Pages of twelve, then ten, then none: names say their page.
    static std::optional<shop::Reply> pagedStores(const Value& params) {
        // The page number comes from the request, so the answer follows whatever page the list
        // asks for.
        long long page = params["page"].intValue();
        Value stores = Value::array();
        // Page 1 gives 12 stores, page 2 gives 10, and every later page gives none.
        int count = page == 1 ? 12 : page == 2 ? 10 : 0;
        for (int i = 0; i < count; ++i) {
            // Ids are page*100+i, so page 2's first store is "200", named "店200".
            std::string id = std::to_string(page * 100 + i);
            stores.append(Value::dictionary({{"store_id", id}, {"store_name", "店" + id}, {"area_info", "东京"}, {"store_collect", "7"}}));
        }
        return shop::Reply::success().list(stores);
    }

    Value entry;
    std::shared_ptr<kit::NavigationController> stack;
    std::shared_ptr<StoreListViewController> list;
    ActionProbe probe{server, "goods.getAllChoose"};
};

TEST_F(StoreListViewControllerTest, ASearchAsksPageOneWithItsKeywordAndShowsEachStoreInTwoLines) {
    // The keyword also becomes the navigation title.
    open("首尔");
    EXPECT_EQ(list->navigationItem()->title(), "首尔");
    Value asked = probe.last();
    EXPECT_EQ(asked["c"].text(), "goods.getAllChoose");
    EXPECT_EQ(asked["keyword"].text(), "首尔");
    EXPECT_EQ(asked["cate"].text(), "3");
    EXPECT_EQ(asked["page"].text(), "1");
    EXPECT_EQ(entry["c"].text(), "goods.getAllChoose") << "the list adds its keys to the entry it was given";
    // The local server's default answer for this search holds a single store.
    ASSERT_EQ(list->stores().count(), 1u);
    auto cell = std::dynamic_pointer_cast<kelvora::NormalBigTableViewCell>(table().cellForRow(kit::IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->titleLable()->text(), "首尔美妆铺");
    // The second line joins the area with the fan count after its label.
    EXPECT_EQ(cell->infoLabel()->text(), "韩国 首尔/粉丝：157");
    EXPECT_EQ(cell->titleLable()->textColor(), kit::Color::fromRGB(51, 51, 51));
    EXPECT_EQ(cell->infoLabel()->textColor(), kit::Color::fromRGB(102, 102, 102));
}

TEST_F(StoreListViewControllerTest, PullsPageForwardAndStartOver) {
    probe.answerWith(pagedStores);
    open("店");
    EXPECT_EQ(list->stores().count(), 12u);
    // A pull at the bottom asks for page 2 and appends: 12 + 10 = 22, and index 12 is page 2's
    // first store.
    ASSERT_TRUE(kit::ListTouch::pullAtBottom(table()) && settled());
    EXPECT_EQ(probe.last()["page"].text(), "2");
    EXPECT_EQ(list->stores().count(), 22u);
    EXPECT_EQ(list->stores()[12]["store_name"].text(), "店200");
    ASSERT_TRUE(kit::ListTouch::pullAtBottom(table()) && settled());
    // The page counter still moves on to 3, although that page comes back empty.
    EXPECT_EQ(probe.last()["page"].text(), "3");
    EXPECT_EQ(list->stores().count(), 22u) << "an empty page adds nothing";
    // Pull to refresh starts over at page 1 and replaces the rows, back to 12.
    ASSERT_TRUE(kit::ListTouch::pullToRefresh(table()) && settled());
    EXPECT_EQ(probe.last()["page"].text(), "1");
    EXPECT_EQ(list->stores().count(), 12u);
    EXPECT_EQ(table().numberOfRows(0), 12);
}

TEST_F(StoreListViewControllerTest, RepliesOfTheWrongShapeAddNothing) {
    // Four wrong shapes: no list at all, a string, a dictionary, and an array holding a number.
    for (const Value& wrong : {Value(), Value("stores"), Value::dictionary({{"store_id", "1"}}), Value::array({Value(3)})}) {
        probe.answerWith([wrong](const Value&) {
            shop::Reply reply = shop::Reply::success();
            // For the nil case the "list" key is left out of the reply.
            if (!wrong.isNil()) reply.set("list", wrong);
            return std::optional(reply);
        });
        open("店");
        EXPECT_EQ(list->stores().count(), 0u) << wrong.description();
        EXPECT_EQ(table().numberOfRows(0), 0);
        // Popping before the next round lets each shape open a fresh list on the same stack.
        stack->popViewController(false);
    }
}

TEST_F(StoreListViewControllerTest, ATapOpensTheStorePageWithTheRecord) {
    open("东京");
    auto cell = std::dynamic_pointer_cast<kelvora::NormalBigTableViewCell>(table().cellForRow(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell && kit::Touch::tap(*cell));  // the row's views lie over its content view
    advance(1);  // the push
    auto page = std::dynamic_pointer_cast<kelvora::ShopDetailsViewController>(stack->topViewController());
    ASSERT_NE(page, nullptr);
    // The record handed over is the default catalogue's store with id "1".
    EXPECT_EQ(page->sourceDic()["store_id"].text(), "1");
    EXPECT_EQ(page->navigationItem()->title(), "东京优选馆");
    EXPECT_TRUE(table().indexPathsForSelectedRows().empty()) << "the row is deselected";
    ASSERT_TRUE(waitFor([&] { return page->status() != nullptr; }, 30));
    EXPECT_EQ(page->status()->name(), "东京优选馆");
    EXPECT_FALSE(page->collectBT()->isSelected()) << "the reply's follow state replaces the early mark";
}
