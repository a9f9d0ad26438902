// The goods list against the local shop server: a search and a category list, paging to the end,
// each sort and its direction, the filter pop-over choosing a brand, a price range and a value
// together, replies of the wrong shape, a late reply of an older sort, a failed page, and the tap
// that opens a goods page.

#include "catalogue/GoodsListViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/MainStoryboard.h"
#include "catalogue/GoodsDetailViewController.h"
#include "catalogue/ItemCollectionViewCell.h"
#include "catalogue/ScreenBrandView.h"
#include "catalogue/ScreenOtherView.h"
#include "catalogue/ZTPopoverScreenView.h"
#include "kit/foundation/Json.h"
#include "kit/render/Renderer.h"
#include "kit/ui/Device.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Make.h"
#include "kit/ui/ModalAlert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/RequestGate.h"
#include "tests/support/ShopFixture.h"

using kelvora::GoodsListViewController;
using kit::Value;

class GoodsListViewControllerTest : public ShopFixture {
protected:
    // Registering the main storyboard must come before any instantiateAs call in open. The stack's
    // root is a plain view controller, so the list is pushed above it and a goods page can later
    // be pushed above the list.
    GoodsListViewControllerTest() {
        kelvora::registerMainStoryboard();
        stack = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        window->setRootViewController(stack);
    }

    // The config is set by key before the push, so the screen's first load already sees the
    // keyword or category. list is replaced on every call; earlier screens stay on the stack, but
    // the helpers look only at the newest. The expectation on settled makes open return after the
    // first page's spinners stop, or record a failure when the wait runs out.
    std::shared_ptr<GoodsListViewController> open(const Value& config) {
        auto screen = kit::Storyboard::main()->instantiateAs<GoodsListViewController>("GoodsListViewController");
        screen->setValueForKey("_configDic", config);
        stack->pushViewController(screen, false);
        list = screen;
        EXPECT_TRUE(settled());
        return screen;
    }

    // The category config is gc_name plus gcid "1". The tests expect it to give the title, the
    // filter button and cate "1" in the request.
    std::shared_ptr<GoodsListViewController> openCategory() {
        return open(Value::dictionary({{"gc_name", "母婴用品"}, {"gcid", "1"}}));
    }

    // The reference is taken without a check, so list must first be set by open or by a test that
    // pushes the screen itself.
    kit::CollectionView& grid() { return *list->collectionview(); }
    // The pop-over's "综合" tab, once its groups have come.
    std::shared_ptr<kelvora::ScreenOtherView> showOtherTab(kelvora::ZTPopoverScreenView& popover) {
        // Returns null when the tab title isn't found on screen or its groups never arrive, so
        // callers assert on the result. The cast also yields null when the pop-over's current view
        // is not the other tab's view.
        if (!kit::Touch::tapText(*window, "综合") || !waitFor([&] { return popover.otherArr().count() > 0; })) return nullptr;
        return std::dynamic_pointer_cast<kelvora::ScreenOtherView>(popover.tempView());
    }
    // The tap gives the field focus before the text is typed through the window. Because of the
    // short-circuit, nothing is typed when the tap misses.
    bool typeInto(kit::TextField& field, const std::string& text) {
        return kit::Touch::tap(field) && kit::Touch::type(*window, text);
    }
    // Waits for the loads under way (a loaded machine may take long; a passing wait ends at once).
    // The category's filter pop-over on its "综合" tab, its groups loaded.
    std::shared_ptr<kelvora::ZTPopoverScreenView> openOtherFilters() {
        // screenClick is called directly instead of tapping the bar button. Brands are awaited
        // before the tab is switched, and the tab's groups after. These are expectations rather
        // than assertions, so the caller still gets the pop-over and can go on checking it.
        openCategory();
        list->screenClick();
        auto popover = list->screenview();
        EXPECT_TRUE(waitFor([&] { return popover->brandArr().count() > 0; }));
        EXPECT_TRUE(kit::Touch::tapText(*window, "综合"));
        EXPECT_TRUE(waitFor([&] { return popover->otherArr().count() > 0; }));
        return popover;
    }
    // Both the pull-down header and the pull-up footer must be idle. 30 is passed to waitFor as a
    // longer limit than its default.
    bool settled() {
        return waitFor([&] {
            return !kit::RefreshHeader::of(grid())->isRefreshing() && !kit::RefreshFooter::of(grid())->isRefreshing();
        }, 30);
    }
    // A pull at the bottom asks for the next page, and settled waits for the footer to stop. The
    // result is false when the gesture could not be made.
    bool pullUp() { return kit::ListTouch::pullAtBottom(grid()) && settled(); }
    // Sort items are found by their visible title. Each tap starts a new first-page load, and the
    // helper waits it out.
    bool tapSort(const std::string& title) { return kit::Touch::tapText(*window, title) && settled(); }

    // Reads the controller's model array rather than the grid cells, in the array's order.
    std::vector<std::string> shownIds() {
        std::vector<std::string> ids;
        for (const Value& goods : list->goodsItemArray().items()) ids.push_back(goods["goods_id"].text());
        return ids;
    }
    // goods_price is turned into doubles so the tests can check ascending and descending order.
    std::vector<double> shownPrices() {
        std::vector<double> prices;
        for (const Value& goods : list->goodsItemArray().items()) prices.push_back(goods["goods_price"].doubleValue());
        return prices;
    }

    // Replies the request layer has handed on (it logs each one).
    std::size_t repliesReceived() const {
        // Counts every matching line in the whole log. The count grows with each reply that
        // reaches the request layer, whether or not the screen then uses it.
        auto lines = logLines();
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("收到网络信息") != std::string::npos;
        }));
    }

    // Replies the request layer has handed to the screen (it logs "GET" and the address first).
    std::size_t repliesHandled() const {
        // Tests compare this count with a fixed number, so any other log line containing "GET "
        // would also count.
        auto lines = logLines();
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("GET ") != std::string::npos;
        }));
    }

    std::shared_ptr<kit::NavigationController> stack;
    std::shared_ptr<GoodsListViewController> list;
    // probe watches requests for this action. last() gives the newest request's parameters and
    // count() the number of requests. answerWith, holdWhen and release change how replies are
    // given.
    ActionProbe probe{server, "goods.getAllChoose"};
};

// A config with a keyword is a search. The title comes from the keyword, there is no filter button
// and no filter parameter is sent. Every goods name shown contains the keyword.
TEST_F(GoodsListViewControllerTest, ASearchListHasItsKeywordAsTitleAndNoFilter) {
    open(Value::dictionary({{"keyword", "奶粉"}, {"cate", "1"}}));
    EXPECT_EQ(list->navigationItem()->title(), "奶粉");
    EXPECT_EQ(list->navigationItem()->rightBarButtonItem(), nullptr);
    Value asked = probe.last();
    EXPECT_EQ(asked["c"].text(), "goods.getAllChoose");
    EXPECT_EQ(asked["keyword"].text(), "奶粉");
    EXPECT_EQ(asked["page"].text(), "1");
    // The key is streamed into the failure message so it names the parameter that was sent.
    for (const char* key : {"brand", "pmin", "pmax", "zhid", "type"}) EXPECT_FALSE(asked.has(key)) << key;
    ASSERT_GE(list->goodsItemArray().count(), 4u);
    for (const Value& goods : list->goodsItemArray().items()) EXPECT_NE(goods["goods_name"].text().find("奶粉"), std::string::npos);
    // All goods sit in section 0, and the grid's count must follow the model array.
    EXPECT_EQ(grid().numberOfItems(0), static_cast<int>(list->goodsItemArray().count()));
}

TEST_F(GoodsListViewControllerTest, ACategoryListPagesToItsEndWithoutGapsOrRepeats) {
    // Both configs must act as a category list, so an empty keyword does not turn the screen into
    // a search. Only the second, newest screen is paged afterwards.
    for (const Value& config : {Value::dictionary({{"gc_name", "母婴用品"}, {"gcid", "1"}}),
                                Value::dictionary({{"gc_name", "母婴用品"}, {"gcid", "1"}, {"keyword", ""}})}) {
        open(config);
        EXPECT_EQ(list->navigationItem()->title(), "母婴用品");
        ASSERT_NE(list->navigationItem()->rightBarButtonItem(), nullptr);
        EXPECT_EQ(list->navigationItem()->rightBarButtonItem()->title(), "筛选");
        EXPECT_EQ(probe.last()["cate"].text(), "1");
    }
    // The pages hold 10 goods each. The first page gives 10, page 2 gives 20 and page 3 gives 25,
    // so the category holds 25 goods in all.
    EXPECT_EQ(list->goodsItemArray().count(), 10u);
    ASSERT_TRUE(pullUp());
    ASSERT_TRUE(pullUp());
    std::vector<std::string> ids = shownIds();
    EXPECT_EQ(ids.size(), 25u);
    // The set drops duplicates, so equal sizes mean no goods id comes back on two pages.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    ASSERT_TRUE(pullUp());  // past the end: page 4 is asked, nothing changes, no alert
    // Page 4 is asked even though page 3 was short. An empty later page changes nothing and is not
    // treated as an error.
    EXPECT_EQ(probe.last()["page"].text(), "4");
    EXPECT_EQ(shownIds(), ids);
    EXPECT_EQ(kit::ModalAlert::frontmost(), nullptr);
    // Pulling down reloads from page 1, so the 25 goods give way to a fresh 10.
    ASSERT_TRUE(kit::ListTouch::pullToRefresh(grid()) && settled());
    EXPECT_EQ(list->goodsItemArray().count(), 10u) << "a pull-down starts over";
}

TEST_F(GoodsListViewControllerTest, SortItemsSendTheirCodeAndTurnTheirDirection) {
    struct Case {
        std::vector<const char*> taps;
        const char* type;
        // type is the item's code and value its direction. Tapping the chosen item again flips the
        // direction between 0 and 1, while a newly chosen item starts at 0. For example, three
        // taps on "价格" give 0, then 1, then 0. "最新" already counts as chosen, so its single tap
        // flips it to 1.
        const char* value;
    } cases[] = {
        {{"最新"}, "1", "1"},  // the first item counts as chosen at first
        {{"价格"}, "3", "0"},
        {{"价格", "价格"}, "3", "1"},
        {{"价格", "价格", "价格"}, "3", "0"},
        {{"价格", "销量"}, "4", "0"},
        {{"折扣"}, "2", "0"},
    };
    // Each case opens a fresh category list so taps from an earlier case don't carry over.
    for (const Case& c : cases) {
        openCategory();
        for (const char* title : c.taps) ASSERT_TRUE(tapSort(title)) << title;
        // The message gives the number of taps and the last title, so it names the failing case.
        EXPECT_EQ(probe.last()["type"].text(), c.type) << c.taps.size() << " taps, last " << c.taps.back();
        EXPECT_EQ(probe.last()["value"].text(), c.value) << c.taps.size() << " taps, last " << c.taps.back();
        EXPECT_EQ(probe.last()["page"].text(), "1");
    }
    // The order is checked on the data itself. Value 0 gives ascending prices and a second tap
    // gives descending ones. down.front() > up.front() holds as long as the page's prices are not
    // all equal.
    openCategory();
    ASSERT_TRUE(tapSort("价格"));
    std::vector<double> up = shownPrices();
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
    ASSERT_TRUE(tapSort("价格"));
    std::vector<double> down = shownPrices();
    EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
    EXPECT_GT(down.front(), up.front());
    // The page 2 request must keep the sort code 3.
    ASSERT_TRUE(pullUp());
    EXPECT_EQ(probe.last()["type"].text(), "3") << "the sort stays for later pages";
    EXPECT_EQ(probe.last()["page"].text(), "2");
}

TEST_F(GoodsListViewControllerTest, TheFilterNarrowsByBrandPriceAndValueTogether) {
    // Walks the pop-over as a user would: choose a brand, switch tabs, type two prices, scroll,
    // choose a value, then confirm.
    openCategory();
    list->screenClick();
    auto popover = list->screenview();
    ASSERT_TRUE(waitFor([&] { return popover->brandArr().count() > 0; }));
    // One time step lets the brand tab lay out before its view is read.
    advance(1);
    auto brands = std::dynamic_pointer_cast<kelvora::ScreenBrandView>(popover->tempView());
    ASSERT_TRUE(brands);
    // sortDic groups brands under letters, and this category has brands under both "M" and "N".
    EXPECT_TRUE(brands->sortDic()["M"].count() > 0 && brands->sortDic()["N"].count() > 0);
    // The brand is chosen by its shown name; its id is later read back as "13".
    ASSERT_TRUE(kit::Touch::tapText(*window, "Mamiyo"));
    auto other = showOtherTab(*popover);
    ASSERT_TRUE(other);
    ASSERT_TRUE(typeInto(*other->minTF(), "50"));
    ASSERT_TRUE(typeInto(*other->maxTF(), "300"));
    // Over the number pad the last group lies below the tab's raised bottom: the finger brings it up.
    ASSERT_TRUE(kit::ListTouch::drag(*other->scrollview(), {0, -300}));
    advance(1);  // the content settles before the tap
    ASSERT_TRUE(kit::Touch::tapText(*window, "单件装"));  // ends the price edit too
    ASSERT_TRUE(kit::Touch::tapText(*window, "品牌"));
    // The brand view is read again from tempView rather than reusing brands, since the tab's view
    // may have been replaced.
    auto again = std::dynamic_pointer_cast<kelvora::ScreenBrandView>(popover->tempView());
    EXPECT_EQ(again->brandID(), "13") << "the brand stays chosen across the tabs";
    ASSERT_TRUE(kit::Touch::tapText(*window, "确认"));
    ASSERT_TRUE(settled());
    // One time step lets the closing finish before superview is checked.
    advance(1);
    EXPECT_EQ(popover->superview(), nullptr) << "confirm closes the pop-over";

    Value asked = probe.last();
    EXPECT_EQ(asked["brand"].text(), "13");
    EXPECT_EQ(asked["pmin"].text(), "50");
    EXPECT_EQ(asked["pmax"].text(), "300");
    // zhid goes out as JSON text. Once decoded it must hold one pair, sid 3 and zid 16, with zname
    // left out, so only ids are sent.
    Value zhid = kit::Json::decode(asked["zhid"].text()).value;
    ASSERT_EQ(zhid.count(), 1u) << asked["zhid"].text();
    EXPECT_EQ(zhid[0]["sid"].text(), "3");
    EXPECT_EQ(zhid[0]["zid"].text(), "16");
    EXPECT_FALSE(zhid[0].has("zname"));
    // Brand 13, a price of 50 to 300 and that one value together match a single goods.
    ASSERT_EQ(list->goodsItemArray().count(), 1u);
    EXPECT_EQ(list->goodsItemArray()[0]["goods_name"].text(), "Mamiyo 纱布睡袋 四季款");

    // A new pop-over starts from the list's filter; its reset clears the list's at once.
    list->screenClick();
    // The new pop-over must show the list's brand 13 as chosen.
    ASSERT_TRUE(waitFor([&] { return list->screenview()->brandArr().count() > 0; }));
    EXPECT_EQ(std::dynamic_pointer_cast<kelvora::ScreenBrandView>(list->screenview()->tempView())->brandID(), "13");
    // The reset reloads the list by itself, with no confirm. The choice empties, brand leaves the
    // request and the first page of 10 comes back.
    ASSERT_TRUE(kit::Touch::tapText(*window, "重置"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(list->selectDic().count(), 0u);
    EXPECT_FALSE(probe.last().has("brand"));
    EXPECT_EQ(list->goodsItemArray().count(), 10u);
    EXPECT_NE(list->screenview()->superview(), nullptr) << "reset leaves the pop-over open";
}

// A reset while a price is still being typed clears that price too: the edit ends first.
TEST_F(GoodsListViewControllerTest, AResetWhileAPriceIsTypedClearsIt) {
    // The number pad comes up once the minimum field is tapped.
    auto popover = openOtherFilters();
    auto other = std::dynamic_pointer_cast<kelvora::ScreenOtherView>(popover->tempView());
    ASSERT_TRUE(other);
    ASSERT_TRUE(kit::Touch::tap(*other->minTF()));
    ASSERT_TRUE(kit::Touch::type(*window, "50"));
    // The number pad is up; "重置" and "确认" stand above it, both within a finger's reach.
    ASSERT_TRUE(kit::Keyboard::isVisible());
    ASSERT_TRUE(settled());
    for (const auto& button : {popover->resetBT(), popover->confirmBT()}) {
        // Passing nullptr converts to window coordinates. Each button's bottom edge must lie at or
        // above the pad's top edge.
        EXPECT_LE(button->convertRectTo(button->bounds(), nullptr).maxY(), kit::Keyboard::frame().y());
        EXPECT_TRUE(kit::Touch::reachable(*button));
    }
    // After the reset, tempView is read again because the tab's view may be rebuilt.
    ASSERT_TRUE(kit::Touch::tap(*popover->resetBT()));
    ASSERT_TRUE(settled());
    other = std::dynamic_pointer_cast<kelvora::ScreenOtherView>(popover->tempView());
    EXPECT_EQ(other->minTF()->text(), "");
    // Confirming after the reset must not send pmin, which shows the typed 50 was not kept.
    ASSERT_TRUE(kit::Touch::tapText(*window, "确认"));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(probe.last().has("pmin"));
}

// "重置" and "确认" cover nothing of the filter, down or raised over the number pad: what shows of
// the groups stays clear of them, and the last group's heading can still be scrolled into view.
TEST_F(GoodsListViewControllerTest, TheBottomButtonsCoverNothingOfTheFilterEvenRaised) {
    // The layout is checked with the buttons down, raised over the pad, raised and scrolled to the
    // end, and down again.
    auto popover = openOtherFilters();
    auto other = std::dynamic_pointer_cast<kelvora::ScreenOtherView>(popover->tempView());
    ASSERT_TRUE(other);
    auto inWindow = [&](const kit::View& view) { return view.convertRectTo(view.bounds(), window.get()); };
    // What shows of a view of the tab: its frame cut to the tab's scrolling area.
    auto shown = [&](const kit::View& view) {
        // An empty result means the view is scrolled out of sight or clipped by the pop-over.
        return inWindow(view).intersection(inWindow(*other->scrollview())).intersection(inWindow(*popover));
    };
    auto headingOf = [&](const std::string& title) -> std::shared_ptr<kit::Label> {
        // Headings are labels among the children of the scroll view's first subview. The lambda
        // returns null when no heading has that title.
        for (const auto& view : other->scrollview()->subviews().front()->subviews()) {
            auto label = std::dynamic_pointer_cast<kit::Label>(view);
            if (label && label->text() == title) return label;
        }
        return nullptr;
    };
    // Every visible part is checked against both buttons. Requiring more than 5 visible parts
    // keeps the check from passing when nothing shows at all.
    auto coversNothing = [&](const std::string& when) {
        std::size_t seen = 0;
        for (const auto& view : other->scrollview()->subviews().front()->subviews()) {
            kit::Rect part = shown(*view);
            if (part.isEmpty()) continue;
            ++seen;
            for (const auto& button : {popover->resetBT(), popover->confirmBT()}) {
                EXPECT_FALSE(part.intersects(inWindow(*button)))
                    << when << ": " << button->titleLabel()->text() << " covers a " << view->typeName() << " at y " << part.y();
            }
        }
        EXPECT_GT(seen, 5u) << when;
    };
    auto packing = headingOf("包装");
    ASSERT_TRUE(packing) << "the category has a packing group";
    coversNothing("down");
    // The positions with the buttons down are kept to compare once the pad is gone.
    const kit::Rect resetDown = inWindow(*popover->resetBT()), areaDown = inWindow(*other->scrollview());
    EXPECT_FALSE(shown(*packing).isEmpty()) << "the packing heading shows with the buttons down";

    ASSERT_TRUE(kit::Touch::tap(*other->minTF()));
    ASSERT_TRUE(kit::Keyboard::isVisible());
    // Advancing by the keyboard's animation time makes the raised positions final.
    advance(kit::Keyboard::AnimationDuration);
    for (const auto& button : {popover->resetBT(), popover->confirmBT()}) {
        ASSERT_LE(inWindow(*button).maxY(), kit::Keyboard::frame().y()) << "raised over the number pad";
    }
    coversNothing("raised");
    kit::ScrollView& area = *other->scrollview();
    // The offset is content height minus visible height, floored at 0. For example, content 900 in
    // a 400-high area gives 500, and content 300 gives 0.
    area.setContentOffset({0, std::max(0.0, area.contentSize().height - area.bounds().height())});
    coversNothing("raised, scrolled to the end");
    EXPECT_FALSE(shown(*packing).isEmpty()) << "the packing heading can be scrolled into view";

    // Once the pad is gone, the buttons and the area must return exactly to their earlier
    // rectangles.
    popover->endEditing();
    advance(kit::Keyboard::AnimationDuration);
    ASSERT_FALSE(kit::Keyboard::isVisible());
    coversNothing("down again");
    EXPECT_EQ(inWindow(*popover->resetBT()), resetDown) << "the buttons are back at the bottom";
    EXPECT_EQ(inWindow(*other->scrollview()), areaDown) << "and the groups have their whole area again";
}

// With the number pad up, the filter's last row of values can still be brought whole into view:
// above the pad, clear of the raised "重置" and "确认", and within the tab's scrolling area.
TEST_F(GoodsListViewControllerTest, TheLastRowOfValuesScrollsWholeIntoViewOverTheNumberPad) {
    auto popover = openOtherFilters();
    auto other = std::dynamic_pointer_cast<kelvora::ScreenOtherView>(popover->tempView());
    ASSERT_TRUE(other);
    // The test needs values to exist; otherwise back() below would have nothing to read.
    ASSERT_FALSE(other->valueButtons().empty());
    ASSERT_TRUE(kit::Touch::tap(*other->minTF()));
    ASSERT_TRUE(kit::Keyboard::isVisible());
    advance(kit::Keyboard::AnimationDuration);
    // The drag distance is far larger than the content, so the content stops at its end.
    ASSERT_TRUE(kit::ListTouch::drag(*other->scrollview(), {0, -3000}));  // as far as it goes
    advance(1);
    auto inWindow = [&](const kit::View& view) { return view.convertRectTo(view.bounds(), window.get()); };
    const kit::Rect area = inWindow(*other->scrollview()).intersection(inWindow(*popover));
    // The last row is every button sharing the last value button's y. This relies on that button
    // being in the bottom row.
    const double lastY = other->valueButtons().back()->frame().y();
    for (const auto& value : other->valueButtons()) {
        if (value->frame().y() != lastY) continue;
        SCOPED_TRACE(value->currentTitle());
        const kit::Rect shown = inWindow(*value);
        // contains demands that the value lies wholly inside the visible area, not just overlaps
        // it.
        EXPECT_TRUE(area.contains(shown)) << "the tab shows " << area.description() << ", the value stands at "
                                          << shown.description();
        EXPECT_LE(shown.maxY(), kit::Keyboard::frame().y()) << "above the number pad";
        EXPECT_LE(shown.maxY(), inWindow(*popover->resetBT()).minY()) << "above the raised buttons";
    }
}

// A price typed and confirmed without leaving its field is part of the choice the list asks with.
TEST_F(GoodsListViewControllerTest, APriceStillBeingTypedCountsOnConfirm) {
    // Each key gets its own freshly pushed list, which is popped at the end so the next run starts
    // clean.
    for (const char* key : {"pmin", "pmax"}) {
        SCOPED_TRACE(key);
        auto popover = openOtherFilters();
        auto other = std::dynamic_pointer_cast<kelvora::ScreenOtherView>(popover->tempView());
        ASSERT_TRUE(other);
        ASSERT_TRUE(typeInto(std::string(key) == "pmin" ? *other->minTF() : *other->maxTF(), "88"));
        ASSERT_TRUE(settled());
        // Confirm is tapped while the field is still being edited, and the typed 88 must reach
        // both the request and selectDic.
        ASSERT_TRUE(kit::Touch::tap(*popover->confirmBT()));  // above the number pad, still up
        ASSERT_TRUE(settled());
        EXPECT_EQ(probe.last()[key].text(), "88");
        EXPECT_EQ(list->selectDic()[key].text(), "88");
        // One time step lets the pop-over finish closing before the pop.
        advance(1);
        stack->popViewController(false);
    }
}

// The pop-over is white at 0.95 over the list: dark goods behind it barely show.
TEST_F(GoodsListViewControllerTest, ThePopoverHidesTheListBehindIt) {
    auto popover = openOtherFilters();
    advance(1);
    auto dark = kit::make<kit::View>(window->bounds());
    dark->setBackgroundColor(kit::Color::blackColor());
    // A black view is put under the pop-over, the window is rendered to a PNG in the fixture's
    // home folder, and one pixel is sampled.
    window->insertSubviewBelow(dark, popover.get());
    std::string path = home.path() + "/popover.png";
    std::string error;
    ASSERT_TRUE(kit::Renderer().writePng(*window, path, &error)) << error;
    kit::Image picture = kit::Image::fromFile(path);
    double scale = kit::Device::current().scale();
    // Just above the buttons nothing of the pop-over's own is drawn.
    kit::Rect reset = popover->resetBT()->convertRectTo(popover->resetBT()->bounds(), nullptr);
    // The point 6 above the reset button's top is scaled into pixels. For example, at scale 2 with
    // minY 600 it is pixel row 1188. White at 0.95 over black gives about 0.95 in each channel.
    kit::Color seen = picture.colorAt(static_cast<int>(reset.midX() * scale), static_cast<int>((reset.minY() - 6) * scale));
    for (double channel : {seen.red, seen.green, seen.blue}) EXPECT_NEAR(channel, 0.95, 0.02);
}

TEST_F(GoodsListViewControllerTest, ClosingThePopoverKeepsTheListsFilter) {
    openCategory();
    list->screenClick();
    ASSERT_TRUE(waitFor([&] { return list->screenview()->brandArr().count() > 0; }));
    // A brand is tapped but never confirmed.
    ASSERT_TRUE(kit::Touch::tapText(*window, "贝舒"));
    // The count is taken before the dismiss, so the check below shows the dismiss asked for
    // nothing.
    std::size_t before = probe.count();
    list->screenview()->dismiss();
    advance(1);
    EXPECT_EQ(list->screenview()->superview(), nullptr);
    EXPECT_EQ(list->selectDic().count(), 0u);
    EXPECT_EQ(probe.count(), before);
}

// A first-page list of any shape other than an array leaves the grid empty and raises
// noResultMessage. An empty array leaves it empty without an alert.
TEST_F(GoodsListViewControllerTest, AReplyWithoutAListArrayAlertsOnAnEmptyGrid) {
    struct Case {
        const char* name;
        Value list;
        bool alerts;
    } cases[] = {
        {"missing", Value(), true},
        {"text", Value("nothing"), true},
        {"dictionary", Value::dictionary({{"goods_id", "1"}}), true},
        {"empty array", Value::array(), false},
    };
    for (const Case& c : cases) {
        Value wrong = c.list;
        // wrong is captured by value. A returned reply replaces the server's answer, while nullopt
        // lets the server answer.
        probe.answerWith([wrong](const Value&) { return std::optional(shop::Reply::success().set("list", wrong)); });
        openCategory();
        EXPECT_EQ(list->goodsItemArray().count(), 0u) << c.name;
        auto alert = kit::ModalAlert::frontmost();
        EXPECT_EQ(alert != nullptr, c.alerts) << c.name;
        if (alert) EXPECT_EQ(alert->message(), GoodsListViewController::noResultMessage);
        // Alerts are cleared so the next case's frontmost alert is its own.
        kit::ModalAlert::dismissAllWithoutAnswer();
    }
    // A later page of the wrong shape leaves the grid as it was, without an alert.
    probe.answerWith({});
    openCategory();
    // Only page 2 gets a success reply with no list field.
    probe.answerWith([](const Value& p) {
        return p["page"].intValue() == 2 ? std::optional(shop::Reply::success()) : std::nullopt;
    });
    ASSERT_TRUE(pullUp());
    EXPECT_EQ(list->goodsItemArray().count(), 10u);
    EXPECT_EQ(kit::ModalAlert::frontmost(), nullptr);
}

TEST_F(GoodsListViewControllerTest, ALateReplyOfAnOlderSortIsDropped) {
    // Every request without type, meaning the unsorted first page, is held until release.
    probe.holdWhen([](const Value& p) { return !p.has("type"); });
    // The screen is pushed without open, because open would wait for spinners that can't stop
    // while the reply is held.
    auto screen = kit::Storyboard::main()->instantiateAs<GoodsListViewController>("GoodsListViewController");
    screen->setValueForKey("_configDic", Value::dictionary({{"gc_name", "母婴用品"}, {"gcid", "1"}}));
    stack->pushViewController(screen, false);
    list = screen;
    ASSERT_TRUE(waitFor([&] { return probe.count() == 1; }));
    ASSERT_TRUE(kit::Touch::tapText(*window, "价格"));  // while the unsorted first page is held back
    // The second request is the sorted one. It is answered at once and fills the grid with 10
    // goods.
    ASSERT_TRUE(waitFor([&] { return probe.count() == 2 && list->goodsItemArray().count() == 10; }));
    std::vector<std::string> sorted = shownIds();
    probe.release();
    // Once the held reply reaches the request layer, the shown goods must stay as the sorted ones
    // and in ascending price order.
    ASSERT_TRUE(waitFor([&] { return repliesReceived() == 2; })) << "the held reply has come back";
    EXPECT_EQ(shownIds(), sorted);
    std::vector<double> prices = shownPrices();
    EXPECT_TRUE(std::is_sorted(prices.begin(), prices.end()));
}

TEST_F(GoodsListViewControllerTest, AnOvertakenRefreshsSpinnerTurnsUntilItsOwnReply) {
    auto gate = std::make_shared<RequestGate>();
    // Each request is tagged plain or sorted and waits at the gate. nullopt then lets the server
    // give the real reply.
    probe.answerWith([gate](const Value& p) -> std::optional<shop::Reply> {
        gate->pass(p.has("type") ? "sorted" : "plain");
        return std::nullopt;
    });
    auto screen = kit::Storyboard::main()->instantiateAs<GoodsListViewController>("GoodsListViewController");
    screen->setValueForKey("_configDic", Value::dictionary({{"gc_name", "母婴用品"}, {"gcid", "1"}}));
    stack->pushViewController(screen, false);
    list = screen;
    ASSERT_TRUE(waitFor([&] { return gate->hasArrived("plain"); }));
    ASSERT_TRUE(kit::Touch::tapText(*window, "价格"));
    ASSERT_TRUE(waitFor([&] { return gate->hasArrived("sorted"); }));

    gate->let("plain");
    // After the plain reply is handled, the header still spins and nothing shows, so the older
    // reply was dropped without ending the newer refresh.
    ASSERT_TRUE(waitFor([&] { return repliesHandled() == 1; }));
    EXPECT_TRUE(kit::RefreshHeader::of(grid())->isRefreshing()) << "the sorted refresh is still on its way";
    EXPECT_EQ(list->goodsItemArray().count(), 0u);

    // The sorted reply brings 10 goods in ascending price and leaves the current page at 1.
    gate->let("sorted");
    ASSERT_TRUE(settled());
    std::vector<double> prices = shownPrices();
    EXPECT_EQ(prices.size(), 10u);
    EXPECT_TRUE(std::is_sorted(prices.begin(), prices.end()));
    EXPECT_EQ(list->currentPage(), 1);
}

TEST_F(GoodsListViewControllerTest, AFailedPageEndsTheSpinnerAndIsAskedAgain) {
    openCategory();
    // Only page 2 fails, with status 500. The page count stays at 1 and the 10 goods remain.
    probe.answerWith([](const Value& p) {
        return p["page"].intValue() == 2 ? std::optional(shop::Reply::failure(500, "服务器忙")) : std::nullopt;
    });
    ASSERT_TRUE(pullUp());
    EXPECT_FALSE(kit::RefreshFooter::of(grid())->isRefreshing());
    EXPECT_EQ(list->currentPage(), 1);
    EXPECT_EQ(list->goodsItemArray().count(), 10u);
    // Alerts are cleared and the override dropped, so the next pull asks page 2 again and reaches
    // 20 goods.
    kit::ModalAlert::dismissAllWithoutAnswer();
    probe.answerWith({});
    ASSERT_TRUE(pullUp());
    EXPECT_EQ(probe.last()["page"].text(), "2");
    EXPECT_EQ(list->goodsItemArray().count(), 20u);
}

TEST_F(GoodsListViewControllerTest, ATappedGoodsOpensItsGoodsPage) {
    openCategory();
    std::string first = list->goodsItemArray()[0]["goods_id"].text();
    // Tapping the first cell must push a goods page that carries that goods' id. The list must
    // hide the bottom bar on the push.
    ASSERT_TRUE(kit::ListTouch::tapItem(grid(), kit::IndexPath::forItem(0, 0)));
    auto page = std::dynamic_pointer_cast<kelvora::GoodsDetailViewController>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->goodID(), first);
    EXPECT_TRUE(list->hidesBottomBarWhenPushed());
}

// requestParameters is called as a static function, with no screen or server involved.
TEST(GoodsListRequestParameters, TheFilterJoinsTheConfigurationWithChosenValuesAsJsonText) {
    Value config = Value::dictionary({{"c", "goods.getAllChoose"}, {"gcid", "1"}, {"page", 1}});
    // An immediately called lambda builds one value that still carries a zname.
    Value value = [](const char* sid, const char* zid) {
        return Value::dictionary({{"sid", sid}, {"zid", zid}, {"zname", "名"}});
    }("3", "16");
    struct Case {
        const char* name;
        Value choice;
        std::vector<const char*> present;
        std::vector<const char*> absent;
        std::size_t chosenValues;
    } cases[] = {
        {"no filter", Value::dictionary(), {"gcid", "page"}, {"brand", "pmin", "zhid"}, 0},
        {"brand only", Value::dictionary({{"brand", "13"}}), {"brand"}, {"pmin", "pmax", "zhid"}, 0},
        {"prices only", Value::dictionary({{"pmin", "50"}, {"pmax", ""}, {"zhid", Value::array()}}), {"pmin", "pmax", "zhid"}, {"brand"}, 0},
        {"two values", Value::dictionary({{"zhid", Value::array({value, Value::dictionary({{"sid", "2"}, {"zid", "5"}, {"zname", "日本"}})})}}),
         {"zhid"}, {"brand"}, 2},
    };
    for (const Case& c : cases) {
        Value parameters = GoodsListViewController::requestParameters(config, c.choice);
        for (const char* key : c.present) EXPECT_TRUE(parameters.has(key)) << c.name << " " << key;
        for (const char* key : c.absent) EXPECT_FALSE(parameters.has(key)) << c.name << " " << key;
        if (!parameters.has("zhid")) continue;
        ASSERT_TRUE(parameters["zhid"].isText()) << c.name;
        Value chosen = kit::Json::decode(parameters["zhid"].text()).value;
        ASSERT_TRUE(chosen.isArray()) << c.name;
        EXPECT_EQ(chosen.count(), c.chosenValues) << c.name;
        // Each chosen pair is cut down to sid and zid, in that order, so zname is dropped.
        for (const Value& pair : chosen.items()) EXPECT_EQ(pair.keys(), (std::vector<std::string>{"sid", "zid"})) << c.name;
    }
    // The configuration itself is left unchanged, so the result must be a separate value.
    EXPECT_TRUE(config["zhid"].isNil()) << "the configuration itself is left as it was";
}
