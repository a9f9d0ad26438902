// The picker wheel: a drag or a flick comes to rest on a row and chooses it as a tap does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScope.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Make.h"
#include "kit/ui/PickerWheel.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

class PickerWheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        std::vector<std::string> titles;
        for (int i = 0; i < 30; ++i) titles.push_back("第" + std::to_string(i) + "行");
        wheel->setTitles(titles);
        wheel->setPickHandler([this](PickerWheel&, int row) { picks.push_back(row); });
        window->addSubview(wheel);
        window->layoutIfNeeded();
    }

    bool moving() const { return wheel->isDragging() || wheel->isDecelerating() || wheel->isScrollAnimating(); }

    // Frame by frame until the wheel stands still (within ten seconds of its clock).
    bool letItRest() {
        for (int frame = 0; frame < 600 && moving(); ++frame) scope.advance(1.0 / 60);
        return !moving();
    }

    // The chosen row stands on the middle line, and the wheel's offset says so.
    ::testing::AssertionResult restsOnItsChosenRow() {
        const int row = wheel->selectedRow();
        if (wheel->contentOffset().y != wheel->offsetForRow(row)) {
            return ::testing::AssertionFailure() << "offset " << wheel->contentOffset().y << ", row " << row << " needs "
                                                 << wheel->offsetForRow(row);
        }
        auto cell = wheel->cellForRow(IndexPath::forRow(row, 0));
        if (!cell) return ::testing::AssertionFailure() << "row " << row << " is not shown";
        double off = cell->convertRectTo(cell->bounds(), wheel.get()).center().y - wheel->bounds().center().y;
        if (off != 0) return ::testing::AssertionFailure() << "row " << row << " stands " << off << " pt off the middle";
        return ::testing::AssertionSuccess();
    }

    kit::testing::UiTestScope scope;
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 320, 568});
    std::shared_ptr<PickerWheel> wheel = make<PickerWheel>(Rect{0, 300, 100, 216});
    std::vector<int> picks;
};

}  // namespace

// A finger that rests before it lifts: the wheel glides to the row nearest the middle line, within
// the first and the last, and chooses it once, the row it started on too. Let go right on a row,
// it stays there and chooses that row.
TEST_F(PickerWheelTest, ADragSettlesOnTheNearestRowAndChoosesIt) {
    struct Case {
        int from;
        double moved;  // the finger's way: up is negative
        int row;
        bool glides;  // let go between rows (or past an end), the wheel glides onto its row
    } cases[] = {
        {0, -10, 0, true},  {0, -50, 1, true},    {0, -70, 2, true}, {5, 60, 3, true},
        {0, -5000, 29, true}, {3, 400, 0, true}, {0, -36, 1, false}, {4, 72, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from row " + std::to_string(c.from) + ", moved " + std::to_string(c.moved));
        wheel->selectRow(c.from);
        picks.clear();
        ASSERT_TRUE(ListTouch::drag(*wheel, {0, c.moved}));
        EXPECT_EQ(wheel->isDecelerating(), c.glides) << "at the lift";
        if (c.glides) EXPECT_TRUE(picks.empty()) << "nothing chosen while it glides";
        ASSERT_TRUE(letItRest());
        EXPECT_EQ(wheel->selectedRow(), c.row);
        EXPECT_EQ(picks, std::vector<int>{c.row});
        EXPECT_TRUE(restsOnItsChosenRow());
    }
}

// A flick runs on past where the finger left the wheel, then settles on a row and chooses it; a
// touch while it still runs stops it on a row, which is chosen.
TEST_F(PickerWheelTest, AFlickRunsOnThenSettlesAndATouchStopsItOnARow) {
    ASSERT_TRUE(ListTouch::drag(*wheel, {0, -72}, 4, true));
    ASSERT_TRUE(letItRest());
    EXPECT_GT(wheel->selectedRow(), 2) << "further than the finger's two rows";
    EXPECT_EQ(picks, std::vector<int>{wheel->selectedRow()});
    EXPECT_TRUE(restsOnItsChosenRow());

    wheel->selectRow(0);
    picks.clear();
    ASSERT_TRUE(ListTouch::drag(*wheel, {0, -200}, 4, true));
    scope.advance(0.1);
    ASSERT_TRUE(wheel->isDecelerating()) << "still running";
    Point middle;
    ASSERT_TRUE(Touch::visibleCenter(*wheel, middle));
    Touch::tap(*window, middle);
    EXPECT_FALSE(moving());
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0], wheel->selectedRow());
    EXPECT_TRUE(restsOnItsChosenRow());
    scope.advance(2);
    EXPECT_TRUE(restsOnItsChosenRow()) << "and stays there";
    EXPECT_EQ(picks.size(), 1u);
}
