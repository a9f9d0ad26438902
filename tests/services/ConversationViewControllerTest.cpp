// The conversation screen, configured the way a customer-service screen configures it, and used
// through the window: typing and sending, a failed send, the plug-in board.

#include <gmock/gmock.h>

#include "kit/services/ConversationViewController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Touch.h"
#include "tests/services/ServicesFixture.h"

using namespace kit;
using ::testing::ElementsAre;

namespace {

// Configured after the base's set-up, as a subclass of the ready-made screen does.
class ServiceDeskScreen : public ConversationViewController {
public:
    // The base runs first so the input bar, the message view and the board exist before they are
    // configured. Item 3 is removed before item 2 so that removing the higher index leaves the
    // lower one pointing at the same item; the two items left are 照片 and 拍摄.
    void viewDidLoad() override {
        ConversationViewController::viewDidLoad();
        setUserName("客服");
        setTargetId("KEFU1456789012345");
        navigationItem()->setTitle(userName());
        setConversationType(ConversationType::CustomerService);
        // The second argument becomes the input bar style, which the first test reads back as 7.
        chatSessionInputBarControl()->setInputBarType(0, 7);
        Rect screen = Screen::main().bounds();
        // Puts the message list below a 64-point top strip and lets it fill the rest of the screen
        // height.
        conversationMessageCollectionView()->setFrame({0, 64, screen.width(), screen.height() - 64});
        pluginBoardView()->removeItemAtIndex(3);
        pluginBoardView()->removeItemAtIndex(2);
    }
};

class ConversationViewControllerTest : public servicestest::ServicesTest {
protected:
    // Chat is initialised but not connected, so a send fails until a test calls connect; draining
    // lets the screen finish loading.
    void SetUp() override {
        ServicesTest::SetUp();
        Services::chat()->init("m8hd2wqlt6crn");
        screen = make<ServiceDeskScreen>();
        window->setRootViewController(screen);
        RunLoop::main().drain();
    }

    void connect() {
        Services::chat()->connect("good-token", nullptr, nullptr, nullptr);
        RunLoop::main().drain();
    }

    // Returns false when the field or the 发送 button cannot be tapped, so callers assert on it.
    bool typeAndSend(const std::string& text) {
        if (!Touch::tap(*screen->chatSessionInputBarControl()->textField())) return false;
        Touch::type(*window, text);
        return Touch::tapText(*window, "发送");
    }

    std::shared_ptr<ServiceDeskScreen> screen;
};

}  // namespace

TEST_F(ConversationViewControllerTest, TheSubclassConfiguresTheBaseScreen) {
    EXPECT_EQ(screen->navigationItem()->title(), "客服");
    EXPECT_EQ(screen->chatSessionInputBarControl()->inputBarStyle(), 7);
    EXPECT_EQ(screen->conversationMessageCollectionView()->frame().y(), 64);
    EXPECT_THAT(screen->pluginBoardView()->items(), ElementsAre("照片", "拍摄"));
    // Index 5 is past the two remaining items, and the board still has two buttons afterwards.
    screen->pluginBoardView()->removeItemAtIndex(5);  // out of range: nothing
    EXPECT_EQ(screen->pluginBoardView()->itemButtons().size(), 2u);
}

TEST_F(ConversationViewControllerTest, SentTextShowsInTheConversationAndClearsTheField) {
    connect();
    ASSERT_TRUE(typeAndSend("你好"));
    RunLoop::main().drain();

    EXPECT_THAT(screen->shownMessages(), ElementsAre("你好"));
    EXPECT_EQ(screen->chatSessionInputBarControl()->textField()->text(), "");
    EXPECT_FALSE(Touch::showsText(*window, ConversationViewController::SendFailedText));
    auto sent = ServiceLog::shared().last("chat.sendMessage");
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->argument("targetId"), Value("KEFU1456789012345"));
    EXPECT_EQ(sent->argument("conversationType"), Value(5));

    // Text made only of spaces goes through the taps, but the count of sends stays at one.
    ASSERT_TRUE(typeAndSend("   "));  // blank: nothing is sent
    EXPECT_EQ(ServiceLog::shared().count("chat.sendMessage"), 1u);
}

TEST_F(ConversationViewControllerTest, AFailedSendKeepsTheTextAndSaysSo) {
    ASSERT_TRUE(typeAndSend("在吗"));  // never connected
    RunLoop::main().drain();
    EXPECT_TRUE(Touch::showsText(*window, ConversationViewController::SendFailedText));
    EXPECT_EQ(screen->chatSessionInputBarControl()->textField()->text(), "在吗");
    EXPECT_TRUE(screen->shownMessages().empty());

    // Once connected, tapping send again sends the text that was kept without retyping it, and the
    // failure notice goes away.
    connect();
    ASSERT_TRUE(Touch::tapText(*window, "发送"));
    RunLoop::main().drain();
    EXPECT_FALSE(Touch::showsText(*window, ConversationViewController::SendFailedText));
    EXPECT_THAT(screen->shownMessages(), ElementsAre("在吗"));
}

TEST_F(ConversationViewControllerTest, ThePlusButtonOpensTheBoardUnderTheInputBar) {
    double barTop = screen->chatSessionInputBarControl()->frame().y();
    EXPECT_FALSE(Touch::showsText(*window, "照片"));
    ASSERT_TRUE(Touch::tapText(*window, "+"));
    RunLoop::main().drain();
    EXPECT_TRUE(Touch::showsText(*window, "照片"));
    // Opening the board lifts the input bar by exactly the board's height.
    EXPECT_DOUBLE_EQ(screen->chatSessionInputBarControl()->frame().y(), barTop - ChatPluginBoard::Height);
    ASSERT_TRUE(Touch::tapText(*window, "拍摄"));
    EXPECT_EQ(ServiceLog::shared().last("chat.openPlugin")->argument("title"), Value("拍摄"));
}
