/*
 * Drives the shared date sheet from ZTPicker::loadGuide on the fixture's main window. Show
 * attaches the sheet, lays the cover over the screen and raises the bottom panel to H minus
 * panelHeight. "完成" passes the wheel's date as yyyy-MM-dd to the block given by the latest show,
 * while "取消" and a tap on the cover only hide the sheet. Hiding runs on the fixture's clock, so
 * every step is followed by advance before isHidden is checked. The wheel holds picks between
 * 1900-01-01 and a maximum no later than now.
 */
#include "core/ZTPicker.h"

#include <gtest/gtest.h>

#include "kit/foundation/Date.h"
#include "kit/ui/Control.h"
#include "kit/ui/DatePicker.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/PickerWheel.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::ZTPicker;

class ZTPickerTest : public ShopFixture {
protected:
    void SetUp() override {
        // The sheet outlives every test's window; it starts each test hidden and off screen.
        picker = ZTPicker::loadGuide();
        // Hiding and then advancing one second lets any slide left over from an earlier test
        // finish, so each test starts with isHidden true.
        picker->hide();
        advance(1);
    }

    // Gives midnight of a local calendar day in seconds; for example, localDate(1990, 3, 5)
    // formats back as "1990-03-05".
    double localDate(int year, int month, int day) const {
        return kit::Date::fromComponents({year, month, day, 0, 0, 0, 0, 1});
    }

    // Uses an exact comparison, so this is true only when the panel's top rests exactly
    // panelHeight above the screen's bottom edge.
    bool panelIsUp() const { return picker->bottomView()->frame().y() == H - ZTPicker::panelHeight; }

    std::shared_ptr<ZTPicker> picker;
    std::vector<std::string> answers;
    // Declared after answers so the vector already exists when the block is built; each Done that
    // reaches this block appends one date.
    ZTPicker::DefineComplete record = [this](const std::string& date) { answers.push_back(date); };
    double H = kit::Screen::main().height();
};

TEST_F(ZTPickerTest, ShowingPutsTheSheetOnTheMainWindowOnceAndSlidesThePanelUp) {
    EXPECT_TRUE(picker->isHidden());
    picker->show(record);
    // Show moves the sheet onto the fixture's window and puts the panel in place at once, before
    // any clock advance.
    EXPECT_EQ(picker->superview(), std::static_pointer_cast<kit::View>(window));
    EXPECT_EQ(picker->frame(), kit::Screen::main().applicationFrame());
    EXPECT_FALSE(picker->isHidden());
    EXPECT_TRUE(panelIsUp());
    EXPECT_EQ(picker->coverView()->frame(), kit::Screen::main().bounds());
    EXPECT_DOUBLE_EQ(picker->coverView()->alpha(), 0.2);
    EXPECT_EQ(picker->datePicker()->mode(), kit::DatePickerMode::Date);
    EXPECT_EQ(picker->datePicker()->frame(), (kit::Rect{0, 50, kit::Screen::main().width(), 216}));

    // A second show after a full hide reuses the existing attachment, so the window's subview
    // count stays the same.
    std::size_t subviews = window->subviews().size();
    picker->hide();
    advance(1);
    EXPECT_TRUE(picker->isHidden());
    picker->show(record);
    EXPECT_EQ(window->subviews().size(), subviews);
}

TEST_F(ZTPickerTest, DoneHandsTheChosenDateToTheLastBlock) {
    std::vector<std::string> earlier;
    // Each show replaces the block, so only the block from the last show hears Done.
    picker->show([&earlier](const std::string& date) { earlier.push_back(date); });
    picker->show(record);
    advance(1);
    // Picks 15:00 on that day; the answer carries only the calendar date, not the hour.
    picker->datePicker()->pick(localDate(1990, 3, 5) + 15 * 3600);
    ASSERT_TRUE(kit::Touch::tapText(*window, "完成"));
    ASSERT_EQ(answers, (std::vector<std::string>{"1990-03-05"}));
    EXPECT_TRUE(earlier.empty());
    // Done starts the slide down at once, but the sheet reports hidden only after the 0.4 s
    // advance.
    EXPECT_EQ(picker->bottomView()->frame().y(), H);
    advance(0.4);
    EXPECT_TRUE(picker->isHidden());

    // The wheel keeps its date for the next use.
    picker->show(record);
    advance(1);
    ASSERT_TRUE(kit::Touch::tapText(*window, "完成"));
    EXPECT_EQ(answers.back(), "1990-03-05");

    // With the block cleared and none passed to show, Done still closes the sheet, and answers
    // stays at two.
    picker->setDefineComplete(nullptr);
    picker->show(nullptr);
    advance(1);
    ASSERT_TRUE(kit::Touch::tapText(*window, "完成"));  // no block: only hides
    advance(1);
    EXPECT_TRUE(picker->isHidden());
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(ZTPickerTest, CancelAndTheCoverHideWithoutCallingTheBlock) {
    picker->show(record);
    advance(1);
    ASSERT_TRUE(kit::Touch::tapText(*window, "取消"));
    advance(1);
    EXPECT_TRUE(picker->isHidden());

    picker->show(record);
    advance(1);
    auto touched = kit::Touch::tap(*window, {100, 100});
    // The point (100, 100) lies over the cover and outside the panel, so the tap lands on the
    // cover itself.
    EXPECT_EQ(touched, std::static_pointer_cast<kit::View>(picker->coverView()));
    advance(1);
    EXPECT_TRUE(picker->isHidden());
    EXPECT_TRUE(answers.empty());
}

TEST_F(ZTPickerTest, ShowingAgainWhileItHidesKeepsTheSheetUp) {
    picker->show(record);
    advance(1);
    // Showing 0.1 s into the hide, before it completes, must leave the sheet shown and raised once
    // the clock runs on.
    picker->hide();
    advance(0.1);
    picker->show(record);
    advance(1);
    EXPECT_FALSE(picker->isHidden());
    EXPECT_TRUE(panelIsUp());
}

TEST_F(ZTPickerTest, TheWheelOffersNothingBefore1900NorAfterTheSheetWasMade) {
    auto wheel = picker->datePicker();
    ASSERT_TRUE(wheel->maximumDate().has_value());
    EXPECT_LE(*wheel->maximumDate(), kit::Date::now());
    EXPECT_EQ(wheel->minimumDate(), localDate(1900, 1, 1));

    picker->show(record);
    advance(1);
    // 1850 is before the minimum, so Done answers 1900-01-01; the pick 400 days ahead is held at
    // maximumDate.
    wheel->pick(localDate(1850, 6, 1));
    ASSERT_TRUE(kit::Touch::tapText(*window, "完成"));
    picker->show(record);
    advance(1);
    wheel->pick(kit::Date::now() + 400 * 86400.0);
    ASSERT_TRUE(kit::Touch::tapText(*window, "完成"));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], "1900-01-01");
    EXPECT_EQ(answers[1], kit::Date::format(*wheel->maximumDate(), "yyyy-MM-dd"));
}

// The date turned by the finger: a drag of the year wheel and a flick of the day wheel each come
// to rest on a row, and "完成" hands over the date the wheels show.
TEST_F(ZTPickerTest, WheelsTurnedByTheFingerGiveTheirDateOnDone) {
    auto wheels = picker->datePicker();
    wheels->setDate(localDate(1990, 3, 5));
    picker->show(record);
    advance(1);
    // Layout builds the wheels; the year is at index 0 and the day at index 2, and the indexes
    // below rely on that.
    window->layoutIfNeeded();
    ASSERT_EQ(wheels->wheels().size(), 3u);
    auto& year = *wheels->wheels()[0];
    auto& day = *wheels->wheels()[2];
    // A wheel counts as settled when neither wheel is dragging or still slowing after a flick;
    // waitFor keeps advancing in 0.1 s steps until that holds.
    auto still = [&] { return !year.isDecelerating() && !day.isDecelerating() && !year.isDragging() && !day.isDragging(); };
    // Two rows up and a little more: the year wheel settles two years on.
    ASSERT_TRUE(kit::ListTouch::drag(year, {0, -2 * kit::PickerWheel::rowHeight - 10}));
    ASSERT_TRUE(waitFor([&] { advance(0.1); return still(); }));
    EXPECT_EQ(year.titleForRow(year.selectedRow()), "1992年");
    // Resting exactly on the row's offset shows that the wheel snapped to a row rather than
    // stopping between rows.
    EXPECT_EQ(year.contentOffset().y, year.offsetForRow(year.selectedRow())) << "on its row";
    ASSERT_TRUE(kit::ListTouch::drag(day, {0, -60}, 3, true));
    ASSERT_TRUE(waitFor([&] { advance(0.1); return still(); }));
    EXPECT_EQ(day.contentOffset().y, day.offsetForRow(day.selectedRow())) << "on its row";
    // March's days from the 1st: the date has the day the wheel shows.
    const int chosenDay = day.selectedRow() + 1;
    EXPECT_EQ(day.titleForRow(day.selectedRow()), std::to_string(chosenDay) + "日");
    const std::string shown = kit::Date::format(wheels->date(), "yyyy-MM-dd");
    EXPECT_EQ(shown, kit::Date::format(localDate(1992, 3, chosenDay), "yyyy-MM-dd"));
    // The wheel started on the 5th, which is row 4, so row 6 or beyond means the flick carried at
    // least two rows past the start.
    EXPECT_GT(day.selectedRow(), 5) << "the flick ran on past the day it started from";
    ASSERT_TRUE(kit::Touch::tapText(*window, "完成"));
    EXPECT_EQ(answers, std::vector<std::string>{shown});
}
