// The chat client answers a connection on a later turn of the main loop, through exactly one of
// its three blocks, by what the server would say of the key and the token.

#include <gmock/gmock.h>

#include "kit/services/LocalChatService.h"
#include "tests/services/ServicesFixture.h"

using namespace kit;

namespace {

class ChatServiceTest : public servicestest::ServicesTest {
protected:
    // Which block answered, with its value: "success:<id>", "error:<code>" or "tokenIncorrect".
    std::vector<std::string> connect(const std::string& token) {
        // Answers collect in a shared vector because the blocks run after connect has returned, on
        // a later loop turn that drain then performs.
        auto answers = std::make_shared<std::vector<std::string>>();
        Services::chat()->connect(
            token, [answers](const std::string& userId) { answers->push_back("success:" + userId); },
            [answers](long code) { answers->push_back("error:" + std::to_string(code)); },
            [answers] { answers->push_back("tokenIncorrect"); });
        // Any answer given synchronously fails the test here.
        EXPECT_TRUE(answers->empty()) << "answered before the loop turned";
        RunLoop::main().drain();
        return *answers;
    }
};

}  // namespace

TEST_F(ChatServiceTest, TokensAreAnsweredByTheMatchingBlock) {
    Services::chat()->init("m8hd2wqlt6crn");
    struct Case {
        std::string token;
        std::string answer;
        bool connected;
    };
    // The cases alternate, so a refused token must turn isConnected false even right after a
    // successful connect; both "bad" and the empty token are refused.
    const Case cases[] = {
        {"good-token", "success:" + LocalChatService::userIdForToken("good-token"), true},
        {"bad", "tokenIncorrect", false},
        {"", "tokenIncorrect", false},
        {"another-token", "success:" + LocalChatService::userIdForToken("another-token"), true},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(connect(c.token), ::testing::ElementsAre(c.answer)) << "token '" << c.token << "'";
        EXPECT_EQ(Services::chat()->isConnected(), c.connected) << "token '" << c.token << "'";
    }
    // Each token gets its own user id, and the id never contains the token's text.
    EXPECT_NE(LocalChatService::userIdForToken("good-token"), LocalChatService::userIdForToken("another-token"));
    EXPECT_EQ(LocalChatService::userIdForToken("good-token").find("good-token"), std::string::npos);
}

TEST_F(ChatServiceTest, ConnectingBeforeInitIsAnErrorAndInitAgainAllowsIt) {
    // Before init, and after init with an empty key, connect answers error 33001; a non-empty key
    // makes the same token succeed.
    EXPECT_THAT(connect("good-token"), ::testing::ElementsAre("error:33001"));
    Services::chat()->init("");
    EXPECT_THAT(connect("good-token"), ::testing::ElementsAre("error:33001"));
    Services::chat()->init("m8hd2wqlt6crn");
    EXPECT_THAT(connect("good-token")[0], ::testing::StartsWith("success:"));
}

// After reset replaces the services, the pending answer is dropped: draining the loop calls none
// of the three blocks.
TEST_F(ChatServiceTest, AReplacedServiceAnswersNothing) {
    Services::chat()->init("m8hd2wqlt6crn");
    bool answered = false;
    Services::chat()->connect("good-token", [&](const std::string&) { answered = true; },
                              [&](long) { answered = true; }, [&] { answered = true; });
    Services::reset();
    RunLoop::main().drain();
    EXPECT_FALSE(answered);
}

// Sending fails before a connection and for empty text. Messages are kept per conversation type,
// target and connected user, so switching to a second user hides the first user's message and
// switching back shows it again.
TEST_F(ChatServiceTest, MessagesBelongToTheConnectedUser) {
    Services::chat()->init("m8hd2wqlt6crn");
    auto chat = Services::chat();
    EXPECT_FALSE(chat->sendMessage(ConversationType::CustomerService, "KEFU1", "hello")) << "not connected";

    connect("first-user");
    EXPECT_TRUE(chat->sendMessage(ConversationType::CustomerService, "KEFU1", "hello"));
    EXPECT_FALSE(chat->sendMessage(ConversationType::CustomerService, "KEFU1", ""));
    ASSERT_EQ(chat->messages(ConversationType::CustomerService, "KEFU1").size(), 1u);
    EXPECT_TRUE(chat->messages(ConversationType::Private, "KEFU1").empty());

    connect("second-user");
    EXPECT_TRUE(chat->messages(ConversationType::CustomerService, "KEFU1").empty());
    connect("first-user");
    EXPECT_EQ(chat->messages(ConversationType::CustomerService, "KEFU1")[0].text, "hello");
}
