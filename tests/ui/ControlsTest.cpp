// The small controls: switch, page control, spinner and date picker.

#include <gtest/gtest.h>

#include "UiTestScope.h"
#include "kit/foundation/Date.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/DatePicker.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/PickerWheel.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/Switch.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

class ControlsTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 320, 568});
    void SetUp() override { window->makeKeyAndVisible(); }
};

}  // namespace

TEST_F(ControlsTest, SwitchFlipsOnATapAndOnlyThenSendsValueChanged) {
    // The requested 200 by 200 frame is replaced by the switch's default size.
    auto toggle = make<Switch>(Rect{10, 10, 200, 200});
    EXPECT_EQ(toggle->size(), Switch::DefaultSize);
    window->addSubview(toggle);
    std::vector<bool> values;
    toggle->addAction([&](Control& sender) { values.push_back(static_cast<Switch&>(sender).isOn()); },
                      ControlEvent::ValueChanged);
    // Setting the value from code sends no ValueChanged. Each tap flips the switch and sends it,
    // so two taps record false and then true.
    toggle->setOn(true);
    EXPECT_TRUE(values.empty());
    Touch::tap(*toggle);
    Touch::tap(*toggle);
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    toggle->setEnabled(false);
    // A disabled switch ignores the tap.
    Touch::tap(*toggle);
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(ControlsTest, PageControlDotsImagesClampingAndTaps) {
    auto pages = make<PageControl>(Rect{0, 100, 320, 37});
    window->addSubview(pages);
    Image normal = Image::withColor(Color::grayColor(), {9, 9});
    Image current = Image::withColor(Color::redColor(), {12, 9});
    pages->setPageImage(normal);
    pages->setCurrentPageImage(current);
    pages->setNumberOfPages(3);
    window->layoutIfNeeded();
    ASSERT_EQ(pages->dots().size(), 3u);
    // The current page's dot shows the current-page image, and the other dots show the normal one.
    EXPECT_TRUE(pages->dots()[0]->image().sameAs(current));
    EXPECT_TRUE(pages->dots()[1]->image().sameAs(normal));
    // The width is the dots' own widths plus one spacing between each pair.
    EXPECT_EQ(pages->sizeThatFits({}).width, 12 + 9 + 9 + 2 * PageControl::DotSpacing);
    // The row of dots is centred: the first dot's left edge plus half the width lands on 160.
    EXPECT_NEAR(pages->dots()[0]->left() + pages->sizeThatFits({}).width / 2, 160, 1e-9);

    // The current page is clamped to 0 through pages − 1: 7 gives 2, and −1 gives 0.
    pages->setCurrentPage(7);
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_TRUE(pages->dots()[2]->image().sameAs(current));
    pages->setCurrentPage(-1);
    EXPECT_EQ(pages->currentPage(), 0);

    int changes = 0;
    pages->addAction([&](Control&) { ++changes; }, ControlEvent::ValueChanged);
    // The tap at y 118 falls inside the control, which spans 100 to 137. A tap right of centre
    // goes to the next page, one left of centre to the previous page. On the first page, a left
    // tap changes nothing and sends no event, so there are two changes.
    Touch::tap(*window, {300, 118});  // right half: next page
    EXPECT_EQ(pages->currentPage(), 1);
    Touch::tap(*window, {20, 118});
    Touch::tap(*window, {20, 118});  // already on the first page
    EXPECT_EQ(pages->currentPage(), 0);
    EXPECT_EQ(changes, 2);

    // With one page and hidesForSinglePage set, the dot is kept but hidden. Zero pages leave no
    // dots, and the current page stays 0.
    pages->setHidesForSinglePage(true);
    pages->setNumberOfPages(1);
    EXPECT_FALSE(pages->showsDots());
    EXPECT_TRUE(pages->dots()[0]->isHidden());
    pages->setNumberOfPages(0);
    EXPECT_TRUE(pages->dots().empty());
    EXPECT_EQ(pages->currentPage(), 0);
}

TEST_F(ControlsTest, APageControlOfManyPagesMakesOnlyTheDotsThatFit) {
    auto pages = make<PageControl>(Rect{0, 100, 320, 37});
    window->addSubview(pages);
    pages->setNumberOfPages(990000);
    window->layoutIfNeeded();
    // n dots need n × DotSide + (n − 1) × DotSpacing ≤ 320. That makes n the whole part of (320 +
    // DotSpacing) / (DotSide + DotSpacing).
    std::size_t fit = static_cast<std::size_t>((320 + PageControl::DotSpacing) / (PageControl::DotSide + PageControl::DotSpacing));
    ASSERT_EQ(pages->dots().size(), fit);
    EXPECT_EQ(pages->firstDotPage(), 0);
    // Without images, the dots are coloured views, and the current one takes
    // currentPageIndicatorTintColor.
    EXPECT_EQ(pages->dots()[0]->backgroundColor(), pages->currentPageIndicatorTintColor());

    pages->setCurrentPage(500000);
    window->layoutIfNeeded();
    ASSERT_EQ(pages->dots().size(), fit);
    // The window of dots shifts so that the current page falls within it, as an index between 0
    // and fit, and every dot stays inside the 320 points.
    int current = pages->currentPage() - pages->firstDotPage();
    ASSERT_GE(current, 0);
    ASSERT_LT(current, static_cast<int>(fit));
    EXPECT_EQ(pages->dots()[static_cast<std::size_t>(current)]->backgroundColor(), pages->currentPageIndicatorTintColor());
    for (const auto& dot : pages->dots()) {
        EXPECT_GE(dot->left(), 0);
        EXPECT_LE(dot->right(), 320);
    }
    pages->setCurrentPage(989999);
    // At the last page, the window ends on that page.
    EXPECT_EQ(pages->firstDotPage() + static_cast<int>(fit), 990000);
    EXPECT_EQ(pages->dots().back()->backgroundColor(), pages->currentPageIndicatorTintColor());
}

TEST_F(ControlsTest, SpinnerShowsOnlyWhileAnimating) {
    auto spinner = make<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
    // The WhiteLarge style fixes the size at 37 by 37, and the spinner starts hidden.
    EXPECT_EQ(spinner->size(), (Size{37, 37}));
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isHidden());
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    // Turning hidesWhenStopped off shows a stopped spinner at once.
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
}

// The wheels offer only what the limits leave: the years between them, and at the last year only
// the months and days up to the maximum. A wheel turned past the maximum leaves the maximum.
TEST_F(ControlsTest, DatePickerWheelsOfferWhatTheLimitsLeave) {
    auto picker = make<DatePicker>(Rect{0, 300, 320, 216});
    picker->setMode(DatePickerMode::Date);
    picker->setLocale("zh-Hans");
    picker->setMinimumDate(Date::fromComponents({1900, 1, 1}));
    // Dates are plain numbers, so limits and results can be compared with ==.
    const double maximum = Date::fromComponents({2026, 6, 15});
    picker->setMaximumDate(maximum);
    picker->setDate(Date::fromComponents({2026, 5, 20}));
    window->addSubview(picker);
    window->layoutIfNeeded();
    int changes = 0;
    picker->addAction([&](Control&) { ++changes; }, ControlEvent::ValueChanged);
    // In this mode the wheels are years, months and days, in that order.
    ASSERT_EQ(picker->wheels().size(), 3u);
    auto& years = *picker->wheels()[0];
    auto& months = *picker->wheels()[1];
    auto& days = *picker->wheels()[2];
    EXPECT_EQ(years.titles().front(), "1900年");
    EXPECT_EQ(years.titles().back(), "2026年");
    // In the maximum's own year, the month wheel ends at June. May lies wholly before the maximum,
    // so its day wheel keeps all 31 days.
    EXPECT_EQ(months.titles().back(), "6月") << "no month after the maximum's";
    EXPECT_EQ(days.titles().back(), "31日") << "May has all its days";
    // Steps time in sixtieths of a second until both wheels stop, for at most 600 frames, which is
    // ten seconds.
    auto rest = [&] {
        for (int frame = 0; frame < 600 && (months.isDecelerating() || days.isDecelerating()); ++frame) scope.advance(1.0 / 60);
    };
    // The drag lands on June, the last month offered. Day 20 would pass the 15th, so the date is
    // pulled back to the maximum. The day wheel shrinks to 15 rows, and the pick sends one
    // ValueChanged.
    ASSERT_TRUE(ListTouch::drag(months, {0, -500}));  // past the last month on offer
    rest();
    EXPECT_EQ(Date::format(picker->date(), "yyyy-MM-dd"), "2026-06-15") << "June's 20th lies past the maximum";
    EXPECT_EQ(days.titles().back(), "15日");
    EXPECT_EQ(days.titleForRow(days.selectedRow()), "15日");
    EXPECT_EQ(changes, 1);
    // Three rows down goes back to 2023, keeping month and day. A year before the maximum's offers
    // all twelve months.
    ASSERT_TRUE(ListTouch::drag(years, {0, 3 * PickerWheel::rowHeight}));  // three years back
    rest();
    EXPECT_EQ(Date::format(picker->date(), "yyyy-MM-dd"), "2023-06-15");
    EXPECT_EQ(months.titles().back(), "12月");
    EXPECT_EQ(changes, 2);
}

TEST_F(ControlsTest, DatePickerKeepsItsLimitsAndReportsPicks) {
    auto picker = make<DatePicker>();
    picker->setMode(DatePickerMode::Date);
    double minimum = Date::fromComponents({1900, 1, 1}, 0);
    double maximum = Date::fromComponents({2026, 6, 1}, 0);
    picker->setMinimumDate(minimum);
    picker->setMaximumDate(maximum);
    int changes = 0;
    picker->addAction([&](Control&) { ++changes; }, ControlEvent::ValueChanged);

    // pick keeps the date within the limits: one before the minimum becomes the minimum, and one
    // after the maximum becomes the maximum. Each pick that moves the date sends one event.
    picker->pick(Date::fromComponents({1990, 3, 5, 12}, 0));
    EXPECT_EQ(Date::format(picker->date(), "yyyy-MM-dd", 0), "1990-03-05");
    picker->pick(Date::fromComponents({1850, 1, 1}, 0));
    EXPECT_EQ(picker->date(), minimum);
    picker->pick(Date::fromComponents({2030, 1, 1}, 0));
    EXPECT_EQ(picker->date(), maximum);
    picker->pick(Date::fromComponents({2031, 1, 1}, 0));  // already at the limit: no change
    EXPECT_EQ(changes, 3);

    // setDate sends no event. Lowering the maximum below the current date pulls the date down to
    // the new maximum.
    picker->setDate(Date::fromComponents({2000, 2, 29}, 0));  // from code: no event
    EXPECT_EQ(changes, 3);
    picker->setMaximumDate(Date::fromComponents({1999, 1, 1}, 0));
    EXPECT_EQ(picker->date(), Date::fromComponents({1999, 1, 1}, 0));
    // A picker made without a frame takes the size 320 by 216.
    EXPECT_EQ(picker->size(), (Size{320, 216}));
}
