// Alerts and action sheets: button indices as the platform numbers them, answers by title and
// index through real taps, the delegate's calls, and the list of visible alerts tests read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScope.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextMeasure.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

// Records each delegate call as a string, so a test compares the whole sequence at once; a tap on
// button 1 of an alert tagged 203 gives "clicked 203 1".
class Recorder : public AlertViewDelegate, public ActionSheetDelegate {
public:
    std::vector<std::string> calls;
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override {
        calls.push_back("clicked " + std::to_string(alert.tag()) + " " + std::to_string(index));
    }
    void alertViewWillDismissWithButtonIndex(AlertView&, int index) override {
        calls.push_back("will " + std::to_string(index));
    }
    void alertViewDidDismissWithButtonIndex(AlertView&, int index) override {
        calls.push_back("did " + std::to_string(index));
    }
    void actionSheetClickedButtonAtIndex(ActionSheet& sheet, int index) override {
        calls.push_back("sheet " + sheet.buttonTitleAtIndex(index) + " " + std::to_string(index));
    }
};

// Each test gets a 320 by 568 key window covered by a full-size button, so a tap reaching that
// button proves nothing covers it; TearDown dismisses leftover alerts without answers so the next
// test starts with none.
class AlertTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 320, 568});
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<Button> behind = make<Button>(Rect{0, 0, 320, 568});

    void SetUp() override {
        window->makeKeyAndVisible();
        behind->setTitle("底下的按钮");
        window->addSubview(behind);
    }
    void TearDown() override { ModalAlert::dismissAllWithoutAnswer(); }
};

}  // namespace

// The cancel button takes index 0 and other buttons follow from 1; an index past the last, such as
// 5, yields an empty title.
TEST_F(AlertTest, UntitledConfirmAlertAnsweredByTitleTellsItsDelegate) {
    auto alert = make<AlertView>(std::nullopt, "是否确认订单", recorder, "取消", std::vector<std::string>{"确定"});
    alert->setTag(203);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    EXPECT_EQ(alert->buttonTitleAtIndex(5), "");
    alert->show();
    alert.reset();  // the visible list keeps it alive

    ASSERT_EQ(ModalAlert::visibleAlerts().size(), 1u);
    EXPECT_FALSE(ModalAlert::frontmost()->title().has_value());
    EXPECT_TRUE(Touch::showsText(*window, "是否确认订单"));
    // The tap fails because the alert lies over the button.
    EXPECT_FALSE(Touch::tapText(*window, "底下的按钮"));  // covered by the alert

    EXPECT_TRUE(AlertAnswer::byTitle("确定"));
    // Answering by title goes through a tap, so the delegate hears click, will-dismiss and
    // did-dismiss in that order, each with index 1.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"clicked 203 1", "will 1", "did 1"}));
    EXPECT_TRUE(ModalAlert::visibleAlerts().empty());
    EXPECT_FALSE(Touch::showsText(*window, "是否确认订单"));
    EXPECT_FALSE(AlertAnswer::byTitle("确定"));  // nothing left to answer
}

// The alert shown last is frontmost; the first has no cancel button, so its cancelButtonIndex is
// -1.
TEST_F(AlertTest, NewestAlertIsFrontmostAndCodeDismissalIsNoClick) {
    auto first = make<AlertView>("温馨提示", "第一条", recorder, std::nullopt, std::vector<std::string>{"确定"});
    auto second = make<AlertView>("温馨提示", "第二条", recorder, "取消");
    first->setTag(1);
    second->setTag(2);
    first->show();
    second->show();
    EXPECT_EQ(first->cancelButtonIndex(), -1);
    EXPECT_EQ(AlertAnswer::frontmost(), second);

    // The cancel answer goes to the second alert only, with index 0, and leaves the first in
    // front.
    EXPECT_TRUE(AlertAnswer::cancel());
    EXPECT_EQ(recorder->calls.front(), "clicked 2 0");
    EXPECT_EQ(AlertAnswer::frontmost(), first);

    recorder->calls.clear();
    // A dismissal made from code sends will and did but no click.
    first->dismissWithClickedButtonIndex(0, true);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will 0", "did 0"}));
    EXPECT_FALSE(first->isVisible());
    // With no alert left visible there is nothing for an answer by index.
    EXPECT_FALSE(AlertAnswer::byIndex(0));
    EXPECT_TRUE(Touch::tapText(*window, "底下的按钮"));
}

// Sheets number the destructive button first, then the others, then cancel: two others take 0 and
// 1 so cancel is 2; a destructive button alone takes 0 and cancel 1.
TEST_F(AlertTest, ActionSheetNumbersDestructiveOthersThenCancel) {
    auto sheet = make<ActionSheet>("请选择支付方式", recorder, "取消", std::nullopt,
                                   std::vector<std::string>{"支付宝", "微信支付"});
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    auto clearing = make<ActionSheet>("确定清除", recorder, "取消", "清除");
    EXPECT_EQ(clearing->destructiveButtonIndex(), 0);
    EXPECT_EQ(clearing->cancelButtonIndex(), 1);
    EXPECT_EQ(clearing->buttonStyleAtIndex(0), AlertButtonStyle::Destructive);

    auto later = make<ActionSheet>("付款", recorder);
    later->addButtonWithTitle("支付宝");
    // addButtonWithTitle returns the new index, so "取消" added second becomes cancel index 1.
    later->setCancelButtonIndex(later->addButtonWithTitle("取消"));
    EXPECT_EQ(later->cancelButtonIndex(), 1);

    sheet->showInView(behind.get());
    window->layoutIfNeeded();
    // The cancel button sits apart, below the others, at the foot of the window.
    auto cancel = sheet->buttonViews()[2];
    // Frames are converted to window coordinates (a null target) so the two buttons can be
    // compared.
    Rect cancelFrame = cancel->convertRectTo(cancel->bounds(), nullptr);
    Rect otherFrame = sheet->buttonViews()[1]->convertRectTo(sheet->buttonViews()[1]->bounds(), nullptr);
    EXPECT_GT(cancelFrame.minY(), otherFrame.maxY());
    EXPECT_NEAR(cancelFrame.maxY(), 560, 1e-9);

    // "微信支付" is the second other button, so the delegate hears index 1.
    EXPECT_TRUE(Touch::tapText(*window, "微信支付"));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"sheet 微信支付 1"}));
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(AlertTest, AlertsGoToTheKeyWindowAndWithoutOneStayAnswerable) {
    auto loose = make<View>(Rect{0, 0, 100, 100});  // in no window
    auto alert = make<AlertView>("温馨提示", "网络错误", recorder, "确定");
    // Though shown in a view outside any window, the alert goes to the key window and covers its
    // bounds.
    alert->showIn(loose.get());
    EXPECT_EQ(alert->window(), window);
    EXPECT_EQ(alert->frame(), window->bounds());
    EXPECT_TRUE(AlertAnswer::byIndex(0));
    // The tag was never set, so it reads 0.
    EXPECT_EQ(recorder->calls.front(), "clicked 0 0");

    make<Window>()->makeKeyWindow();  // the key window is gone as soon as it is made
    ASSERT_EQ(Window::keyWindow(), nullptr);
    // With no key window the alert is still listed and frontmost, and answering it still runs the
    // delegate through to "did 0".
    auto orphan = make<AlertView>(std::nullopt, "无窗口", recorder, "好");
    orphan->show();
    EXPECT_EQ(AlertAnswer::frontmost(), orphan);
    EXPECT_TRUE(AlertAnswer::byTitle("好"));
    EXPECT_EQ(recorder->calls.back(), "did 0");
    // The fixture's window is made key again for the tests that follow.
    window->makeKeyWindow();
}

namespace {

// The scroll view that holds an alert's message, found as a person would: by the message shown.
std::shared_ptr<ScrollView> messageScrollOf(Window& window, const std::string& message) {
    // Null when the text is not found or its superview is not a scroll view.
    auto label = Touch::findText(window, message);
    return label ? std::dynamic_pointer_cast<ScrollView>(label->superview()) : nullptr;
}

// inner lies wholly inside outer exactly when their intersection is inner itself.
bool within(const Rect& inner, const Rect& outer) { return outer.intersection(inner) == inner; }

}  // namespace

TEST_F(AlertTest, AMessageLongerThanTheScreenScrollsAndItsButtonStaysOnScreen) {
    // Each piece is 16 characters of 3 bytes, 48 bytes; the loop stops at 63 pieces, 3024 bytes or
    // 1008 characters.
    std::string message;
    while (message.size() < 3000) message += "服务器返回了一段很长的错误信息，";  // about 1,000 characters
    auto alert = make<AlertView>(std::nullopt, message, recorder, std::nullopt, std::vector<std::string>{"确定"});
    alert->show();

    auto scroll = messageScrollOf(*window, message);
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->contentSize().height, window->bounds().size.height);
    EXPECT_TRUE(within(alert->buttonViews()[0]->visibleRectInRoot(), window->bounds()));
    EXPECT_TRUE(within(scroll->superview()->visibleRectInRoot(), window->bounds())) << "the panel fits the screen";

    // Dragging up by 300 points must move the content, and the clock is advanced before the offset
    // is read.
    ASSERT_TRUE(ListTouch::drag(*scroll, {0, -300}));
    scope.advance(1);
    EXPECT_GT(scroll->contentOffset().y, 0) << "the message scrolls";
    EXPECT_TRUE(Touch::tapText(*window, "确定"));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"clicked 0 0", "will 0", "did 0"}));
    EXPECT_FALSE(alert->isVisible());
}

// A message that fits is shown whole, the buttons right below it and the panel no taller than
// texts and buttons, in the middle of the screen: as alerts always looked.
TEST_F(AlertTest, AShortMessageIsShownWholeAboveItsButtons) {
    struct Case {
        std::optional<std::string> title;
        std::vector<std::string> others;
    };
    // One, two and three other buttons plus cancel give alerts of 2, 3 and 4 buttons, with and
    // without a title.
    for (const Case& c : {Case{"温馨提示", {"确定"}}, Case{std::nullopt, {"确定", "再看看"}}, Case{"提示", {"一", "二", "三"}}}) {
        auto alert = make<AlertView>(c.title, "是否确认订单", recorder, "取消", c.others);
        alert->show();
        auto scroll = messageScrollOf(*window, "是否确认订单");
        ASSERT_NE(scroll, nullptr);
        EXPECT_DOUBLE_EQ(scroll->frame().size.height, scroll->contentSize().height);
        EXPECT_FALSE(scroll->canScrollVertically());
        Rect panel = scroll->superview()->frame();
        const auto& buttons = alert->buttonViews();
        // Two buttons share one row, any other count takes a row each: 2 buttons give 1 row, 3
        // give 3, 4 give 4.
        double buttonRows = buttons.size() == 2 ? 1 : static_cast<double>(buttons.size());
        EXPECT_DOUBLE_EQ(buttons.front()->frame().origin.y, scroll->frame().size.height);
        EXPECT_DOUBLE_EQ(panel.size.height, scroll->frame().size.height + buttonRows * buttons.front()->frame().size.height);
        // Centred vertically: the top margin equals the bottom one, so twice the top plus the
        // panel height is the window height.
        EXPECT_DOUBLE_EQ(panel.origin.y * 2 + panel.size.height, window->bounds().size.height);
        // Each alert is dismissed before the next case, so only one message label can be found.
        alert->dismissWithClickedButtonIndex(0);
    }
}

namespace {

std::string repeated(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// Whether the last line of the wrapped text holds its last character alone: without that
// character the text takes a line less.
bool endsWithALoneCharacter(const std::string& text, const Font& font, double width) {
    // The text must not be empty; the loop steps back over UTF-8 continuation bytes to the start
    // of the last character, e.g. "清除" is 6 bytes and last ends at 3, leaving "清".
    std::size_t last = text.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
    return TextMeasure::size(text.substr(0, last), font, width).height < TextMeasure::size(text, font, width).height;
}

}  // namespace

// A wrapped title never leaves one character alone on its last line (it reads as a slip); a text
// whose last line is fuller keeps the whole width.
TEST_F(AlertTest, AWrappedTextLeavesNoCharacterAloneOnItsLastLine) {
    // A sheet with a short title gives the title label's font and the frame of a full-width line.
    auto probe = make<ActionSheet>(std::string("清除"), recorder, std::string("取消"));
    probe->showInView(window.get());
    auto shortTitle = std::dynamic_pointer_cast<Label>(Touch::findText(*window, "清除"));
    ASSERT_NE(shortTitle, nullptr);
    const Font font = shortTitle->font();
    const Rect fullLine = shortTitle->frame();
    probe->dismissWithClickedButtonIndex(probe->cancelButtonIndex());
    int perLine = 1;
    // perLine becomes the most "清" that fit on one full-width line: it grows until one more
    // character would wrap.
    double oneLine = TextMeasure::size("清", font, fullLine.width()).height;
    while (TextMeasure::size(repeated("清", perLine + 1), font, fullLine.width()).height == oneLine) ++perLine;

    struct Case {
        std::string text;
        bool alone;  // at the full width
    } cases[] = {
        {repeated("清", perLine) + "除", true},
        {repeated("清", 2 * perLine) + "除", true},
        {repeated("清", perLine - 3), false},
        {repeated("清", perLine + 3), false},
        {"清除后,图片视频等多媒体消息需要重新下载查看.确定清除", false},  // as the settings ask, whatever the width
    };
    // Guards that the first case really leaves a lone character at full width, so the checks below
    // test the narrowing.
    ASSERT_TRUE(endsWithALoneCharacter(cases[0].text, font, fullLine.width())) << "the table sets up the fault";
    for (const Case& c : cases) {
        auto sheet = make<ActionSheet>(c.text, recorder, std::string("取消"), std::string("清除"));
        sheet->showInView(window.get());
        auto label = std::dynamic_pointer_cast<Label>(Touch::findText(*window, c.text));
        ASSERT_NE(label, nullptr) << c.text;
        Rect frame = label->frame();
        // Measured at the label's own width, which may be narrower than the full line.
        EXPECT_FALSE(endsWithALoneCharacter(c.text, font, frame.width())) << c.text;
        EXPECT_GE(frame.height(), TextMeasure::size(c.text, font, frame.width()).height) << "every line shows";
        EXPECT_DOUBLE_EQ(frame.midX(), fullLine.midX()) << "centred";
        // Cases that would leave a lone character must get a narrower label; the others, apart
        // from the settings text, keep the full width.
        if (c.alone) EXPECT_LT(frame.width(), fullLine.width()) << c.text;
        if (!c.alone && c.text.find("清除后") == std::string::npos) EXPECT_DOUBLE_EQ(frame.width(), fullLine.width());
        sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex());
    }
}
