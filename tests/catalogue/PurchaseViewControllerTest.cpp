// The global-purchase landing page and its container against the local shop server: the floors
// of the seed, floor lists that do not match, the header block following the grid, the floor
// switcher, and the container's routes.

#include "catalogue/PurchaseViewController.h"

#include <gtest/gtest.h>

#include "app/MainStoryboard.h"
#include "catalogue/BuyerModel.h"
#include "catalogue/CateHeaderCollectionReusableView.h"
#include "catalogue/ShopDetailsViewController.h"
#include "catalogue/ShopInfoHeaderView.h"
#include "kit/ui/Label.h"
#include "catalogue/TabHomeViewController.h"
#include "core/ActivityPage.h"
#include "core/AppDelegate.h"
#include "core/SUNSlideSwitchView.h"
#include "kit/ui/Button.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "ordering/couponWebViewController.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/ShopFixture.h"

using kelvora::PurchaseViewController;
using kit::Value;

class PurchaseViewControllerTest : public ShopFixture {
protected:
    // Registering the main storyboard here lets every test's openTab instantiate
    // "TabHomeViewController" from Storyboard::main().
    PurchaseViewControllerTest() { kelvora::registerMainStoryboard(); }

    // Builds the whole container: the tab from the storyboard, wrapped in a navigation stack, set
    // as the window's root, then takes its first page as landing. Any probe.answerWith must be set
    // before this call, because the reply that fills the floors arrives during it.
    void openTab() {
        tab = kit::Storyboard::main()->instantiateAs<kelvora::TabHomeViewController>("TabHomeViewController");
        stack = kit::make<kit::NavigationController>(tab);
        window->setRootViewController(stack);
        landing = tab->vc1();
        // Asking for the view loads the page so its request goes out before the wait below.
        landing->view();
        // Waits, with a limit of 30, until the probe has seen at least one "globalpurchase.index"
        // call and the floors hold goods, so each test reads a page already filled from the reply.
        EXPECT_TRUE(waitFor([&] { return probe.count() > 0 && landing->floors()->goodsItemArray().count() > 0; }, 30));
    }
    // Collects the gc_name of each floor-bar entry in bar order, which is how the tests see which
    // floors were kept.
    std::vector<std::string> barTitles() {
        std::vector<std::string> titles;
        for (const Value& entry : landing->floors()->goodsCateHeader()->sourceArr().items()) titles.push_back(entry["gc_name"].text());
        return titles;
    }
    // Only valid after openTab, since landing and its floors do not exist before it.
    kit::CollectionView& grid() { return *landing->floors()->collectionview(); }

    std::shared_ptr<kelvora::TabHomeViewController> tab;
    std::shared_ptr<kit::NavigationController> stack;
    std::shared_ptr<PurchaseViewController> landing;
    // Counts the server's "globalpurchase.index" calls and can replace their reply.
    ActionProbe probe{server, "globalpurchase.index"};
};

TEST_F(PurchaseViewControllerTest, TheSeedsBannersAndFloorsFillTheLandingPage) {
    openTab();
    // The seed has three banners and the five floors listed below, each with at least one goods
    // item.
    EXPECT_EQ(landing->bannerImageUrls().count(), 3u);
    std::vector<std::string> expected = {"母婴用品", "美妆护肤", "营养保健", "进口食品", "家居生活"};
    EXPECT_EQ(barTitles(), expected);
    ASSERT_EQ(grid().numberOfSections(), 5);
    for (int section = 0; section < 5; ++section) EXPECT_GT(grid().numberOfItems(section), 0) << section;
    EXPECT_TRUE(tab->purchaseBT()->isSelected());
    EXPECT_FALSE(tab->buyerBT()->isSelected());
    // The first section's header holds the header bottom block plus 88 scaled points. For example,
    // with ratio 1 and a 300-point block, the header is 388 high.
    double block = landing->floors()->headerBottomView()->frame().height();
    EXPECT_DOUBLE_EQ(grid().frameForSupplementaryView(kit::CollectionView::sectionHeaderKind, 0).height(), block + 88 * kelvora::ratio());
}

// The page inside its container is shorter than the screen; the grid takes the page's height, so
// scrolled to its end the last row lies inside what the page shows.
TEST_F(PurchaseViewControllerTest, TheGridFitsItsPageSoTheLastRowCanBeSeen) {
    openTab();
    kit::Rect page = landing->view()->convertRectTo(landing->view()->bounds(), nullptr);
    // Checks that the page really is shorter than the screen, so the checks below cover the
    // short-page case rather than passing trivially on a full-screen page.
    ASSERT_LT(page.height(), window->bounds().height() - 100);
    EXPECT_DOUBLE_EQ(grid().frame().height(), page.height());
    int last = grid().numberOfSections() - 1;
    kit::IndexPath lastItem = kit::IndexPath::forItem(grid().numberOfItems(last) - 1, last);
    // Scrolls to the grid's largest offset, then measures the last item in window coordinates
    // against the page's bottom edge.
    grid().setContentOffset(grid().maximumContentOffset());
    kit::Rect shown = grid().convertRectTo(grid().frameForItem(lastItem), nullptr);
    EXPECT_LE(shown.maxY(), page.maxY());
}

// The store page opened from the store lists: its header lies right under the bar, the grid under
// the bar taking no inset of the bar's, and the store's description shows to its last line.
TEST_F(PurchaseViewControllerTest, TheStorePageHeaderSitsUnderTheBarWithItsWholeDescription) {
    openTab();
    auto model = kelvora::BuyerModel::statusWithDictionary(Value::dictionary(
        {{"store_id", "1"}, {"store_name", "东京优选馆"},
         {"store_description", "东京优选馆：海外直邮，正品保障，七天无理由退货。日本药妆与母婴好物，每周上新，支持七天无理由退货。"}}));
    // A "store" route carries the BuyerModel itself as its value and pushes a store page onto the
    // stack.
    tab->gotoValue(*landing, Value::dictionary({{"type", "store"}, {"value", Value(model)}}));
    auto store = std::dynamic_pointer_cast<kelvora::ShopDetailsViewController>(stack->topViewController());
    ASSERT_NE(store, nullptr);
    // Forces layout so frames and offsets are final before they are measured.
    window->layoutIfNeeded();
    auto header = store->shopInfoHeaderView();
    // A zero offset at rest means the grid adds no inset for the bar.
    EXPECT_DOUBLE_EQ(store->floors()->collectionview()->contentOffset().y, 0);
    // 64 is where the bars end in window coordinates.
    EXPECT_DOUBLE_EQ(header->convertRectTo(header->bounds(), nullptr).minY(), 64);
    auto sign = header->signLB();
    // The one-point slack lets a fitted height that is rounded to whole points still pass, while a
    // label cut to fewer lines fails.
    EXPECT_GT(sign->frame().height(), sign->sizeThatFits({sign->frame().width(), 0}).height - 1);  // whole points
}

TEST_F(PurchaseViewControllerTest, FloorListsThatDisagreeShowTheShorterCountWithoutEmptyFloors) {
    // The reply names four floors in gclist but sends only three in gdlist, and 乙 has no goods. So
    // the page may use at most the shorter count of three, and the empty floor is dropped.
    probe.answerWith([](const Value&) {
        auto floor = [](const char* name, int goods) {
            Value list = Value::array();
            for (int i = 0; i < goods; ++i) list.append(Value::dictionary({{"goods_id", std::to_string(i + 1)}, {"goods_price", "1"}}));
            return Value::dictionary({{"gc_name", name}, {"goodlist", list}});
        };
        Value names = Value::array({Value::dictionary({{"gc_name", "甲"}}), Value::dictionary({{"gc_name", "乙"}}),
                                    Value::dictionary({{"gc_name", "丙"}}), Value::dictionary({{"gc_name", "丁"}})});
        Value floors = Value::array({floor("甲", 2), floor("乙", 0), floor("丙", 1)});
        return std::optional(shop::Reply::success().list(Value::dictionary({{"gclist", names}, {"gdlist", floors}})));
    });
    openTab();
    // Only 甲 and 丙 remain, giving two sections, and 丙 in section 1 holds its single goods item.
    EXPECT_EQ(barTitles(), (std::vector<std::string>{"甲", "丙"}));
    ASSERT_EQ(grid().numberOfSections(), 2);
    EXPECT_EQ(grid().numberOfItems(1), 1);
    EXPECT_EQ(landing->bannerImageUrls().count(), 0u) << "no gb_list: an empty banner";
    landing->floors()->chooseFloor(7);  // beyond the floors: nothing scrolls, nothing fails
    // The all-categories panel gets one button per shown floor, two here, not one per name in
    // gclist.
    landing->floors()->openAllCate();
    ASSERT_NE(landing->floors()->goodsAllCate(), nullptr);
    EXPECT_EQ(landing->floors()->goodsAllCate()->buttons().size(), 2u);
}

TEST_F(PurchaseViewControllerTest, TheHeaderBlockFollowsTheGridUntilOnlyTheFloorBarIsLeft) {
    openTab();
    double banner = landing->bannerView()->frame().height();
    grid().setContentOffset({0, 100});
    // The header block moves up by the scroll offset but never by more than the banner's height.
    // With a 180-point banner, offset 100 gives -100, offset 1000 gives -180 with only the floor
    // bar left, and offset 0 brings it back to 0.
    EXPECT_DOUBLE_EQ(landing->floors()->headerBottomView()->frame().y(), -std::min(100.0, banner));
    grid().setContentOffset({0, 1000});
    EXPECT_DOUBLE_EQ(landing->floors()->headerBottomView()->frame().y(), -banner);
    grid().setContentOffset({0, 0});
    EXPECT_DOUBLE_EQ(landing->floors()->headerBottomView()->frame().y(), 0);
}

TEST_F(PurchaseViewControllerTest, TheContainerRoutesEachTypeAndIgnoresTheRest) {
    openTab();
    auto model = kelvora::BuyerModel::statusWithDictionary(Value::dictionary({{"store_id", "2"}, {"store_name", "首尔美妆铺"}}));
    tab->gotoValue(*landing, Value::dictionary({{"type", "store"}, {"value", Value(model)}}));
    // The store page must keep the very model passed in the route, compared by identity below.
    auto store = std::dynamic_pointer_cast<kelvora::ShopDetailsViewController>(stack->topViewController());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->status(), model) << "the store page holds the very model";
    // Popping without animation returns the stack to one controller at once, so the next route's
    // size check starts from the tab alone.
    stack->popViewController(false);
    tab->gotoValue(*landing, Value::dictionary({{"type", "url"}, {"value", "http://127.0.0.1/x"}}));
    // Two controllers means the tab plus the single page the "url" route pushed.
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_EQ(stack->topViewController()->typeName(), "WebViewController");
    stack->popViewController(false);
    // Type matching is exact: an unknown type, an empty type and a differently cased "STORE" all
    // push nothing.
    for (const char* type : {"shop", "", "STORE"}) {
        tab->gotoValue(*landing, Value::dictionary({{"type", type}, {"value", "1"}}));
        EXPECT_EQ(stack->viewControllers().size(), 1u) << type;
    }
    // A tap on the first goods of the first floor goes through the same container and opens the
    // goods page.
    ASSERT_TRUE(kit::ListTouch::tapItem(grid(), kit::IndexPath::forItem(0, 0)));
    EXPECT_EQ(stack->topViewController()->typeName(), "GoodsDetailViewController");
}

TEST_F(PurchaseViewControllerTest, TheContainerOpensEachPageWithTheRoutesValue) {
    openTab();
    // Each case names a route type, the page it must open, and the key where that page stores the
    // route's value.
    struct Case {
        const char* type;
        const char* scene;
        const char* key;  // where the page keeps the route's value
    } cases[] = {
        {"article", "MagazineViewController", "magazineID"},
        {"video", "NewVideoDetailViewController", "videoID"},
        {"goods", "GoodsDetailViewController", "goodID"},
        {"activity", "WebViewController", "activityID"},
    };
    for (const Case& c : cases) {
        // Each route gets the same value "17", and the page is popped at the end of the loop so
        // every case starts from the tab alone.
        tab->gotoValue(*landing, Value::dictionary({{"type", c.type}, {"value", "17"}}));
        ASSERT_EQ(stack->viewControllers().size(), 2u) << c.type;
        auto page = stack->topViewController();
        EXPECT_EQ(page->typeName(), c.scene);
        EXPECT_EQ(page->valueForKey(c.key), Value("17")) << c.type;
        // The activity route also sets the title 活动 and builds the page address from the value
        // through ActivityPage::themeAddress.
        if (std::string(c.type) == "activity") {
            EXPECT_EQ(page->valueForKey("titleStr"), Value("活动"));
            EXPECT_EQ(page->valueForKey("urlString"), Value(kelvora::ActivityPage::themeAddress("17")));
        }
        stack->popViewController(false);
    }

    // A "coupon" route opens the coupon page, which keeps the value as its coupon id and takes the
    // title 分享有礼.
    tab->gotoValue(*landing, Value::dictionary({{"type", "coupon"}, {"value", "17"}}));
    auto coupon = std::dynamic_pointer_cast<kelvora::couponWebViewController>(stack->topViewController());
    ASSERT_NE(coupon, nullptr);
    EXPECT_EQ(coupon->couponsID(), "17");
    EXPECT_EQ(coupon->titleStr(), "分享有礼");
}
