/*
 * Exercises SUNSlideSwitchView, a bar of title buttons with a sliding indicator above a
 * horizontally paging scroll view whose pages come from a delegate. The Owner delegate supplies
 * one view controller per title and records every selection and edge pan it is told of. build()
 * creates the view in a 320 by 400 frame, attaches the owner, adds it to the fixture's root view,
 * calls buildUI and advances the clock so layout places the pages. Tests then drive it with taps
 * on title buttons and drags on the page scroll view, and check the indicator frame, the page
 * offset and when the delegate hears of a selection. The last test checks the colorFromHexRGB
 * parser on its own.
 */
#include "core/SUNSlideSwitchView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/ui/Animation.h"
#include "kit/ui/Device.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::SUNSlideSwitchView;

namespace {

// The owner: pages titled as given, and a record of what it was told.
class Owner : public kelvora::SUNSlideSwitchViewDelegate {
public:
    explicit Owner(std::vector<std::string> titles) { setTitles(std::move(titles)); }

    // Each call makes brand-new view controllers, so after a rebuild the old ones can still be
    // held and checked for having left the scroll view.
    void setTitles(std::vector<std::string> titles) {
        pages.clear();
        for (auto& title : titles) {
            auto page = kit::make<kit::ViewController>();
            page->setTitle(title);
            pages.push_back(page);
        }
    }

    std::size_t numberOfTab(SUNSlideSwitchView&) override { return pages.size(); }
    // Indexes without a bounds check, so the view must ask only for indices below numberOfTab.
    std::shared_ptr<kit::ViewController> viewOfTab(SUNSlideSwitchView&, std::size_t index) override {
        return pages[index];
    }
    // Keeps every index in the order it was reported, so tests comparing the whole vector also
    // catch repeated or extra reports.
    void didselectTab(SUNSlideSwitchView&, std::size_t index) override { selected.push_back(index); }
    // Only counted; tests check that a pan arrived, not how many callbacks one drag produced.
    void panLeftEdge(SUNSlideSwitchView&, kit::PanGestureRecognizer&) override { ++leftEdgePans; }
    void panRightEdge(SUNSlideSwitchView&, kit::PanGestureRecognizer&) override { ++rightEdgePans; }

    std::vector<std::shared_ptr<kit::ViewController>> pages;
    std::vector<std::size_t> selected;
    int leftEdgePans = 0;
    int rightEdgePans = 0;
};

// With the 44-point bar at the top, the pages get viewHeight - 44 = 356.
constexpr double viewHeight = 400;

}  // namespace

class SlideSwitchTest : public ShopFixture {
protected:
    // Every frame expected below assumes a 320-point-wide screen.
    SlideSwitchTest() { kit::Device::current().setScreenSize(kit::Device::screen4Inch); }

    std::shared_ptr<SUNSlideSwitchView> build(std::vector<std::string> titles, bool hideBar = false,
                                              std::uint64_t position = 0) {
        owner = std::make_shared<Owner>(std::move(titles));
        kit::Rect frame{0, 64, 320, viewHeight};
        // The default arguments take the one-argument constructor, so the plain path and the
        // three-argument path with hideBar and position both get exercised.
        auto view = hideBar || position != 0 ? kit::make<SUNSlideSwitchView>(frame, hideBar, position)
                                             : kit::make<SUNSlideSwitchView>(frame);
        view->setSlideSwitchViewDelegate(owner);
        root->view()->addSubview(view);
        view->buildUI();
        advance(0.01);  // the layout pass places the pages
        return view;
    }

    // Title buttons are looked up by tag, firstButtonTag + index; the tests expect
    // userSelectedChannelID to read 100 for the first title and 101 for the second, matching these
    // tags.
    std::shared_ptr<kit::Button> title(SUNSlideSwitchView& view, int index) {
        return view.titleButtonWithTag(SUNSlideSwitchView::firstButtonTag + index);
    }
    // Each page is 320 wide, so page n shows when this reads 320 * n.
    static double pagesX(SUNSlideSwitchView& view) { return view.rootScrollView()->contentOffset().x; }
    // A finger on the pages: rests before it lifts, so the pages settle on the nearest page.
    void swipe(SUNSlideSwitchView& view, double dx) {
        ASSERT_TRUE(kit::ListTouch::drag(*view.rootScrollView(), {dx, 0}));
        // Waits out the deceleration with a small margin so the paging has settled before the test
        // looks.
        advance(kit::ScrollView::decelerationDuration + 0.01);
    }

    std::shared_ptr<Owner> owner;
};

TEST_F(SlideSwitchTest, BuildLaysOutTitlesIndicatorAndPages) {
    auto view = build({"生活", "活动", "视频"});
    // Three titles share the 320-point bar equally: about 106.67 each.
    const double w = 320.0 / 3;
    for (int i = 0; i < 3; ++i) {
        auto button = title(*view, i);
        ASSERT_TRUE(button);
        EXPECT_NEAR(button->left(), i * w, 1e-9);
        EXPECT_NEAR(button->width(), w, 1e-9);
        EXPECT_DOUBLE_EQ(button->height(), 44);
        EXPECT_EQ(button->isSelected(), i == 0);
        EXPECT_EQ(button->currentTitle(), owner->pages[i]->title());
    }
    EXPECT_EQ(title(*view, 0)->currentTitleColor(), kit::Color::fromRGB(239, 72, 36));
    EXPECT_EQ(title(*view, 1)->currentTitleColor(), kit::Color::fromRGB(102, 102, 102));
    EXPECT_EQ(title(*view, 0)->titleLabel()->font().pointSize(), 14);
    auto hairline = view->topScrollView()->viewWithTag(SUNSlideSwitchView::hairlineTag);
    ASSERT_TRUE(hairline);
    // A 0.5-point line along the bar's bottom: 44 - 0.5 = 43.5.
    EXPECT_EQ(hairline->frame(), (kit::Rect{0, 43.5, 320, 0.5}));
    // The 55-wide indicator is centred under the first title: (106.667 - 55) / 2 = 25.833.
    EXPECT_NEAR(view->selcetImage()->left(), 25.8333, 1e-3);
    EXPECT_EQ(view->selcetImage()->size(), (kit::Size{55, 3}));
    EXPECT_DOUBLE_EQ(view->selcetImage()->top(), 41);

    EXPECT_EQ(view->topScrollView()->frame(), (kit::Rect{0, 0, 320, 44}));
    EXPECT_EQ(view->rootScrollView()->frame(), (kit::Rect{0, 44, 320, viewHeight - 44}));
    // Three pages of 320 give 960; the content height of 0 leaves only horizontal scrolling.
    EXPECT_EQ(view->rootScrollView()->contentSize(), (kit::Size{960, 0}));
    EXPECT_EQ(owner->pages[2]->view()->frame(), (kit::Rect{640, 0, 320, viewHeight - 44}));
    EXPECT_DOUBLE_EQ(pagesX(*view), 0);
    EXPECT_EQ(view->userSelectedChannelID(), 100);
    // Building reports page 0 once, before any touch.
    EXPECT_EQ(owner->selected, (std::vector<std::size_t>{0}));
}

TEST_F(SlideSwitchTest, TapOnATitleMovesTheIndicatorThenThePagesThenTells) {
    auto view = build({"生活", "活动", "视频"});
    ASSERT_TRUE(kit::Touch::tap(*title(*view, 1)));
    // The indicator's frame holds its target right after the tap: 106.667 + 25.833 = 132.5, under
    // the second title.
    EXPECT_NEAR(view->selcetImage()->left(), 132.5, 1e-9);
    EXPECT_TRUE(title(*view, 1)->isSelected());
    EXPECT_FALSE(title(*view, 0)->isSelected());
    EXPECT_EQ(view->userSelectedChannelID(), 101);
    // The pages start moving only once the indicator has finished, which falls between 0.2 and 0.3
    // s after the tap; the delegate hears of the change at that same point, not on the tap.
    advance(0.2);
    EXPECT_DOUBLE_EQ(pagesX(*view), 0) << "the pages wait for the indicator";
    EXPECT_EQ(owner->selected.size(), 1u);
    advance(0.1);
    EXPECT_DOUBLE_EQ(pagesX(*view), 320);
    EXPECT_EQ(owner->selected, (std::vector<std::size_t>{0, 1}));

    // The title already selected: nothing moves and nothing is told.
    ASSERT_TRUE(kit::Touch::tap(*title(*view, 1)));
    // Tapping the title already selected starts no indicator animation at all.
    EXPECT_FALSE(kit::Animation::isAnimating(view->selcetImage().get()));
    advance(1);
    EXPECT_DOUBLE_EQ(pagesX(*view), 320);
    EXPECT_EQ(owner->selected.size(), 2u);
}

// With one page the title is never shown selected, and tapping it adds no report beyond the one
// from building.
TEST_F(SlideSwitchTest, SinglePageNeverShowsItsTitleSelected) {
    auto view = build({"全部"});
    EXPECT_FALSE(title(*view, 0)->isSelected());
    ASSERT_TRUE(kit::Touch::tap(*title(*view, 0)));
    advance(1);
    EXPECT_FALSE(title(*view, 0)->isSelected());
    EXPECT_EQ(owner->selected, (std::vector<std::size_t>{0}));
}

// A hidden bar is parked just below the view at y = 400 whatever the position, and the pages take
// the full height. Position 1 with a visible bar puts it at 400 - 44 = 356.
TEST_F(SlideSwitchTest, BarPositions) {
    struct Case {
        const char* name;
        bool hideBar;
        std::uint64_t position;
        kit::Rect bar, pages;
    };
    const Case cases[] = {
        {"hidden bar lies below the bottom edge", true, 1, {0, viewHeight, 320, 44}, {0, 0, 320, viewHeight}},
        {"hidden bar with position 0", true, 0, {0, viewHeight, 320, 44}, {0, 0, 320, viewHeight}},
        {"bar at the bottom", false, 1, {0, viewHeight - 44, 320, 44}, {0, 0, 320, viewHeight - 44}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = build({"全球购", "买手"}, c.hideBar, c.position);
        EXPECT_EQ(view->topScrollView()->frame(), c.bar);
        EXPECT_EQ(view->rootScrollView()->frame(), c.pages);
        EXPECT_EQ(view->HideTopScrollView(), c.hideBar);
        // Removing each view lets the next case start in a root view with no leftover switch view.
        view->removeFromSuperview();
    }
}

// Dragging 200 left passes half a page (160), so the pages settle on page 1, and the title follows
// even though the bar is hidden. The delegate is told once the indicator's duration has passed,
// and the pages are not scrolled a second time.
TEST_F(SlideSwitchTest, SwipeOnAnotherPageSelectsItsTitleWithoutMovingThePagesAgain) {
    auto view = build({"全球购", "买手"}, true, 1);
    swipe(*view, -200);
    EXPECT_DOUBLE_EQ(pagesX(*view), 320);
    EXPECT_DOUBLE_EQ(view->userContentOffsetX(), 0);
    EXPECT_TRUE(title(*view, 1)->isSelected()) << "the hidden title follows the swipe";
    advance(SUNSlideSwitchView::indicatorDuration);
    EXPECT_EQ(owner->selected, (std::vector<std::size_t>{0, 1}));
    EXPECT_FALSE(view->rootScrollView()->isScrollAnimating());
    EXPECT_DOUBLE_EQ(pagesX(*view), 320);
}

TEST_F(SlideSwitchTest, SwipeBackOntoTheCurrentPageLeavesNoTraceForTheNextTap) {
    auto view = build({"生活", "活动", "视频"});
    // 60 is less than half of 320.
    swipe(*view, -60);  // not far enough: the pages settle back on page 0
    advance(1);
    EXPECT_DOUBLE_EQ(pagesX(*view), 0);
    // Settling back on the current page reports nothing, and the next tap must still move the
    // pages and report.
    EXPECT_EQ(owner->selected.size(), 1u);

    ASSERT_TRUE(kit::Touch::tap(*title(*view, 2)));
    advance(SUNSlideSwitchView::indicatorDuration + 0.01);
    EXPECT_DOUBLE_EQ(pagesX(*view), 640);
    EXPECT_EQ(owner->selected, (std::vector<std::size_t>{0, 2}));
}

// The tap lands while the swipe's indicator is still moving, so the swipe's selection of page 1 is
// never reported; the final report and the pages both follow the tap.
TEST_F(SlideSwitchTest, TapThatCutsASwipesIndicatorShortStillMovesThePages) {
    auto view = build({"生活", "活动", "视频"});
    swipe(*view, -200);  // page 1; its indicator is on the way
    advance(0.1);
    ASSERT_TRUE(kit::Touch::tap(*title(*view, 2)));
    advance(1);
    EXPECT_TRUE(title(*view, 2)->isSelected());
    EXPECT_DOUBLE_EQ(pagesX(*view), 640) << "pages and selected title agree";
    EXPECT_EQ(owner->selected, (std::vector<std::size_t>{0, 2})) << "the cut-short selection tells nothing";
}

// Moving the pages in code changes neither the stored selection (still channel 100) nor the
// selected title, and tells the delegate nothing. Swiping back onto the stored page then adds no
// report either.
TEST_F(SlideSwitchTest, OwnerMovingThePagesKeepsTheStoredSelection) {
    auto view = build({"全球购", "买手"}, true, 1);
    view->rootScrollView()->setContentOffset({320, 0});
    advance(1);
    EXPECT_EQ(view->userSelectedChannelID(), 100);
    EXPECT_TRUE(title(*view, 0)->isSelected());
    EXPECT_EQ(owner->selected.size(), 1u);

    swipe(*view, 200);  // back onto page 0, the stored selection
    advance(1);
    EXPECT_DOUBLE_EQ(pagesX(*view), 0);
    EXPECT_EQ(owner->selected.size(), 1u);
}

// Pulling right at offset 0 reaches panLeftEdge; pulling left at the last page (offset 320 of 640)
// reaches panRightEdge.
TEST_F(SlideSwitchTest, PansAtEitherEndOfThePagesReachTheOwner) {
    auto view = build({"全球购", "买手"});
    swipe(*view, 80);  // pulling right at the left end
    EXPECT_GT(owner->leftEdgePans, 0);
    EXPECT_EQ(owner->rightEdgePans, 0);
    view->rootScrollView()->setContentOffset({320, 0});
    swipe(*view, -80);
    EXPECT_GT(owner->rightEdgePans, 0);
}

// Views inside a page carry the title tags 100 and 101 and the hairline tag; building must neither
// move them nor take them for its own, and must still find its real title and hairline in the bar.
TEST_F(SlideSwitchTest, PageSubviewsWithTitleTagsAreNotTakenForTitles) {
    owner = std::make_shared<Owner>(std::vector<std::string>{"生活", "活动"});
    for (int tag : {100, 101, SUNSlideSwitchView::hairlineTag}) {
        auto inner = kit::make<kit::Label>(kit::Rect{5, 5, 10, 10});
        inner->setTag(tag);
        owner->pages[0]->view()->addSubview(inner);
    }
    auto view = kit::make<SUNSlideSwitchView>(kit::Rect{0, 64, 320, viewHeight});
    view->setSlideSwitchViewDelegate(owner);
    root->view()->addSubview(view);
    view->buildUI();
    advance(0.01);
    for (const auto& inner : owner->pages[0]->view()->subviews()) {
        EXPECT_EQ(inner->frame(), (kit::Rect{5, 5, 10, 10}));
        EXPECT_EQ(inner->superview(), owner->pages[0]->view());
    }
    ASSERT_TRUE(title(*view, 1));
    EXPECT_EQ(title(*view, 1)->superview(), view->topScrollView());
    ASSERT_TRUE(view->topScrollView()->viewWithTag(SUNSlideSwitchView::hairlineTag));
}

// Rebuilding with two titles starts over: selection back to channel 100 and reported as 0, the old
// third title gone, buttons 320 / 2 = 160 wide, the indicator at (160 - 55) / 2 = 52.5, old page
// views detached, and content 2 * 320 = 640 wide.
TEST_F(SlideSwitchTest, SecondBuildStartsAgainFromTheFirstPage) {
    auto view = build({"生活", "活动", "视频"});
    ASSERT_TRUE(kit::Touch::tap(*title(*view, 2)));
    advance(1);
    auto oldPages = owner->pages;

    owner->setTitles({"甲", "乙"});
    view->buildUI();
    advance(0.01);
    EXPECT_EQ(view->viewArray().size(), 2u);
    EXPECT_EQ(view->userSelectedChannelID(), 100);
    EXPECT_EQ(owner->selected.back(), 0u);
    EXPECT_FALSE(title(*view, 2)) << "the old third title is gone";
    EXPECT_EQ(title(*view, 0)->currentTitle(), "甲");
    EXPECT_TRUE(title(*view, 0)->isSelected());
    EXPECT_DOUBLE_EQ(title(*view, 1)->width(), 160);
    EXPECT_DOUBLE_EQ(view->selcetImage()->left(), (160 - 55) / 2.0);
    for (const auto& old : oldPages) EXPECT_FALSE(old->view()->superview()) << "old pages left the scroll view";
    EXPECT_DOUBLE_EQ(pagesX(*view), 0);
    EXPECT_EQ(view->rootScrollView()->contentSize(), (kit::Size{640, 0}));
}

// A button at x 400 with width 100 ends at 500, so the 320-wide bar scrolls to 500 - 320 = 180 to
// bring its right edge in. A button at x 50 is reached by scrolling its left edge to the bar's
// left: offset 50.
TEST_F(SlideSwitchTest, TitleIsScrolledIntoTheBar) {
    auto view = build({"生活", "活动"});
    auto bar = view->topScrollView();
    auto farRight = kit::make<kit::Button>(kit::Rect{400, 0, 100, 44});
    view->adjustScrollViewContentX(*farRight);
    EXPECT_DOUBLE_EQ(bar->contentOffset().x, 180);  // its right edge meets the bar's
    auto left = kit::make<kit::Button>(kit::Rect{50, 0, 100, 44});
    view->adjustScrollViewContentX(*left);
    EXPECT_DOUBLE_EQ(bar->contentOffset().x, 50);
}

// Upper or lower case and a 0x prefix give the same colour; leading spaces are skipped and
// trailing text is ignored. Short input such as "ff" fills only the last channel, nine digits come
// out white, and empty, non-hex or '#'-prefixed text comes out black.
TEST(SlideSwitchColorTest, HexTextAtTheStart) {
    struct Case {
        const char* text;
        kit::Color color;
    };
    const Case cases[] = {
        {"ef4824", kit::Color::fromRGB(239, 72, 36)},
        {"0xEF4824", kit::Color::fromRGB(239, 72, 36)},
        {"  336699 and more", kit::Color::fromRGB(51, 102, 153)},
        {"ff", kit::Color::fromRGB(0, 0, 255)},
        {"123456789", kit::Color::fromRGB(255, 255, 255)},  // too big: the largest number
        {"", kit::Color::blackColor()},
        {"zz", kit::Color::blackColor()},
        {"#ef4824", kit::Color::blackColor()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SUNSlideSwitchView::colorFromHexRGB(c.text), c.color) << c.text;
    }
}
