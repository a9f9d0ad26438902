// The comment input bar: built once, riding on the keyboard, growing with its text up to a limit,
// and sending its text back to the foot of the screen.

#include "core/InputView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Device.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/ui/UiTestScope.h"

using kelvora::InputView;

namespace {

// The expectations assume the 4-inch screen chosen in SetUp is this tall. Every expected top is
// derived from it; for example, the resting bar top is 568 - 49 = 519.
constexpr double screenHeight = 568;
// This keyboard height is used in the posted notifications. It gives a raised bar top of 568 - 216
// - 49 = 303. The typing test also expects the bar's bottom at 568 - 216 = 352 once the real
// keyboard is up.
constexpr double keyboardHeight = 216;

// Keeps every delegate callback in the order it came. The tests read tops.back() to see the start
// Y reported after the latest move.
struct Owner : kelvora::InputViewDelegate {
    std::vector<std::string> sent;
    std::vector<double> tops;
    void inputView(const std::string& text) override { sent.push_back(text); }
    void inputViewStartY(double startY) override { tops.push_back(startY); }
};

class InputViewTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the window, owner and bar, and destroyed after them.
    kit::testing::UiTestScope scope;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<InputView> bar;

    void SetUp() override {
        kit::Device::current().setScreenSize(kit::Device::screen4Inch);
        // The screen size must be set before this line, because the window takes its frame from
        // screenBounds.
        window = kit::make<kit::Window>(kit::Device::current().screenBounds());
        window->makeKeyAndVisible();
        // The frame given here is arbitrary. The first test shows the bar replacing it with its
        // own 49-high strip at the foot of the screen.
        bar = kit::make<InputView>(kit::Rect{5, 5, 10, 10});
        bar->setDelegate(owner);
        window->addSubview(bar);
    }
    // Restores the device so the 4-inch screen does not leak into other tests.
    void TearDown() override { kit::Device::current().reset(); }

    // Puts the keyboard's end frame flush with the screen bottom. A height of 216 gives y = 352.
    static kit::Value keyboardInfo(double height) {
        kit::Rect end{0, screenHeight - height, 320, height};
        return kit::Value::dictionary({{kit::Keyboard::FrameEndUserInfoKey, end.toValue()}});
    }
};

TEST_F(InputViewTest, BuildsItsSubviewsAndKeyboardObserversOnceAndDropsThemWithTheBar) {
    // The text view is centred between the avatar and the button, which take 49 on each side: x =
    // 49, width = 320 - 98, y = (49 - 34) / 2 = 7.5.
    EXPECT_EQ(bar->frame(), (kit::Rect{0, screenHeight - 49, 320, 49}));
    EXPECT_EQ(bar->contentView()->text(), "我要说...");
    EXPECT_EQ(bar->contentView()->frame(), (kit::Rect{49, 7.5, 320 - 98, 34}));
    EXPECT_EQ(bar->sendButton()->frame(), (kit::Rect{320 - 49, 0, 49, 49}));
    EXPECT_EQ(bar->sendButton()->currentTitle(), "发送");
    EXPECT_EQ(bar->avatarImage()->frame(), (kit::Rect{11, 11, 27, 27}));

    auto& center = kit::NotificationCenter::defaultCenter();
    EXPECT_EQ(center.observerCount(kit::Keyboard::WillShowNotification), 1);
    EXPECT_EQ(center.observerCount(kit::Keyboard::WillHideNotification), 1);
    // Repeated layout and display passes, with the clock advanced, must leave exactly three
    // subviews and one keyboard observer each.
    for (int pass = 0; pass < 3; ++pass) {
        bar->setNeedsLayout();
        bar->setNeedsDisplay();
        scope.advance(0.5);
    }
    EXPECT_EQ(bar->subviews().size(), 3u);
    EXPECT_EQ(center.observerCount(kit::Keyboard::WillShowNotification), 1);

    bar->removeFromSuperview();
    // Dropping the last shared pointer must remove both observers, so the post below reaches
    // nothing.
    bar.reset();
    EXPECT_EQ(center.observerCount(kit::Keyboard::WillShowNotification), 0);
    EXPECT_EQ(center.observerCount(kit::Keyboard::WillHideNotification), 0);
    center.post(kit::Keyboard::WillShowNotification, {}, keyboardInfo(keyboardHeight));  // nobody left to move
}

TEST_F(InputViewTest, FollowsTheKeyboardUpAndDown) {
    struct Case {
        const std::string& notice;
        double keyboard;
        double top;
    } cases[] = {
        {kit::Keyboard::WillShowNotification, keyboardHeight, screenHeight - keyboardHeight - 49},
        {kit::Keyboard::WillShowNotification, 252, screenHeight - 252 - 49},  // another keyboard height
        {kit::Keyboard::WillHideNotification, 252, screenHeight - 49},
    };
    // Each keyboard notice moves the bar to 568 - keyboard - 49 and tells the delegate that top. A
    // hide returns it to 519 whatever height came with it.
    for (const auto& c : cases) {
        kit::NotificationCenter::defaultCenter().post(c.notice, {}, keyboardInfo(c.keyboard));
        EXPECT_EQ(bar->top(), c.top) << c.notice;
        EXPECT_EQ(bar->height(), 49);
        EXPECT_EQ(owner->tops.back(), c.top);
    }

    // show() puts the bar below the screen and focuses the text: the real keyboard brings it up.
    bar->show();
    EXPECT_TRUE(bar->contentView()->isFirstResponder());
    EXPECT_TRUE(kit::Keyboard::isVisible());
    // The expected top is taken from the simulated keyboard's own height, not from keyboardHeight.
    EXPECT_EQ(bar->top(), screenHeight - kit::Keyboard::height() - 49);
    // Lets the show animation end before checking that the send title is visible.
    scope.advance(1);
    EXPECT_TRUE(kit::Touch::showsText(*window, "发送"));
}

TEST_F(InputViewTest, GrowsWithItsTextBelowTheLimitAndSendsItBackToOneLine) {
    ASSERT_TRUE(kit::Touch::tap(*bar->contentView()));
    ASSERT_TRUE(kit::Keyboard::isVisible());
    kit::Touch::deleteBackward(*window, 10);
    ASSERT_TRUE(kit::Touch::type(*window, "第一行"));
    double oneLine = bar->contentViewHeight();
    EXPECT_EQ(oneLine, 34);

    std::vector<double> heights;
    // Eleven more lines are added. After each one, the bar's height must stay the text height plus
    // 15 (7.5 above and below, matching 34 inside 49).
    for (int line = 2; line <= 12; ++line) {
        kit::Touch::pressReturn(*window);
        kit::Touch::type(*window, "第" + std::to_string(line) + "行");
        heights.push_back(bar->contentViewHeight());
        // The bar keeps sitting on the keyboard whatever its height.
        EXPECT_EQ(bar->bottom(), screenHeight - keyboardHeight);
        EXPECT_EQ(bar->height(), bar->contentViewHeight() + 15);
        EXPECT_EQ(bar->contentView()->height(), bar->contentViewHeight());
        EXPECT_EQ(bar->sendButton()->bottom(), bar->height());  // the button stays at the foot
    }
    // The second height beating the first shows growth. The last height equalling the one before
    // it shows the cap was reached. A content size at or over the limit means the text scrolls
    // instead.
    EXPECT_GT(heights[1], heights[0]);
    EXPECT_LT(heights.back(), InputView::maximumContentHeight);
    EXPECT_EQ(heights.back(), heights[heights.size() - 2]);  // stopped growing at the limit
    EXPECT_GE(bar->contentView()->contentSize().height, InputView::maximumContentHeight);

    // Read before the tap, because sending puts the placeholder back.
    std::string text = bar->contentView()->text();
    ASSERT_TRUE(kit::Touch::tap(*bar->sendButton()));
    EXPECT_EQ(owner->sent, (std::vector<std::string>{text}));
    EXPECT_EQ(bar->contentView()->text(), "我要说...");
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_EQ(bar->frame(), (kit::Rect{0, screenHeight - 49, 320, 49}));
    EXPECT_EQ(bar->contentView()->height(), 34);
    // After a send, the delegate is told the resting top of 519.
    EXPECT_EQ(owner->tops.back(), screenHeight - 49);
}

TEST_F(InputViewTest, SendingNeedsSomeTextAndTheStandingPlaceholderCounts) {
    // An empty text is not sent at all.
    bar->contentView()->setText("");
    kit::Touch::tap(*bar->sendButton());
    EXPECT_TRUE(owner->sent.empty());

    bar->setPlaceholder("说点什么");
    kit::Touch::tap(*bar->sendButton());
    EXPECT_EQ(owner->sent, (std::vector<std::string>{"说点什么"}));

    // A tall text sent while no keyboard is up still brings the bar back to one line.
    bar->contentView()->setText("一\n二\n三\n四");
    // Calls the change handler by hand so the bar resizes for four lines, as typing would.
    bar->textViewDidChange(*bar->contentView());
    ASSERT_GT(bar->height(), 49);
    kit::Touch::tap(*bar->sendButton());
    EXPECT_EQ(bar->frame(), (kit::Rect{0, screenHeight - 49, 320, 49}));
    // The placeholder set earlier is what comes back after this send.
    EXPECT_EQ(bar->contentView()->text(), "说点什么");
}

}  // namespace
