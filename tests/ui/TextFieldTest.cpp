// Text input: text fields and text views driven by taps and typing on a window, their delegates,
// keyboard notifications, placeholders, secure entry and the clear button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScope.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/PlaceholderTextView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Utf16.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

// Records what it is asked; refuses changes that would make the text longer than a limit.
class RecordingDelegate : public TextFieldDelegate, public TextViewDelegate {
public:
    // Each delegate question is logged as one formatted string, so a test can compare the whole
    // sequence of questions at once.
    std::vector<std::string> calls;
    // Counted in UTF-16 units, the same units as the ranges the field passes in.
    std::size_t limit = 100;
    bool allowBegin = true, allowReturn = true;

    bool textFieldShouldBeginEditing(TextField&) override { calls.push_back("shouldBegin"); return allowBegin; }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("didEnd"); }
    // Works out the length the text would have after the edit: current units, minus the replaced
    // units, plus the inserted units. For example, with "13中" (3 units) and limit 3, inserting "9"
    // at 3,0 gives 3 - 0 + 1 = 4, so the change is refused.
    bool textFieldShouldChangeCharacters(TextField& field, TextRange range, const std::string& with) override {
        calls.push_back("change " + std::to_string(range.location) + "," + std::to_string(range.length) + " " + with);
        return utf16::length(field.text()) - range.length + utf16::length(with) <= limit;
    }
    bool textFieldShouldReturn(TextField& field) override {
        calls.push_back("return");
        // Resigning inside the return question is what makes "didEnd" follow "return" in the log.
        if (allowReturn) field.resignFirstResponder();
        return allowReturn;
    }
    bool textViewShouldChangeText(TextView& view, TextRange range, const std::string& with) override {
        calls.push_back("viewChange " + std::to_string(range.location) + " " + with);
        // A line break is never allowed into the text view: the delegate ends editing and refuses
        // it, which the text view test relies on when it presses return.
        if (with == "\n") {
            view.resignFirstResponder();
            return false;
        }
        return true;
    }
    void textViewDidChange(TextView& view) override { calls.push_back("viewDidChange " + view.text()); }
};

class TextInputTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 320, 568});
    std::shared_ptr<TextField> field = make<TextField>(Rect{20, 100, 200, 40});
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::vector<std::string> notifications;
    // Passed to the notification center as the observer; it has no other use here.
    std::shared_ptr<int> observer = std::make_shared<int>();

    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(field);
        field->setPlaceholder("请输入手机号");
        field->setDelegate(delegate);
        // Records the name of each delivered notification. The tests only search this list for
        // particular names, so extra entries do no harm.
        NotificationCenter::defaultCenter().addObserver(observer, "", [this](const Notification& note) {
            notifications.push_back(note.name);
        });
    }
};

}  // namespace

TEST_F(TextInputTest, TapEditsTypingAsksTheDelegateAndReturnEnds) {
    // With empty text, the field shows its placeholder.
    EXPECT_EQ(field->displayedText(), "请输入手机号");
    ASSERT_TRUE(Touch::tapText(*window, "请输入手机号"));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(Keyboard::isVisible());
    // The field asks permission first and reports the start only after the delegate allows it.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"shouldBegin", "didBegin"}));
    EXPECT_NE(std::find(notifications.begin(), notifications.end(), Keyboard::WillShowNotification), notifications.end());

    int changes = 0;
    field->addAction([&](Control&) { ++changes; }, ControlEvent::EditingChanged);
    delegate->calls.clear();
    delegate->limit = 3;
    // Characters arrive one at a time at the end of the text, so each question has length 0. Its
    // location grows 0, 1, 2, 3 because 中 is a single UTF-16 unit.
    Touch::type(*window, "13中9");
    EXPECT_EQ(field->text(), "13中");  // the fourth character was refused
    // EditingChanged fires only for accepted changes: three of the four, since "9" was refused.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"change 0,0 1", "change 1,0 3", "change 2,0 中", "change 3,0 9"}));
    EXPECT_EQ(field->displayedText(), "13中");
    EXPECT_TRUE(field->placeholderLabel()->isHidden());

    delegate->calls.clear();
    Touch::deleteBackward(*window);
    EXPECT_EQ(field->text(), "13");
    // Deleting 中 asks about range 2,1 with an empty replacement, which is why the string ends with
    // a space.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"change 2,1 "}));

    delegate->calls.clear();
    Touch::pressReturn(*window);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"return", "didEnd"}));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(Keyboard::isVisible());
    EXPECT_NE(std::find(notifications.begin(), notifications.end(), Keyboard::WillHideNotification), notifications.end());
    EXPECT_NE(std::find(notifications.begin(), notifications.end(), TextField::TextDidEndEditingNotification),
              notifications.end());
}

TEST_F(TextInputTest, RefusedBeginningAndDisabledFieldsStayOutOfEditing) {
    delegate->allowBegin = false;
    Touch::tap(*field);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(Keyboard::isVisible());
    // Typing reports failure when nothing in the window is taking text.
    EXPECT_FALSE(Touch::type(*window, "x"));

    delegate->allowBegin = true;
    field->setEnabled(false);
    Touch::tap(*field);
    EXPECT_FALSE(field->isFirstResponder());

    field->setEnabled(true);
    field->setText("set by code");  // no question, no event
    // setText does not ask the delegate. The log may still hold "shouldBegin" from the refused tap
    // earlier in this test.
    EXPECT_TRUE(delegate->calls.empty() || delegate->calls.back() == "shouldBegin");
    EXPECT_EQ(field->displayedText(), "set by code");
}

TEST_F(TextInputTest, DeletingAnEmojiRemovesBothOfItsUnits) {
    field->setText("a😀");
    ASSERT_TRUE(field->becomeFirstResponder());
    delegate->calls.clear();
    Touch::deleteBackward(*window);
    EXPECT_EQ(field->text(), "a");
    // The emoji is a surrogate pair, so "a😀" is 3 units and the delete asks about 1,2 rather than
    // a single unit.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"change 1,2 "}));
    // The first delete removes "a" and is reported. The other two find no text and add no
    // question, leaving two entries in the log.
    Touch::deleteBackward(*window, 3);  // nothing left to delete after "a"
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(delegate->calls.size(), 2u);
}

TEST_F(TextInputTest, SecureEntryClearButtonAndLeftView) {
    field->setSecureTextEntry(true);
    field->setText("pa😀");
    // Four dots: one each for "p" and "a", and two for the emoji's two units.
    EXPECT_EQ(field->displayedText(), "••••");  // one dot per unit, the text itself is not shown
    EXPECT_EQ(field->textLabel()->text(), "••••");
    EXPECT_FALSE(Touch::showsText(*window, "pa😀"));

    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    // In WhileEditing mode the clear button stays hidden until the field is editing; its
    // visibility is checked again after layout.
    EXPECT_TRUE(field->clearButton()->isHidden());
    ASSERT_TRUE(field->becomeFirstResponder());
    window->layoutIfNeeded();
    EXPECT_FALSE(field->clearButton()->isHidden());
    int changes = 0;
    field->addAction([&](Control&) { ++changes; }, ControlEvent::EditingChanged);
    ASSERT_TRUE(Touch::tap(*field->clearButton()));
    EXPECT_EQ(field->text(), "");
    // Clearing by the button counts as one EditingChanged, hides the button again (the text is now
    // empty) and keeps focus.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(field->clearButton()->isHidden());
    EXPECT_TRUE(field->isFirstResponder());

    auto icon = make<View>(Rect{0, 0, 30, 20});
    field->setLeftView(icon);
    field->setLeftViewMode(TextFieldViewMode::Always);
    window->layoutIfNeeded();
    // The left view sits at x 0 and is centred vertically: (40 - 20) / 2 = 10.
    EXPECT_EQ(icon->frame(), (Rect{0, 10, 30, 20}));
    // Both the text and the placeholder start right after the 30-point-wide left view.
    EXPECT_EQ(field->textLabel()->left(), 30);
    EXPECT_EQ(field->placeholderLabel()->left(), 30);
}

TEST_F(TextInputTest, TextViewTypesLinesThroughItsDelegateAndPlaceholderHides) {
    auto view = make<PlaceholderTextView>(Rect{0, 200, 300, 100});
    window->addSubview(view);
    view->setPlaceholder("请输入评价内容");
    view->setDelegate(delegate);
    EXPECT_EQ(view->displayedText(), "请输入评价内容");
    EXPECT_FALSE(view->placeholderLabel()->isHidden());

    ASSERT_TRUE(Touch::tap(*view));
    EXPECT_TRUE(view->isFirstResponder());
    Touch::type(*window, "好评");
    EXPECT_EQ(view->text(), "好评");
    EXPECT_TRUE(view->placeholderLabel()->isHidden());
    // viewDidChange arrives after the change and carries the new text.
    EXPECT_EQ(delegate->calls.back(), "viewDidChange 好评");
    EXPECT_EQ(view->displayedText(), "好评");

    // Return sends "\n" through textViewShouldChangeText, which refuses it and resigns.
    Touch::pressReturn(*window);  // the delegate ends editing on a line break and refuses it
    EXPECT_EQ(view->text(), "好评");
    EXPECT_FALSE(view->isFirstResponder());

    view->setText("");
    EXPECT_FALSE(view->placeholderLabel()->isHidden());
    // Two unbroken 40-character runs plus extra words need more than two lines at width 300.
    view->setText(std::string(40, 'x') + " " + std::string(40, 'y') + " more words to wrap over lines");
    window->layoutIfNeeded();
    EXPECT_GT(view->contentSize().height, view->font().lineHeight() * 2);
    // Setting text and laying out does not start editing.
    EXPECT_FALSE(view->isEditing());
}
