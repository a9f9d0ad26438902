/*
 * Exercises InfiniteScrollView, a three-slot picture carousel whose middle page sits at offset W.
 * The tests cover timed turns every 5 s by default, swipes both ways with wrap-around, and the
 * pause while a finger holds. They also cover taps reported to a delegate, empty and
 * single-picture lists, and pictures loaded from the fixture's server into a disk cache named by
 * the SHA-1 hex of each whole address. Lists may be given whole or read by index from an owner.
 * Each test builds its carousel through makeCarousel on the fixture's root view, with TapRecorder
 * as delegate, and drives the clock with the fixture's advance, waitFor and waitForIdle.
 */
#include "core/InfiniteScrollView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "kit/foundation/Digest.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Touch.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::InfiniteScrollItems;
using kelvora::InfiniteScrollView;

namespace {

// Keeps every reported index in order and the size of the list passed with the latest tap.
struct TapRecorder : kelvora::InfiniteScrollViewDelegate {
    void didSelectItemAtIndex(InfiniteScrollView&, long index, const InfiniteScrollItems& imageArray) override {
        indexes.push_back(index);
        arraySize = imageArray.size();
    }
    std::vector<long> indexes;
    std::size_t arraySize = 0;
};

}  // namespace

class InfiniteScrollViewTest : public ShopFixture {
protected:
    // The carousel's width; the middle page rests at contentOffset.x == W.
    static constexpr double W = 320;

    // Three solid-colour 4x2 images that shown() tells apart with sameAs.
    InfiniteScrollViewTest() {
        const kit::Color colours[] = {kit::Color::redColor(), kit::Color::greenColor(), kit::Color::blueColor()};
        for (const auto& colour : colours) pictures.push_back(kit::Image::withColor(colour, {4, 2}));
    }

    // The timer flag and delegate are set before the list. A count of 0 passes an empty list,
    // which tests then replace with addresses.
    std::shared_ptr<InfiniteScrollView> makeCarousel(bool timer, std::size_t count) {
        auto view = kit::make<InfiniteScrollView>(kit::Rect{0, 100, W, 150});
        view->setIsOpenTimer(timer);
        view->setDelegate(recorder);
        root->view()->addSubview(view);
        InfiniteScrollItems items(pictures.begin(), pictures.begin() + count);
        view->setImageArray(items);
        return view;
    }

    // The index of the picture the middle page shows, -1 when it is none of them.
    long shown(const InfiniteScrollView& view) const {
        // Only the fixture's three pictures are recognised; a placeholder or a loaded picture
        // gives -1.
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (view.currImageView()->image().sameAs(pictures[i])) return static_cast<long>(i);
        }
        return -1;
    }

    // Index, middle picture, page dot and offset must all agree, and the turn must have settled
    // back on the middle page.
    void expectAt(const InfiniteScrollView& view, long index) {
        EXPECT_EQ(view.currIndex(), index);
        EXPECT_EQ(shown(view), index);
        EXPECT_EQ(view.pageControl()->currentPage(), index);
        EXPECT_EQ(view.scrollView()->contentOffset().x, W);  // back on the middle page
    }

    // An address on the fixture's server. The size in a name such as bannerA_60x30 is the width
    // the tests later expect, here 60.
    std::string picture(const std::string& name) { return server.baseAddress() + "images/" + name; }

    std::vector<kit::Image> pictures;
    std::shared_ptr<TapRecorder> recorder = std::make_shared<TapRecorder>();
};

TEST_F(InfiniteScrollViewTest, AutoTurnsEveryIntervalAndWrapsAfterTheLast) {
    auto view = makeCarousel(true, 3);
    expectAt(*view, 0);
    EXPECT_FALSE(view->pageControl()->isHidden());
    EXPECT_EQ(view->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(view->scrollView()->contentSize().width, 3 * W);
    // The dots are centred 10 points above the carousel's bottom edge (height 150).
    EXPECT_EQ(view->pageControl()->center().y, 150 - 10);

    // A missing second image leaves both page images unset.
    view->setPageImage(pictures[0], kit::Image());  // both or nothing
    EXPECT_TRUE(view->pageControl()->pageImage().isNull());
    view->setPageImage(pictures[0], pictures[1]);
    EXPECT_TRUE(view->pageControl()->pageImage().sameAs(pictures[0]));
    EXPECT_TRUE(view->pageControl()->currentPageImage().sameAs(pictures[1]));

    // The default interval is 5 s: at 4.9 s nothing has turned, and 5 s plus the turn's animation
    // lands on index 1.
    advance(4.9);
    expectAt(*view, 0);
    advance(0.1 + kit::ScrollView::animationDuration);
    expectAt(*view, 1);
    advance(5);
    expectAt(*view, 2);
    advance(5);
    expectAt(*view, 0);  // after the last comes the first

    // A new interval counts from the moment it is set.
    advance(2);
    // Set at 2 s after a turn, the new 3 s interval counts from now: no turn 2.9 s later, one turn
    // 3 s plus the animation later.
    view->setTime(3);
    advance(2.9);
    expectAt(*view, 0);
    advance(0.1 + kit::ScrollView::animationDuration);
    expectAt(*view, 1);
    advance(3);
    expectAt(*view, 2);
}

TEST_F(InfiniteScrollViewTest, WithoutTheTimerOnlySwipesTurnBothWays) {
    auto view = makeCarousel(false, 3);
    advance(30);
    expectAt(*view, 0);
    EXPECT_FALSE(view->isTimerRunning());

    // Drags of ±200 pass half of W and so turn; 200 to the right from the first picture wraps to
    // the last.
    ASSERT_TRUE(kit::ListTouch::drag(*view->scrollView(), {-200, 0}));
    advance(1);
    expectAt(*view, 1);
    ASSERT_TRUE(kit::ListTouch::drag(*view->scrollView(), {200, 0}));
    advance(1);
    expectAt(*view, 0);
    ASSERT_TRUE(kit::ListTouch::drag(*view->scrollView(), {200, 0}));
    advance(1);
    expectAt(*view, 2);  // before the first comes the last
    ASSERT_TRUE(kit::ListTouch::drag(*view->scrollView(), {-200, 0}));
    advance(1);
    expectAt(*view, 0);
    // A drag of exactly one page ends on the next page and still counts as a turn.
    ASSERT_TRUE(kit::ListTouch::drag(*view->scrollView(), {-W, 0}));  // ends right on the next page
    advance(1);
    expectAt(*view, 1);
}

TEST_F(InfiniteScrollViewTest, HoldingTheFingerPausesTheAutoTurnUntilAFullIntervalAfterLift) {
    auto view = makeCarousel(true, 3);
    advance(4);
    auto& finger = kit::Touch::dispatcherFor(*window);
    kit::Point start = view->convertPointToRoot({W / 2, 75});
    // The finger goes 40 points left in ten 4-point steps. That stays under half a page but is
    // enough to make the scroll view dragging and stop the timer.
    ASSERT_TRUE(finger.touchBegan(start));
    for (int step = 1; step <= 10; ++step) {
        finger.touchMoved({start.x - 4 * step, start.y});
        advance(kit::ListTouch::stepSeconds);
    }
    EXPECT_TRUE(view->scrollView()->isDragging());
    EXPECT_FALSE(view->isTimerRunning());
    // The drag began at 4 s, so this passes the 5 s fire date without a turn.
    advance(3);  // past the moment of the next turn
    EXPECT_EQ(view->currIndex(), 0);
    for (int step = 9; step >= 0; --step) {
        finger.touchMoved({start.x - 4 * step, start.y});
        advance(kit::ListTouch::stepSeconds);
    }
    // Resting at the start point leaves no speed at lift, so the scroll view does not flick on to
    // a neighbour.
    for (int rest = 0; rest < 6; ++rest) {  // the finger rests before it lifts: no flick
        finger.touchMoved(start);
        advance(kit::ListTouch::stepSeconds);
    }
    finger.touchEnded(start);  // back on the middle page: nothing turns
    advance(kit::ScrollView::decelerationDuration);
    expectAt(*view, 0);
    EXPECT_TRUE(view->isTimerRunning());

    // The next turn comes a full 5 s after the lift: not at 4.5 s, but after 5 s plus the
    // animation.
    advance(4.5);
    expectAt(*view, 0);
    advance(0.5 + kit::ScrollView::animationDuration);
    expectAt(*view, 1);
}

TEST_F(InfiniteScrollViewTest, TapsReportTheShownIndexAndTheCallersElements) {
    auto view = makeCarousel(false, 3);
    ASSERT_TRUE(kit::Touch::tap(*view->currImageView()));
    // Dragging right from picture 0 wraps to picture 2, so the second tap reports 2; the size is
    // that of the caller's three-element list.
    ASSERT_TRUE(kit::ListTouch::drag(*view->scrollView(), {200, 0}));
    advance(1);
    ASSERT_TRUE(kit::Touch::tap(*view->currImageView()));
    EXPECT_EQ(recorder->indexes, (std::vector<long>{0, 2}));
    EXPECT_EQ(recorder->arraySize, 3u);
}

TEST_F(InfiniteScrollViewTest, NoPagesCannotBeDraggedTurnNothingAndReportNoTaps) {
    auto view = makeCarousel(true, 0);
    // With no pictures the empty list, the new interval, startTimer and nextPage all leave the
    // timer stopped and the index at 0.
    view->setImageArray(InfiniteScrollItems{});
    view->setTime(1);
    view->startTimer();
    view->nextPage();
    EXPECT_FALSE(kit::ListTouch::drag(*view->scrollView(), {-200, 0}));
    advance(12);
    EXPECT_FALSE(view->isTimerRunning());
    EXPECT_EQ(view->currIndex(), 0);
    EXPECT_EQ(view->scrollView()->contentOffset().x, W);
    EXPECT_TRUE(view->currImageView()->image().isNull());
    kit::Touch::tap(*view->currImageView());
    EXPECT_TRUE(recorder->indexes.empty());
}

TEST_F(InfiniteScrollViewTest, OnePageShowsStillWithoutDotsAndReportsItsTap) {
    auto view = makeCarousel(true, 1);
    expectAt(*view, 0);
    EXPECT_FALSE(view->pageControl()->showsDots());
    // A single picture gets zero content width, so the scroll view cannot be dragged and the timer
    // does not run.
    EXPECT_EQ(view->scrollView()->contentSize().width, 0);
    EXPECT_FALSE(kit::ListTouch::drag(*view->scrollView(), {-200, 0}));
    advance(12);
    EXPECT_FALSE(view->isTimerRunning());
    expectAt(*view, 0);
    ASSERT_TRUE(kit::Touch::tap(*view->currImageView()));
    EXPECT_EQ(recorder->indexes, std::vector<long>{0});
    EXPECT_EQ(recorder->arraySize, 1u);
}

TEST_F(InfiniteScrollViewTest, AnEmptyListKeepsTheOldPicturesAndANewListStartsAtTheFirst) {
    auto view = makeCarousel(true, 3);
    advance(5 + kit::ScrollView::animationDuration);
    expectAt(*view, 1);
    // An empty list is ignored: count 3 and index 1 stay.
    view->setImageArray(InfiniteScrollItems{});
    EXPECT_EQ(view->imageCount(), 3u);
    expectAt(*view, 1);
    // A new list restarts at index 0 and shows its own first element, pictures[2].
    view->setImageArray(InfiniteScrollItems{pictures[2], pictures[1]});
    EXPECT_EQ(view->currIndex(), 0);
    EXPECT_EQ(view->pageControl()->currentPage(), 0);
    EXPECT_EQ(view->pageControl()->numberOfPages(), 2);
    EXPECT_EQ(shown(*view), 2);
}

TEST_F(InfiniteScrollViewTest, AddressesLoadIntoTheDiskCacheNamedByTheWholeAddress) {
    std::string first = picture("bannerA_60x30.png");
    std::string second = picture("bannerB_40x20.png");
    std::string missing = picture("nothing-here.png");
    auto view = makeCarousel(false, 0);
    // Two addresses, a repeat of the first, one the server lacks, and a number. Each slot starts
    // with the same non-null placeholder.
    view->setImageArray(kit::Value::array({first, second, first, missing, 12}));
    kit::Image placeholder = view->imageAt(0);
    EXPECT_FALSE(placeholder.isNull());
    ASSERT_TRUE(waitFor([&] { return view->currImageView()->image().size().width == 60; }));
    ASSERT_TRUE(waitFor([&] { return view->imageAt(1).size().width == 40; }));
    EXPECT_EQ(view->imageAt(2).size().width, 60);  // the same address twice loads both
    advance(1);
    EXPECT_TRUE(view->imageAt(3).sameAs(placeholder));  // a failed load keeps the placeholder
    EXPECT_TRUE(view->imageAt(4).sameAs(placeholder));  // so does an element that is no address

    std::string folder = InfiniteScrollView::diskCachePath();
    // The cache folder's name is checked exactly as the carousel spells it.
    EXPECT_EQ(std::filesystem::path(folder).filename(), "infiniteScrollVeiw");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + kit::Digest::sha1Hex(first)));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + kit::Digest::sha1Hex(second)));
    // A failed load writes no cache file.
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + kit::Digest::sha1Hex(missing)));

    // Another carousel finds the pictures on disk with the server gone.
    server.stop();
    auto again = makeCarousel(false, 0);
    again->setImageArray(kit::Value::array({second}));
    ASSERT_TRUE(waitFor([&] { return again->currImageView()->image().size().width == 40; }));

    InfiniteScrollView::clearDiskCache();
    // Clearing removes the files but keeps the folder.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// An owner's list read by index: it shows and turns like a list given whole, and the carousel
// keeps no element of it; a list given whole replaces it.
TEST_F(InfiniteScrollViewTest, AddressesReadFromTheOwnersListLoadAndTurnLikeAList) {
    // Index 1 holds an empty address, which loads nothing and keeps the placeholder.
    std::vector<std::string> owned = {picture("bannerA_60x30.png"), "", picture("bannerB_40x20.png")};
    auto view = makeCarousel(false, 0);
    view->setImageAddresses(0, [&](std::size_t i) { return owned.at(i); });
    EXPECT_EQ(view->imageCount(), 0u) << "an empty list is ignored";
    view->setImageAddresses(owned.size(), [&](std::size_t i) { return owned.at(i); });
    EXPECT_EQ(view->imageCount(), 3u);
    // Addresses read by index leave imageArray empty: the carousel copies no element of the
    // owner's list.
    EXPECT_TRUE(view->imageArray().empty());
    EXPECT_EQ(view->pageControl()->numberOfPages(), 3);
    // The middle view is labelled for accessibility with the address it shows.
    EXPECT_EQ(view->currImageView()->accessibilityLabel(), owned[0]);
    ASSERT_TRUE(waitFor([&] { return view->currImageView()->image().size().width == 60; }));
    ASSERT_TRUE(waitFor([&] { return view->imageAt(2).size().width == 40; }));
    EXPECT_TRUE(view->imageAt(1).sameAs(view->imageAt(5))) << "no address and past the end: the placeholder";

    // Direction 2 turns backwards, so the page brought in is the last one, index 2, and the other
    // view loads its 40-wide picture.
    view->setDirection(2);
    EXPECT_EQ(view->nextIndex(), 2) << "the previous of the first is the last";
    EXPECT_EQ(view->otherImageView()->image().size().width, 40);

    // A whole list replaces the index reader and its count.
    view->setImageArray(InfiniteScrollItems{pictures[1]});
    EXPECT_EQ(view->imageCount(), 1u);
    EXPECT_TRUE(view->imageAt(0).sameAs(pictures[1]));
}

// A thousand addresses: the carousel asks only for those of the picture shown and of the two a
// turn can bring in (the last is the first's neighbour), and after a turn for the next one on.
TEST_F(InfiniteScrollViewTest, ALongListLoadsOnlyThePicturesBesideTheShownOne) {
    std::set<std::size_t> asked;
    auto view = makeCarousel(true, 0);
    // The addresses name files the server lacks; only which indexes are asked for matters here.
    view->setImageAddresses(1000, [&](std::size_t i) {
        asked.insert(i);
        return picture("none-" + std::to_string(i) + ".png");
    });
    // At the start the shown picture and both neighbours are read: 0, 1 and the last, 999.
    EXPECT_EQ(asked, (std::set<std::size_t>{0, 1, 999}));
    advance(5 + kit::ScrollView::animationDuration);
    ASSERT_EQ(view->currIndex(), 1);
    // Each turn reads just one more address ahead; 999 is not read again into the set, and nothing
    // further is asked.
    EXPECT_EQ(asked, (std::set<std::size_t>{0, 1, 2, 999}));
    advance(5);
    ASSERT_EQ(view->currIndex(), 2);
    EXPECT_EQ(asked, (std::set<std::size_t>{0, 1, 2, 3, 999}));
}

TEST_F(InfiniteScrollViewTest, ACacheFileThatIsNoPictureIsFetchedAgain) {
    std::string address = picture("bannerC_30x10.png");
    std::string file = InfiniteScrollView::diskCachePath() + "/" + kit::Digest::sha1Hex(address);
    // Bytes that are not a picture sit under the address's cache name.
    std::ofstream(file) << "not a picture";
    auto view = makeCarousel(false, 0);
    view->setImageArray(kit::Value::array({address}));
    // The unreadable cache file is passed over and the picture is fetched from the server, width
    // 30.
    ASSERT_TRUE(waitFor([&] { return view->currImageView()->image().size().width == 30; }));
}

TEST_F(InfiniteScrollViewTest, ALoadThatEndsAfterTheListChangedOnlyFillsTheNewList) {
    std::string a = picture("bannerD_20x10.png");
    std::string b = picture("bannerE_24x10.png");
    std::string c = picture("bannerF_28x10.png");
    auto view = makeCarousel(false, 0);
    view->setImageArray(kit::Value::array({a, b, c}));
    // The list changes before any load ends. Only c's load has a place in the new list, at index
    // 1.
    view->setImageArray(InfiniteScrollItems{pictures[0], c});
    ASSERT_TRUE(waitFor([&] { return view->imageAt(1).size().width == 28; }));
    advance(1);
    // The loads of a and b end later and must not overwrite pictures[0] or grow the list.
    ASSERT_TRUE(waitForIdle());  // the other loads have come in and found no place
    ASSERT_EQ(view->imageCount(), 2u);
    EXPECT_TRUE(view->imageAt(0).sameAs(pictures[0]));
    EXPECT_EQ(shown(*view), 0);
}

TEST_F(InfiniteScrollViewTest, AsAScrollingTablesHeaderItKeepsItsPageAndTurnsOnTime) {
    auto table = kit::make<kit::TableView>(kit::Rect{0, 0, W, 400});
    table->setTableFooterView(kit::make<kit::View>(kit::Rect{0, 0, W, 2000}));
    root->view()->addSubview(table);
    auto view = makeCarousel(true, 3);
    table->setTableHeaderView(view);
    // The table lays its header out on every step while the shopper scrolls for six seconds.
    for (int step = 1; step <= 24; ++step) {
        advance(0.25);
        table->setContentOffset({0, step * 4.0});
        table->layoutIfNeeded();
    }
    expectAt(*view, 1);
    // A turn under way is not cut short by the layout either.
    advance(5 - 1 + 0.1);
    // 0.1 s after the next fire date the turn has the content at 2*W. Moving the table and laying
    // out again does not bring it back to W before the turn ends.
    EXPECT_EQ(view->scrollView()->contentOffset().x, 2 * W);
    table->setContentOffset({0, 0});
    EXPECT_EQ(view->scrollView()->contentOffset().x, 2 * W);
    advance(kit::ScrollView::animationDuration);
    expectAt(*view, 2);
}

TEST_F(InfiniteScrollViewTest, AListReplacedInTheMiddleOfATurnStartsAtItsFirstPicture) {
    auto view = makeCarousel(true, 3);
    // Five pictures replace three; four turns at 5 s each reach index 4.
    view->setImageArray(InfiniteScrollItems{pictures[0], pictures[1], pictures[2], pictures[0], pictures[1]});
    advance(5 * 4);
    advance(kit::ScrollView::animationDuration);
    EXPECT_EQ(view->currIndex(), 4);
    // At 25 s the turn from index 4 forward to 0 has begun, so direction is 1.
    advance(5 - kit::ScrollView::animationDuration);  // the turn from index 4 to 0 is under way
    ASSERT_EQ(view->direction(), 1);
    // Replacing the list mid-turn clears the direction, resets both indexes to 0, and returns the
    // offset to the middle.
    view->setImageArray(InfiniteScrollItems{pictures[2], pictures[1]});
    EXPECT_EQ(view->direction(), 0);
    EXPECT_EQ(view->nextIndex(), 0);
    EXPECT_EQ(view->currIndex(), 0);
    EXPECT_EQ(view->pageControl()->currentPage(), 0);
    EXPECT_EQ(view->scrollView()->contentOffset().x, W);
    // pictures[2] shows because it is the new list's first element.
    EXPECT_EQ(shown(*view), 2);
    // The old turn's end never comes; the next turn goes to the new list's second picture.
    advance(5);
    advance(kit::ScrollView::animationDuration);
    EXPECT_EQ(view->currIndex(), 1);
    EXPECT_EQ(shown(*view), 1);
}

TEST_F(InfiniteScrollViewTest, APictureOnDiskShowsInTheSameTurnWithoutAPlaceholder) {
    std::string address = picture("bannerG_50x25.png");
    auto first = makeCarousel(false, 0);
    first->setImageArray(kit::Value::array({address}));
    ASSERT_TRUE(waitFor([&] { return first->currImageView()->image().size().width == 50; }));

    // A new carousel (as after a new launch) reads the stored file at once, on the main loop.
    server.stop();
    auto again = makeCarousel(false, 0);
    again->setImageArray(kit::Value::array({address}));
    // A picture already in the disk cache is read on the main loop inside setImageArray, so its 50
    // width shows with no wait and no placeholder.
    EXPECT_EQ(again->currImageView()->image().size().width, 50);
    EXPECT_EQ(again->imageAt(0).size().width, 50);
}
