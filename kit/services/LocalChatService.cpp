/*
 * Simulates a chat server in memory. init stores the key, connect answers on a later run-loop turn
 * with a user id derived from the token, and messages are kept per sender, conversation type and
 * target. All of this lives in a shared State that the posted connect answer checks through a weak
 * pointer, so a destroyed service answers nothing.
 */
#include "kit/services/LocalChatService.h"

#include "kit/foundation/Digest.h"
#include "kit/foundation/RunLoop.h"
#include "kit/services/ServiceLog.h"

namespace kit {
namespace {

void record(std::string name, Value arguments) {
    ServiceLog::shared().record("chat", std::move(name), std::move(arguments));
}

}  // namespace

LocalChatService::LocalChatService() : _state(std::make_shared<State>()) {}

void LocalChatService::init(const std::string& appKey) {
    record("init", Value::dictionary({{"appKey", appKey}}));
    _state->appKey = appKey;
}

// The answer comes on a later turn, as from a server; a service replaced in between answers nothing.
void LocalChatService::connect(const std::string& token, SuccessBlock success, ErrorBlock error,
                               TokenIncorrectBlock tokenIncorrect) {
    record("connect", Value::dictionary({{"token", token}}));
    std::weak_ptr<State> weakState = _state;
    RunLoop::main().post([this, weakState, token, success = std::move(success), error = std::move(error),
                          tokenIncorrect = std::move(tokenIncorrect)] {
        if (weakState.expired()) return;
        answerConnect(token, success, error, tokenIncorrect);
    });
}

void LocalChatService::answerConnect(const std::string& token, const SuccessBlock& success,
                                     const ErrorBlock& error, const TokenIncorrectBlock& tokenIncorrect) {
    // Without init, the error block is called with NotInitialized and any earlier user is dropped.
    if (_state->appKey.empty()) {
        _state->userId.clear();
        if (error) error(NotInitialized);
        return;
    }
    // An empty or rejected token ends any earlier connection and calls only the token block.
    if (token.empty() || token == RejectedToken) {
        _state->userId.clear();
        if (tokenIncorrect) tokenIncorrect();
        return;
    }
    _state->userId = userIdForToken(token);
    if (success) success(_state->userId);
}

void LocalChatService::disconnect() {
    record("disconnect", Value::dictionary());
    _state->userId.clear();
}

bool LocalChatService::isConnected() const { return !_state->userId.empty(); }

std::string LocalChatService::currentUserId() const { return _state->userId; }

const std::string& LocalChatService::appKey() const { return _state->appKey; }

std::string LocalChatService::userIdForToken(const std::string& token) {
    // The same token always maps to the same id: "user" followed by the first 12 hex digits of its
    // SHA-1.
    return "user" + Digest::sha1Hex(token).substr(0, 12);
}

bool LocalChatService::sendMessage(ConversationType type, const std::string& targetId, const std::string& text) {
    record("sendMessage",
           Value::dictionary({{"conversationType", static_cast<int>(type)}, {"targetId", targetId}, {"text", text}}));
    // An empty target is refused too, beyond the documented rules.
    if (!isConnected() || text.empty() || targetId.empty()) return false;
    // The key includes the sender, so each user sees only the conversations they themselves sent
    // into.
    _state->conversations[{_state->userId, static_cast<int>(type), targetId}].push_back(
        {_state->userId, targetId, text, RunLoop::main().now()});
    return true;
}

std::vector<ChatMessage> LocalChatService::messages(ConversationType type, const std::string& targetId) const {
    auto found = _state->conversations.find({_state->userId, static_cast<int>(type), targetId});
    // While disconnected the key's user id is empty, and sendMessage never stores under an empty
    // id, so the list comes back empty.
    return found == _state->conversations.end() ? std::vector<ChatMessage>{} : found->second;
}

}  // namespace kit
