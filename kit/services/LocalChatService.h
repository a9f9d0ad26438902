#pragma once
// The in-process chat service: records every call in the ServiceLog under "chat" and answers
// as the chat server would. A connection answers on the next turn of the main run loop: without
// an application key the error block (NotInitialized); an empty token or the token "bad" the
// token-incorrect block; any other token the success block with the user id the token stands for.

#include <map>
#include <memory>
#include <tuple>

#include "kit/services/ChatService.h"

namespace kit {

class LocalChatService : public ChatService {
public:
    static constexpr const char* RejectedToken = "bad";

    LocalChatService();

    void init(const std::string& appKey) override;
    void connect(const std::string& token, SuccessBlock success, ErrorBlock error,
                 TokenIncorrectBlock tokenIncorrect) override;
    void disconnect() override;
    bool isConnected() const override;
    std::string currentUserId() const override;
    bool sendMessage(ConversationType type, const std::string& targetId, const std::string& text) override;
    std::vector<ChatMessage> messages(ConversationType type, const std::string& targetId) const override;

    const std::string& appKey() const;
    // The user id the server keeps for a token: stable for a token, never the token itself.
    static std::string userIdForToken(const std::string& token);

private:
    struct State {
        std::string appKey;
        std::string userId;
        // (user id, conversation type, target id) -> messages: each user sees only their own.
        std::map<std::tuple<std::string, int, std::string>, std::vector<ChatMessage>> conversations;
    };
    void answerConnect(const std::string& token, const SuccessBlock& success, const ErrorBlock& error,
                       const TokenIncorrectBlock& tokenIncorrect);

    std::shared_ptr<State> _state;
};

}  // namespace kit
