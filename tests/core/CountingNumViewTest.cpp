/*
 * Tests a quantity stepper with a minus button (reduce), a plus button, a number label (num) and a
 * background image. The fixture puts one stepper in the root view and records each change that the
 * blocks report as "-n" or "+n". The tests check the layout derived from the frame, that plus
 * stops at the smaller positive bound of limit and stock, that minus stops at 1, and how
 * quantities set from code outside the bounds or not numeric are treated.
 */
#include "core/CountingNumView.h"

#include <gtest/gtest.h>

#include "kit/ui/Touch.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::CountingNumView;
using kit::Value;

class CountingNumViewTest : public ShopFixture {
protected:
    CountingNumViewTest() {
        stepper->setFrame({20, 300, 117, 27});
        root->view()->addSubview(stepper);
        // The blocks receive the new quantity as text, and the prefix records the direction.
        stepper->setTapActionReduceBlock([this](const std::string& n) { reported.push_back("-" + n); });
        stepper->setTapActionPlusBlock([this](const std::string& n) { reported.push_back("+" + n); });
    }

    // Taps plus (or minus) until nothing changes; returns where the quantity stopped.
    std::string tapUntilStuck(const std::shared_ptr<kit::Button>& button) {
        // After 20 taps that each still change the text it returns "runaway", so a missing bound
        // fails the test instead of looping on.
        for (int i = 0; i < 20; ++i) {
            std::string before = stepper->num()->text();
            EXPECT_TRUE(kit::Touch::tap(*button));
            if (stepper->num()->text() == before) return before;
        }
        return "runaway";
    }

    std::shared_ptr<CountingNumView> stepper = kit::make<CountingNumView>();
    std::vector<std::string> reported;
};

TEST_F(CountingNumViewTest, LaysOutMinusPlusAndTheNumberOnEveryFrame) {
    // At 117 × 27 the buttons are squares as wide as the frame is high, at 0 and at 90 = 117 − 27.
    // The number fills the 63 between them and the image covers everything. At 200 × 40 plus moves
    // to 160 and num grows to 120.
    EXPECT_EQ(stepper->reduce()->frame(), (kit::Rect{0, 0, 27, 27}));
    EXPECT_EQ(stepper->plus()->frame(), (kit::Rect{90, 0, 27, 27}));
    EXPECT_EQ(stepper->num()->frame(), (kit::Rect{27, 0, 63, 27}));
    EXPECT_EQ(stepper->image()->frame(), (kit::Rect{0, 0, 117, 27}));
    stepper->setFrame({0, 0, 200, 40});
    EXPECT_EQ(stepper->plus()->frame(), (kit::Rect{160, 0, 40, 40}));
    EXPECT_EQ(stepper->num()->frame(), (kit::Rect{40, 0, 120, 40}));
}

TEST_F(CountingNumViewTest, PlusStopsAtTheSmallerOfLimitAndStock) {
    struct Case {
        Value limit;
        Value total;
        std::string stop;
    };
    // A limit that is absent, empty or not positive ("0", "00", "abc") leaves stock as the only
    // bound. A leading number counts ("3abc" gives 3, " 4" gives 4). A stock that is absent, zero
    // or non-numeric, or a limit of −1, stops plus at 1 at once.
    const Case cases[] = {
        {Value(), "5", "5"},  {"0", "5", "5"},   {"", "5", "5"},    {"00", "5", "5"},   {"abc", "5", "5"},
        {"3", "5", "3"},      {"8", "5", "5"},   {"3abc", "9", "3"}, {" 4", "9", "4"},  {Value(6), Value(9), "6"},
        {"3", Value(), "1"},  {"3", "0", "1"},   {"3", "abc", "1"}, {"-1", "5", "1"},   {"", "-2", "1"},
    };
    for (const Case& c : cases) {
        stepper->setCurrentNum("1");
        stepper->setLimitNum(c.limit);
        stepper->setTotalNum(c.total);
        // Setting the bounds does not clamp the quantity already shown.
        EXPECT_EQ(stepper->num()->text(), "1");  // bounds change nothing shown
        EXPECT_EQ(tapUntilStuck(stepper->plus()), c.stop) << c.limit.stringValue() << " / " << c.total.stringValue();
        EXPECT_EQ(stepper->currentNum().stringValue(), c.stop);
    }
}

TEST_F(CountingNumViewTest, MinusStopsAtOneAndEveryChangeIsReported) {
    // A limit of "0" is ignored, so the stock of 3 bounds plus.
    stepper->setLimitNum("0");
    stepper->setTotalNum("3");
    stepper->setCurrentNum("1");
    // Minus at 1 changes nothing and reports nothing, as the reported list confirms.
    ASSERT_TRUE(kit::Touch::tap(*stepper->reduce()));
    EXPECT_EQ(stepper->num()->text(), "1");
    EXPECT_EQ(tapUntilStuck(stepper->plus()), "3");
    EXPECT_EQ(tapUntilStuck(stepper->reduce()), "1");
    // Only real changes are reported: two pluses, then two minuses.
    EXPECT_EQ(reported, (std::vector<std::string>{"+2", "+3", "-2", "-1"}));
}

TEST_F(CountingNumViewTest, QuantitiesFromCodeAreTakenAsTheyAre) {
    struct Case {
        Value current;
        std::string afterMinus;
        std::string afterPlus;
    };
    // Limit 3, stock 5: a quantity above the bound stays; a text that is no number counts as 0.
    const Case cases[] = {{"7", "6", "7"}, {"abc", "abc", "1"}, {"", "", "1"}, {"-4", "-4", "-3"},
                          {"02", "1", "3"}, {"2.9", "1", "3"},   {Value(), "", "1"}};
    stepper->setLimitNum("3");
    stepper->setTotalNum("5");
    for (const Case& c : cases) {
        stepper->setCurrentNum(c.current);
        ASSERT_TRUE(kit::Touch::tap(*stepper->reduce()));
        EXPECT_EQ(stepper->num()->text(), c.afterMinus) << c.current.stringValue();
        stepper->setCurrentNum(c.current);
        ASSERT_TRUE(kit::Touch::tap(*stepper->plus()));
        EXPECT_EQ(stepper->num()->text(), c.afterPlus) << c.current.stringValue();
    }
}

TEST_F(CountingNumViewTest, WithoutBlocksTheQuantityStillChanges) {
    // No blocks are ever set here, so the taps must work without any block to call.
    auto bare = kit::make<CountingNumView>(kit::Rect{0, 400, 117, 27});
    root->view()->addSubview(bare);
    bare->setTotalNum("2");
    bare->setCurrentNum("1");
    ASSERT_TRUE(kit::Touch::tap(*bare->plus()));
    EXPECT_EQ(bare->currentNum().stringValue(), "2");
    ASSERT_TRUE(kit::Touch::tap(*bare->reduce()));
    EXPECT_EQ(bare->num()->text(), "1");
}
