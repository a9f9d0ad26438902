// The drawn keyboard as a person uses it: its keys type what they show into the field being
// edited, its return key does what the field's return key type says, a field that asks for
// digits gets the number pad, and its taps never reach what it covers while taps beside it
// reach the screen. The physical Return ends editing in any one-line field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScope.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/KeyboardView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

class Listener : public TextFieldDelegate, public TextViewDelegate {
public:
    bool refuseEmpty = true;  // as a search field that will not search for nothing
    std::vector<std::string> returns;
    bool textFieldShouldReturn(TextField& field) override {
        returns.push_back(field.text());
        return !(refuseEmpty && field.text().empty());
    }
    bool textViewShouldChangeText(TextView& view, TextRange, const std::string& replacement) override {
        if (replacement != "\n") return true;
        returns.push_back(view.text());
        view.resignFirstResponder();
        return false;
    }
};

class KeyboardViewTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 320, 568});
    std::shared_ptr<TextField> field = make<TextField>(Rect{20, 80, 280, 40});
    std::shared_ptr<TextView> notes = make<TextView>(Rect{20, 140, 280, 100});
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();

    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(field);
        window->addSubview(notes);
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> shown;
        for (const auto& key : window->keyboardView()->keys()) shown.push_back(key.label);
        return shown;
    }
    bool shows(const std::string& label) const {
        KeyboardView::Key key;
        return window->keyboardView()->keyLabelled(label, key);
    }
};

}  // namespace

TEST_F(KeyboardViewTest, KeysTypeWhatTheyShow) {
    EXPECT_FALSE(Touch::tapKey(*window, "a"));  // no keyboard before a field edits
    ASSERT_TRUE(Touch::tap(*field));
    struct Step {
        const char* key;
        const char* text;  // the field's text after the key
    } steps[] = {
        {"h", "h"}, {"i", "hi"}, {"空格", "hi "}, {"⇧", "hi "}, {"W", "hi W"}, {"u", "hi Wu"},  // shift lasts one letter
        {"⌫", "hi W"}, {"123", "hi W"}, {"4", "hi W4"}, {"¥", "hi W4¥"}, {"ABC", "hi W4¥"}, {"z", "hi W4¥z"},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(Touch::tapKey(*window, step.key)) << step.key;
        EXPECT_EQ(field->text(), step.text) << "after " << step.key;
    }
    EXPECT_TRUE(field->isFirstResponder());
    // Each key lies inside the keyboard, clear of the others.
    auto keys = window->keyboardView()->keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(Keyboard::frame().contains(keys[i].frame.center())) << keys[i].label;
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            EXPECT_FALSE(keys[i].frame.intersects(keys[j].frame)) << keys[i].label << " " << keys[j].label;
    }
    // A new field starts again on the letters, unshifted: neither the page nor the shift of the
    // last field carries over.
    ASSERT_TRUE(Touch::tapKey(*window, "123"));
    ASSERT_TRUE(Touch::tap(*notes));
    EXPECT_TRUE(shows("q"));
    ASSERT_TRUE(Touch::tapKey(*window, "⇧"));
    ASSERT_TRUE(shows("Q"));
    ASSERT_TRUE(Touch::tap(*field));
    EXPECT_TRUE(shows("q"));
    ASSERT_TRUE(Touch::tapKey(*window, "q"));
    EXPECT_EQ(field->text(), "hi W4¥zq");
}

TEST_F(KeyboardViewTest, TheReturnKeyActsAsTheInputsReturnKeyType) {
    field->setDelegate(listener);
    field->setReturnKeyType(ReturnKeyType::Search);
    ASSERT_TRUE(Touch::tap(*field));
    EXPECT_FALSE(shows("换行"));
    // Search asks the delegate, which keeps an empty field editing and lets a typed one go.
    ASSERT_TRUE(Touch::tapKey(*window, "搜索"));
    EXPECT_TRUE(field->isFirstResponder());
    ASSERT_TRUE(Touch::tapKey(*window, "k"));
    ASSERT_TRUE(Touch::tapKey(*window, "搜索"));
    EXPECT_EQ(listener->returns, (std::vector<std::string>{"", "k"}));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(Keyboard::isVisible());
    EXPECT_EQ(field->text(), "k");

    // Done on a field without a delegate ends editing.
    field->setDelegate(nullptr);
    field->setReturnKeyType(ReturnKeyType::Done);
    ASSERT_TRUE(Touch::tap(*field));
    ASSERT_TRUE(Touch::tapKey(*window, "完成"));
    EXPECT_FALSE(field->isFirstResponder());

    // A text view's plain return breaks the line; its Done key ends editing without one.
    ASSERT_TRUE(Touch::tap(*notes));
    ASSERT_TRUE(Touch::tapKey(*window, "a"));
    ASSERT_TRUE(Touch::tapKey(*window, "换行"));
    ASSERT_TRUE(Touch::tapKey(*window, "b"));
    EXPECT_EQ(notes->text(), "a\nb");
    notes->setReturnKeyType(ReturnKeyType::Done);
    notes->resignFirstResponder();
    ASSERT_TRUE(Touch::tap(*notes));
    ASSERT_TRUE(Touch::tapKey(*window, "完成"));
    EXPECT_EQ(notes->text(), "a\nb");
    EXPECT_FALSE(notes->isFirstResponder());
    // A delegate that takes the line break itself is asked first, as for any typed break.
    notes->setDelegate(listener);
    ASSERT_TRUE(Touch::tap(*notes));
    ASSERT_TRUE(Touch::tapKey(*window, "完成"));
    EXPECT_EQ(listener->returns.back(), "a\nb");
    EXPECT_FALSE(notes->isFirstResponder());
}

TEST_F(KeyboardViewTest, FieldsThatAskForDigitsGetTheNumberPad) {
    const std::vector<std::string> digits = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    struct Case {
        KeyboardType type;
        std::vector<std::string> extra;  // after 1-9
    } cases[] = {
        {KeyboardType::NumberPad, {"0", "⌫", "完成"}},
        {KeyboardType::DecimalPad, {".", "0", "⌫", "完成"}},
        {KeyboardType::PhonePad, {"+", "0", "⌫", "完成"}},
    };
    for (const auto& c : cases) {
        field->setKeyboardType(c.type);
        ASSERT_TRUE(Touch::tap(*field));
        std::vector<std::string> expected = digits;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(labels(), expected);  // no letters, and no return key, as on the phone
        // Each key inside the pad, clear of the others: the key that closes it covers nothing else.
        auto keys = window->keyboardView()->keys();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_TRUE(Keyboard::frame().contains(keys[i].frame)) << keys[i].label;
            for (std::size_t j = i + 1; j < keys.size(); ++j)
                EXPECT_FALSE(keys[i].frame.intersects(keys[j].frame)) << keys[i].label << " " << keys[j].label;
        }
        // Its close key ends the editing and puts the pad away, the typed text kept.
        field->setText("");
        ASSERT_TRUE(Touch::tapKey(*window, "7"));
        ASSERT_TRUE(Touch::tapKey(*window, "完成"));
        EXPECT_FALSE(field->isFirstResponder());
        EXPECT_FALSE(Keyboard::isVisible());
        EXPECT_EQ(field->text(), "7");
    }
    field->setKeyboardType(KeyboardType::NumberPad);
    field->setText("");
    ASSERT_TRUE(Touch::tap(*field));
    for (const char* key : {"1", "2", "⌫", "5", "0", "0"}) ASSERT_TRUE(Touch::tapKey(*window, key)) << key;
    EXPECT_EQ(field->text(), "1500");

    // Other kinds keep the letters; digits and signs come first where the field asks for them.
    field->resignFirstResponder();
    field->setKeyboardType(KeyboardType::NumbersAndPunctuation);
    ASSERT_TRUE(Touch::tap(*field));
    EXPECT_TRUE(shows("1"));
    EXPECT_TRUE(shows("ABC"));
    EXPECT_TRUE(shows("换行"));
}

TEST_F(KeyboardViewTest, TapsOnTheKeyboardStayThereAndTapsBesideItReachTheScreen) {
    int covered = 0, above = 0, alerts = 0;
    auto under = make<Button>(Rect{0, 352, 320, 216});  // all of the keyboard's area
    under->addAction([&](Control&) { ++covered; }, ControlEvent::TouchUpInside);
    auto save = make<Button>(Rect{20, 300, 280, 44});  // just above the keyboard
    save->addAction([&](Control&) { ++above; }, ControlEvent::TouchUpInside);
    window->addSubview(under);
    window->addSubview(save);
    ASSERT_TRUE(Touch::tap(*notes));  // its return key breaks lines, so the keyboard stays up throughout
    ASSERT_TRUE(Keyboard::isVisible());

    // Every point of the keyboard, on a key or between keys, goes to the keyboard.
    for (double y = 353; y < 568; y += 7)
        for (double x = 1; x < 320; x += 9) EXPECT_EQ(Touch::tap(*window, {x, y}), window->keyboardView()) << x << "," << y;
    EXPECT_EQ(covered, 0);
    EXPECT_TRUE(notes->isFirstResponder());
    EXPECT_FALSE(notes->text().empty());

    ASSERT_TRUE(Touch::tap(*save));
    EXPECT_EQ(above, 1);
    EXPECT_TRUE(Keyboard::isVisible());

    // What the overlay shows above everything (an alert's buttons) comes before the keyboard.
    auto alertButton = make<Button>(Rect{20, 400, 280, 44});
    alertButton->addAction([&](Control&) { ++alerts; }, ControlEvent::TouchUpInside);
    window->overlayView()->addSubview(alertButton);
    ASSERT_TRUE(Touch::tap(*alertButton));
    EXPECT_EQ(alerts, 1);
}

TEST_F(KeyboardViewTest, ThePhysicalReturnEndsEditingInEveryOneLineField) {
    struct Case {
        const char* what;
        bool secure;
        KeyboardType type;
        bool withDelegate;
        bool ends;
    } cases[] = {
        {"password", true, KeyboardType::Default, false, true},
        {"price", false, KeyboardType::NumberPad, false, true},
        {"delegate agrees", false, KeyboardType::Default, true, true},
        {"delegate refuses", false, KeyboardType::Default, true, false},
    };
    listener->refuseEmpty = true;
    for (const auto& c : cases) {
        field->setSecureTextEntry(c.secure);
        field->setKeyboardType(c.type);
        field->setDelegate(c.withDelegate ? listener : nullptr);
        field->setText(std::string(c.what) == "delegate refuses" ? "" : "12");
        ASSERT_TRUE(Touch::tap(*field)) << c.what;
        ASSERT_TRUE(Touch::pressReturn(*window)) << c.what;
        EXPECT_EQ(field->isFirstResponder(), !c.ends) << c.what;
        EXPECT_EQ(Keyboard::isVisible(), !c.ends) << c.what;
        EXPECT_EQ(field->text(), std::string(c.what) == "delegate refuses" ? "" : "12") << c.what;  // no line break
        field->resignFirstResponder();
    }
}
