/*
 * Tests the Touch helpers, which synthesize taps, drags, typing and text lookup on a window,
 * together with focus and the keyboard. The small test doubles cover the cases under test: Caption
 * shows a fixed text and passes touches through, Field is a minimal text input, and Recorder logs
 * the events a control sends. Each test builds its views on a full-size content view inside one
 * window. KeyboardTest adds two fields and records each keyboard notification as its name, end
 * frame and animation duration, so the tests can compare whole strings.
 */
#include "kit/ui/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScope.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Control.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Window.h"

namespace {

using kit::Control;
using kit::ControlEvent;
using kit::make;
using kit::Rect;
using kit::Touch;
using kit::View;

// A view showing a fixed text, as labels do.
class Caption : public View {
public:
    // Interaction is off so a tap on the caption reaches the view behind it; the alert test
    // depends on its button, not the label, taking the tap.
    Caption(std::string text, Rect frame) : View(frame), text(std::move(text)) { setUserInteractionEnabled(false); }
    std::string text;
    std::string displayedText() const override { return text; }
};

// The smallest text input: takes focus and collects what is typed.
class Field : public View {
public:
    using View::View;
    std::string text;
    bool canBecomeFirstResponder() const override { return true; }
    bool isTextInput() const override { return true; }
    void insertText(const std::string& more) override { text += more; }
    void deleteBackward() override {
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        if (!text.empty()) text.pop_back();
    }
    // A tap is enough to give the field focus.
    void touchesEnded(const kit::TouchPoint&) override { becomeFirstResponder(); }
};

// A control that lists the events it sent.
class Recorder {
public:
    std::vector<std::string> events;
    void watch(Control& control) {
        const std::pair<ControlEvent, const char*> names[] = {
            {ControlEvent::TouchDown, "down"}, {ControlEvent::TouchDragExit, "exit"},
            {ControlEvent::TouchDragEnter, "enter"}, {ControlEvent::TouchUpInside, "up-inside"},
            {ControlEvent::TouchUpOutside, "up-outside"}, {ControlEvent::TouchCancel, "cancel"}};
        for (auto& [event, name] : names) {
            // One target per event, owned by this recorder. Each target appends the event's short
            // name, so a test can compare the full order of events.
            control.addTarget(this, [this, name = std::string(name)](Control&) { events.push_back(name); }, event);
        }
    }
};

class TouchTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    std::shared_ptr<kit::Window> window = make<kit::Window>(Rect{0, 0, 320, 568});
    std::shared_ptr<View> content = make<View>(Rect{0, 0, 320, 568});
    // The content view fills the window, and tests add their views to it.
    void SetUp() override { window->addSubview(content); }
    using Events = std::vector<std::string>;
};

TEST_F(TouchTest, TapOnAControlSendsTouchDownThenTouchUpInside) {
    auto button = make<Control>(Rect{20, 20, 100, 44});
    content->addSubview(button);
    Recorder recorder;
    recorder.watch(*button);
    EXPECT_TRUE(Touch::tap(*button));
    EXPECT_EQ(recorder.events, (Events{"down", "up-inside"}));
    // Highlighting ends when the touch ends.
    EXPECT_FALSE(button->isHighlighted());

    // Disabled, hidden or covered: nothing reaches the control.
    recorder.events.clear();
    button->setEnabled(false);
    // A disabled control is tapped too, but the final empty check shows it sent nothing.
    Touch::tap(*button);
    button->setEnabled(true);
    button->setHidden(true);
    EXPECT_FALSE(Touch::tap(*button));
    button->setHidden(false);
    auto cover = make<View>(Rect{0, 0, 320, 100});
    content->addSubview(cover);
    // The cover is added later, so it is in front and takes the tap; tap then reports false.
    EXPECT_FALSE(Touch::tap(*button));
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(TouchTest, DraggingAwayFromAControlEndsOutside) {
    auto button = make<Control>(Rect{100, 100, 100, 44});
    content->addSubview(button);
    Recorder recorder;
    recorder.watch(*button);
    // The finger ends at y 200, 56 points below the button's bottom edge at 144, and the touch
    // still counts as inside.
    Touch::drag(*window, {150, 120}, {150, 200}, 0.1, 1);  // still within the slop around it
    EXPECT_EQ(recorder.events, (Events{"down", "up-inside"}));
    recorder.events.clear();
    // Ending at y 400 is far enough away to produce an exit and an up-outside.
    Touch::drag(*window, {150, 120}, {150, 400}, 0.1, 1);
    EXPECT_EQ(recorder.events, (Events{"down", "exit", "up-outside"}));
}

TEST_F(TouchTest, TargetsAreRemovedByOwnerAndEventAndActionsMayRemoveTheControl) {
    auto button = make<Control>(Rect{0, 0, 50, 50});
    content->addSubview(button);
    int mine = 0, theirs = 0;
    int owner = 0;
    // One target for two events. Removing it for ValueChanged alone leaves it on TouchUpInside,
    // alongside the action.
    button->addTarget(&owner, [&](Control&) { ++mine; }, ControlEvent::TouchUpInside | ControlEvent::ValueChanged);
    button->addAction([&](Control& sender) {
        ++theirs;
        sender.removeFromSuperview();
    }, ControlEvent::TouchUpInside);
    button->removeTarget(&owner, ControlEvent::ValueChanged);
    EXPECT_EQ(button->actionCount(ControlEvent::ValueChanged), 0);
    EXPECT_EQ(button->actionCount(ControlEvent::TouchUpInside), 2);
    std::weak_ptr<Control> weak = button;
    // The superview now holds the only reference. The action removes the button from it during the
    // tap, and afterwards the weak pointer shows the button was freed.
    button.reset();
    Touch::tap(*window, {25, 25});
    // Both handlers ran even though one of them removed the control.
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(theirs, 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(TouchTest, TouchesAViewDoesNotHandleGoUpTheResponderChain) {
    struct Handler : View {
        int ended = 0;
        void touchesEnded(const kit::TouchPoint&) override { ++ended; }
    };
    struct Controller : kit::Responder {
        int ended = 0;
        void touchesEnded(const kit::TouchPoint&) override { ++ended; }
    };
    auto handler = make<Handler>();
    handler->setFrame(Rect{0, 0, 200, 200});
    auto plain = make<View>(Rect{10, 10, 50, 50});
    content->addSubview(handler);
    handler->addSubview(plain);
    Touch::tap(*plain);
    // The plain subview does not handle the touch, so it goes up to the parent Handler.
    EXPECT_EQ(handler->ended, 1);

    Controller controller;
    auto owned = make<View>(Rect{300, 300, 10, 10});
    owned->setController(&controller);
    content->addSubview(owned);
    Touch::tap(*owned);
    // The controller set on the view sits in the chain above it and receives the touch.
    EXPECT_EQ(controller.ended, 1);
    // Cleared before the stack-allocated controller goes out of scope.
    owned->setController(nullptr);
}

TEST_F(TouchTest, TapTextFindsTheFrontmostVisibleViewShowingIt) {
    auto buried = make<Caption>("确定", Rect{0, 0, 100, 40});
    auto hidden = make<Caption>("确定", Rect{0, 100, 100, 40});
    auto clipper = make<View>(Rect{0, 200, 100, 40});
    // Its y of 100 lies outside the 40-point-tall clipper, so clipping hides it.
    auto clipped = make<Caption>("确定", Rect{0, 100, 100, 40});  // below the clipper's bounds
    hidden->setHidden(true);
    clipper->setClipsToBounds(true);
    clipper->addSubview(clipped);
    content->addSubview(buried);
    content->addSubview(hidden);
    content->addSubview(clipper);
    // Only the buried caption is visible: one is hidden and the other clipped.
    EXPECT_EQ(Touch::findText(*window, "确定"), buried);
    // Exact matching needs the whole text, while Contains accepts the fragment.
    EXPECT_EQ(Touch::findText(*window, "确", Touch::Match::Exact), nullptr);
    EXPECT_EQ(Touch::findText(*window, "确", Touch::Match::Contains), buried);

    // Whatever the overlay shows is in front of everything else.
    auto alertButton = make<Control>(Rect{100, 300, 120, 44});
    auto alertTitle = make<Caption>("确定", Rect{0, 0, 120, 44});
    alertButton->addSubview(alertTitle);
    window->overlayView()->addSubview(alertButton);
    int answered = 0;
    alertButton->addAction([&](Control&) { ++answered; }, ControlEvent::TouchUpInside);
    // The overlay's caption wins over the one in the content.
    EXPECT_EQ(Touch::findText(*window, "确定"), alertTitle);
    // tapText taps the label's position; because the caption passes touches through, its parent
    // button receives the tap.
    EXPECT_TRUE(Touch::tapText(*window, "确定"));  // the label's button takes the tap
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(Touch::tapText(*window, "取消"));

    // Lists the buried caption and the overlay caption. The hidden and clipped ones are missing.
    EXPECT_EQ(Touch::visibleTexts(*window), (std::vector<std::string>{"确定", "确定"}));
}

TEST_F(TouchTest, TapTextReportsATapThatSomethingInFrontTook) {
    auto caption = make<Caption>("商品", Rect{0, 0, 100, 40});
    content->addSubview(caption);
    auto dimming = make<View>(window->bounds());
    window->overlayView()->addSubview(dimming);
    // The dimming view covers the caption, so the tap lands on the overlay and tapText reports
    // false.
    EXPECT_FALSE(Touch::tapText(*window, "商品"));
}

class KeyboardTest : public TouchTest {
protected:
    std::vector<std::string> notices;
    std::shared_ptr<int> owner = std::make_shared<int>();
    std::shared_ptr<Field> name = make<Field>(Rect{10, 100, 200, 30});
    std::shared_ptr<Field> phone = make<Field>(Rect{10, 140, 200, 30});

    void SetUp() override {
        TouchTest::SetUp();
        content->addSubview(name);
        content->addSubview(phone);
        for (const auto& notice : {kit::Keyboard::WillShowNotification, kit::Keyboard::WillHideNotification,
                                   kit::Keyboard::DidShowNotification}) {
            kit::NotificationCenter::defaultCenter().addObserver(owner, notice, [this](const kit::Notification& n) {
                auto frame = kit::Rect::fromValue(n.userInfo[kit::Keyboard::FrameEndUserInfoKey]);
                // Each notice becomes one string, "name frame duration", so tests can compare
                // exact sequences.
                notices.push_back(n.name + " " + frame.description() + " " +
                                  n.userInfo[kit::Keyboard::AnimationDurationUserInfoKey].stringValue());
            });
        }
    }
};

TEST_F(KeyboardTest, ATextInputTakingFocusRaisesTheKeyboardAndResigningLowersIt) {
    EXPECT_TRUE(Touch::tap(*name));
    EXPECT_TRUE(name->isFirstResponder());
    // The keyboard's end frame sits at the bottom of the 568-point window: 568 - 216 = 352.
    EXPECT_EQ(notices, (Events{"UIKeyboardWillShowNotification {0, 352, 320, 216} 0.25"}));
    EXPECT_TRUE(kit::Keyboard::isVisible());
    // Advancing by the 0.25 animation duration brings the DidShow notice.
    scope.advance(0.25);
    EXPECT_EQ(notices.back(), "UIKeyboardDidShowNotification {0, 352, 320, 216} 0.25");

    // Moving to another field keeps the keyboard up: it announces itself again, never hides.
    notices.clear();
    EXPECT_TRUE(phone->becomeFirstResponder());
    EXPECT_FALSE(name->isFirstResponder());
    EXPECT_EQ(notices, (Events{"UIKeyboardWillShowNotification {0, 352, 320, 216} 0.25"}));

    notices.clear();
    EXPECT_TRUE(phone->resignFirstResponder());
    EXPECT_EQ(window->firstResponder(), nullptr);
    // When hiding, the end frame sits just below the window, at y 568.
    EXPECT_EQ(notices, (Events{"UIKeyboardWillHideNotification {0, 568, 320, 216} 0.25"}));
    EXPECT_FALSE(kit::Keyboard::isVisible());
    notices.clear();
    // Resigning when not focused still returns true and posts nothing.
    EXPECT_TRUE(phone->resignFirstResponder());  // not first responder: nothing to do
    EXPECT_TRUE(notices.empty());
}

TEST_F(KeyboardTest, OnlyViewsInAWindowThatAcceptFocusGetIt) {
    auto loose = make<Field>(Rect{0, 0, 10, 10});
    // A view outside any window cannot take focus, and neither can a plain view.
    EXPECT_FALSE(loose->becomeFirstResponder());
    EXPECT_FALSE(content->becomeFirstResponder());
    EXPECT_TRUE(notices.empty());

    // A field leaving the window gives up focus and the keyboard goes.
    name->becomeFirstResponder();
    notices.clear();
    // Removing the focused field from the window clears the first responder and hides the
    // keyboard.
    name->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_EQ(notices, (Events{"UIKeyboardWillHideNotification {0, 568, 320, 216} 0.25"}));
}

TEST_F(KeyboardTest, EndEditingResignsWhateverInTheSubtreeHasFocus) {
    phone->becomeFirstResponder();
    // The focused phone field is not in name's subtree, so nothing changes. The content view
    // contains it and resigns it.
    name->endEditing();
    EXPECT_TRUE(phone->isFirstResponder());
    content->endEditing();
    EXPECT_FALSE(phone->isFirstResponder());
}

TEST_F(KeyboardTest, TypingGoesToTheFirstResponderOneCharacterAtATime) {
    EXPECT_FALSE(Touch::type(*window, "abc"));  // nobody to type into
    Touch::tap(*name);
    EXPECT_TRUE(Touch::type(*window, "Wu 吴"));
    EXPECT_EQ(name->text, "Wu 吴");
    // Two backward deletes remove "吴" and the space.
    EXPECT_TRUE(Touch::deleteBackward(*window, 2));
    EXPECT_EQ(name->text, "Wu");
    EXPECT_TRUE(Touch::pressReturn(*window));
    // Return reaches the field as an inserted "\n".
    EXPECT_EQ(name->text, "Wu\n");
}

}  // namespace
