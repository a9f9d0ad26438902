// The attribute tab of the filter pop-over: one value per group, a newer value of a group
// replacing the older one and moving to the end, and values of the same name in two groups.

#include "catalogue/ScreenOtherView.h"

#include <gtest/gtest.h>

#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Make.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::ScreenOtherView;
using kit::Value;

namespace {

// Two groups that share the value name "单件装".
Value groups() {
    auto value = [](const char* zid, const char* zname) { return Value::dictionary({{"zid", zid}, {"zname", zname}}); };
    return Value::array({
        Value::dictionary({{"sid", "1"}, {"sname", "规格"}, {"svalue", Value::array({value("11", "单件装"), value("12", "两件装")})}}),
        Value::dictionary({{"sid", "2"}, {"sname", "产地"}, {"svalue", Value::array({value("21", "日本"), value("22", "单件装")})}}),
    });
}

Value chosen(const char* sid, const char* zid, const char* zname) {
    return Value::dictionary({{"sid", sid}, {"zid", zid}, {"zname", zname}});
}

class ScreenOtherViewTest : public ShopFixture {
protected:
    ScreenOtherViewTest() {
        tab = kit::make<ScreenOtherView>(window->bounds(), Value::dictionary());
        tab->setTapActionSelectBlock([this](const Value& choice) { reported = choice.copy(); });
        tab->setSourceArr(groups());
        window->addSubview(tab);
    }
    // The value button of a group (its tag) with that title.
    std::shared_ptr<kit::Button> button(int group, const std::string& title) {
        for (const auto& b : tab->valueButtons()) {
            if (b->tag() == group && b->currentTitle() == title) return b;
        }
        return nullptr;
    }
    void tap(int group, const std::string& title) {
        auto found = button(group, title);
        ASSERT_TRUE(found) << group << " " << title;
        ASSERT_TRUE(kit::Touch::tap(*found)) << title;
    }
    Value zhid() const { return reported["zhid"]; }

    std::shared_ptr<ScreenOtherView> tab;
    Value reported;
};

}  // namespace

TEST_F(ScreenOtherViewTest, AnotherValueOfAGroupReplacesItsValueAndMovesLast) {
    tap(0, "两件装");
    tap(1, "日本");
    EXPECT_EQ(zhid(), Value::array({chosen("1", "12", "两件装"), chosen("2", "21", "日本")}));
    tap(0, "单件装");
    EXPECT_EQ(zhid(), Value::array({chosen("2", "21", "日本"), chosen("1", "11", "单件装")}));
    EXPECT_FALSE(button(0, "两件装")->isSelected());
    EXPECT_TRUE(button(0, "单件装")->isSelected());
    EXPECT_TRUE(button(1, "日本")->isSelected());

    tap(0, "单件装");
    EXPECT_EQ(zhid(), Value::array({chosen("2", "21", "日本"), chosen("1", "11", "单件装")})) << "a second tap keeps it";
    EXPECT_EQ(reported["pmin"], Value(""));
    EXPECT_EQ(reported["pmax"], Value(""));
}

TEST_F(ScreenOtherViewTest, AValueNameSharedByTwoGroupsIsChosenInItsOwnGroup) {
    tap(1, "单件装");
    EXPECT_EQ(zhid(), Value::array({chosen("2", "22", "单件装")}));
    EXPECT_FALSE(button(0, "单件装")->isSelected()) << "until the tab is built again";

    tab->setSourceArr(groups());
    EXPECT_TRUE(button(0, "单件装")->isSelected());
    EXPECT_TRUE(button(1, "单件装")->isSelected());

    tap(1, "日本");
    EXPECT_EQ(zhid(), Value::array({chosen("2", "21", "日本")}));
    EXPECT_FALSE(button(0, "单件装")->isSelected());
    EXPECT_FALSE(button(1, "单件装")->isSelected());
}

TEST_F(ScreenOtherViewTest, PricesComeFromTheNumberPadAndCountOnceATapOnTheContentPutsItAway) {
    ASSERT_TRUE(kit::Touch::tap(*tab->minTF()));
    ASSERT_TRUE(kit::Keyboard::isVisible());
    EXPECT_FALSE(kit::Touch::tapKey(*window, "q")) << "digits only";
    for (const char* key : {"1", "5", "0"}) ASSERT_TRUE(kit::Touch::tapKey(*window, key)) << key;
    ASSERT_TRUE(kit::Touch::tap(*tab->maxTF()));  // the other field takes the keyboard: the minimum counts
    EXPECT_EQ(reported["pmin"], Value("150"));
    for (const char* key : {"9", "9", "⌫", "0", "0"}) ASSERT_TRUE(kit::Touch::tapKey(*window, key)) << key;

    // A tap on the content between the values puts the keyboard away; the maximum counts then.
    ASSERT_TRUE(kit::Touch::tap(*window, tab->convertPointToRoot({5, 60})));
    advance(0.5);
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_EQ(reported["pmax"], Value("900"));
    EXPECT_EQ(reported["pmin"], Value("150"));
}
