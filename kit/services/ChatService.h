#pragma once
// The chat service client: initialised with the application key, connected with a user's chat
// token, and used by the conversation screen to send and read the messages of a conversation.
// The connection's outcome arrives on the main run loop through exactly one of the three blocks.

#include <functional>
#include <string>
#include <vector>

namespace kit {

enum class ConversationType : int {
    Private = 1,
    Discussion = 2,
    Group = 3,
    ChatRoom = 4,
    CustomerService = 5,
    System = 6,
};

struct ChatMessage {
    std::string senderUserId;
    std::string targetId;
    std::string text;
    double sentTime = 0;  // on the run loop's clock
};

class ChatService {
public:
    using SuccessBlock = std::function<void(const std::string& userId)>;
    using ErrorBlock = std::function<void(long errorCode)>;
    using TokenIncorrectBlock = std::function<void()>;

    // Error codes of the error block.
    static constexpr long NotInitialized = 33001;  // connect before init with a key

    virtual ~ChatService() = default;

    virtual void init(const std::string& appKey) = 0;
    virtual void connect(const std::string& token, SuccessBlock success, ErrorBlock error,
                         TokenIncorrectBlock tokenIncorrect) = 0;
    // Ends the connection (a logout); the next connect starts again.
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;
    virtual std::string currentUserId() const = 0;  // empty while not connected

    // False (and nothing sent) while not connected or for an empty text.
    virtual bool sendMessage(ConversationType type, const std::string& targetId, const std::string& text) = 0;
    virtual std::vector<ChatMessage> messages(ConversationType type, const std::string& targetId) const = 0;
};

}  // namespace kit
