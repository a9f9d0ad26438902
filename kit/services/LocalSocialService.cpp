/*
 * Keeps at most one open share or login (State::pending). share and login open it and ask shows
 * the confirm prompt; answer turns the choice into a return URL handed to Application, and
 * complete finishes the request, either from handleOpenURL or from answer itself. Configuration
 * keeps only the id or key that forms each platform's return scheme, and accounts are stored under
 * the platform both WeChat variants share. State sits behind a shared_ptr, so prompt callbacks
 * hold a weak pointer and do nothing once the service is gone.
 */
#include "kit/services/LocalSocialService.h"

#include <cctype>

#include "kit/foundation/Config.h"
#include "kit/foundation/Digest.h"
#include "kit/foundation/SignedToken.h"
#include "kit/foundation/RunLoop.h"
#include "kit/services/ReturnUrl.h"
#include "kit/services/ServiceLog.h"
#include "kit/services/ServicePrompt.h"
#include "kit/ui/Application.h"

namespace kit {
namespace {

void record(std::string name, Value arguments) {
    ServiceLog::shared().record("social", std::move(name), std::move(arguments));
}

// Logins name WeChat plainly, while shares tell session and timeline apart; the prompt titles in
// share and login are built from these names.
std::string displayName(SocialPlatform platform, bool isLogin) {
    switch (platform) {
    case SocialPlatform::Sina: return "新浪微博";
    case SocialPlatform::QQ: return "QQ";
    case SocialPlatform::WechatSession: return isLogin ? "微信" : "微信好友";
    case SocialPlatform::WechatTimeline: return isLogin ? "微信" : "微信朋友圈";
    }
    return {};
}

// Given to Application together with the return URL, as the application the URL came from.
const char* sourceApplication(SocialPlatform platform) {
    switch (platform) {
    case SocialPlatform::Sina: return "com.sina.weibo";
    case SocialPlatform::QQ: return "com.tencent.mqq";
    default: return "com.tencent.xin";
    }
}

// Both WeChat platforms log in to one WeChat account.
SocialPlatform accountPlatform(SocialPlatform platform) {
    return platform == SocialPlatform::WechatTimeline ? SocialPlatform::WechatSession : platform;
}

// Posting keeps the answer asynchronous even when no prompt is shown; a null completion is
// skipped.
void answerLater(SocialService::Completion completion, SocialPlatform platform, int code) {
    RunLoop::main().post([completion = std::move(completion), platform, code] {
        if (completion) completion(SocialResponse{code, platform, std::nullopt});
    });
}

}  // namespace

LocalSocialService::LocalSocialService() : _state(std::make_shared<State>()) {}

// Only recorded: the key plays no part in schemes or answers.
void LocalSocialService::setAppKey(const std::string& appKey) {
    record("setAppKey", Value::dictionary({{"appKey", appKey}}));
}

void LocalSocialService::setCompletionToastHidden(bool hidden, int position) {
    record("setCompletionToastHidden", Value::dictionary({{"hidden", hidden}, {"position", position}}));
}

// Only the app id is kept, since it forms the QQ return scheme; the key and url are only recorded.
void LocalSocialService::configureQQ(const std::string& appId, const std::string& appKey, const std::string& url) {
    record("configureQQ", Value::dictionary({{"appId", appId}, {"appKey", appKey}, {"url", url}}));
    _state->qqAppId = appId;
}

void LocalSocialService::configureWechat(const std::string& appId, const std::string& appSecret,
                                         const std::string& url) {
    record("configureWechat", Value::dictionary({{"appId", appId}, {"appSecret", appSecret}, {"url", url}}));
    _state->wechatAppId = appId;
}

void LocalSocialService::configureSina(const std::string& appKey, const std::string& appSecret,
                                       const std::string& redirectUrl) {
    record("configureSina",
           Value::dictionary({{"appKey", appKey}, {"appSecret", appSecret}, {"redirectUrl", redirectUrl}}));
    _state->sinaAppKey = appKey;
}

void LocalSocialService::setWechatSessionUrl(const std::string& url) {
    record("setWechatSessionUrl", Value::dictionary({{"url", url}}));
    _state->sessionUrl = url;
}

void LocalSocialService::setWechatTimelineUrl(const std::string& url) {
    record("setWechatTimelineUrl", Value::dictionary({{"url", url}}));
    _state->timelineUrl = url;
}

void LocalSocialService::share(SocialPlatform platform, const SocialShareContent& content,
                               std::shared_ptr<ViewController> presenter, Completion completion) {
    record("share", Value::dictionary({{"platform", socialPlatformName(platform)},
                                       {"title", content.title},
                                       {"text", content.text},
                                       {"image", content.image},
                                       {"location", content.location},
                                       {"resourceUrl", content.resourceUrl},
                                       {"presented", presenter != nullptr}}));
    // open takes the completion either way, into the pending request or into answerLater, so the
    // prompt is shown only when a request was opened.
    if (!open(platform, false, completion)) return;
    // Example: title "A" and text "B" give "A\nB"; an empty title leaves only the text.
    std::string message = content.title.empty() ? content.text : content.title + "\n" + content.text;
    ask("分享到" + displayName(platform, false), message, ShareTitle);
}

void LocalSocialService::login(SocialPlatform platform, std::shared_ptr<ViewController> presenter,
                               Completion completion) {
    record("login",
           Value::dictionary({{"platform", socialPlatformName(platform)}, {"presented", presenter != nullptr}}));
    if (!open(platform, true, completion)) return;
    std::string name = displayName(platform, true);
    ask(name + "授权登录", "允许使用你的" + name + "帐号登录", LoginTitle);
}

// Opens a request when the platform can take one; otherwise answers the completion at once.
bool LocalSocialService::open(SocialPlatform platform, bool isLogin, Completion& completion) {
    // An unconfigured platform has an empty scheme; even then the completion runs later from the
    // main run loop, never inside share or login.
    if (schemeOf(platform).empty()) {
        answerLater(std::move(completion), platform, SocialNotConfigured);
        return false;
    }
    // Only one request may be open; a second one fails without disturbing the first.
    if (_state->pending) {
        answerLater(std::move(completion), platform, SocialFailed);
        return false;
    }
    // Ids count up from 1, so an answer for an earlier request can be told apart from the current
    // one.
    _state->pending =
        std::make_unique<Request>(Request{_state->nextRequestId++, isLogin, platform, std::move(completion)});
    return true;
}

void LocalSocialService::ask(const std::string& title, const std::string& message, const std::string& confirmTitle) {
    // The prompt callback captures a weak pointer and the request id, not this, so a choice made
    // after the service is destroyed or the request is closed is dropped.
    std::weak_ptr<State> weakState = _state;
    int requestId = _state->pending->id;
    ServicePrompt::ask(title, message, CancelTitle, confirmTitle, [weakState, requestId](bool confirmed) {
        if (auto state = weakState.lock()) answer(state, requestId, confirmed ? SocialSuccess : SocialCancelled);
    });
}

// The platform's application returns to ours by URL; should nobody hand it back, the request
// is completed here all the same.
void LocalSocialService::answer(const std::shared_ptr<State>& state, int requestId, int code) {
    // Stale answers are ignored: the request was already completed through handleOpenURL, or
    // another has been opened since.
    if (!state->pending || state->pending->id != requestId) return;
    SocialPlatform platform = state->pending->platform;
    Value query = Value::dictionary({{"platform", socialPlatformName(platform)}, {"code", code}, {"state", requestId}});
    std::string url = ReturnUrl::make(schemeFor(*state, platform), state->pending->isLogin ? "oauth" : "share", query);
    // Application's delegate may call handleOpenURL during this call, and that completes the
    // request synchronously.
    Application::shared().handleOpenURL(url, sourceApplication(platform));
    // Checked again because handleOpenURL may have completed the request above; this keeps the
    // completion to a single run.
    if (state->pending && state->pending->id == requestId) complete(*state, code);
}

bool LocalSocialService::handleOpenURL(const std::string& url, WechatApiDelegate* wechatDelegate) {
    record("handleOpenURL", Value::dictionary({{"url", url}, {"wechatDelegate", wechatDelegate != nullptr}}));
    std::optional<ReturnUrl> parsed = ReturnUrl::parse(url);
    // Any other URL is declined with false.
    if (!parsed || (parsed->host() != "share" && parsed->host() != "oauth")) return false;
    std::optional<SocialPlatform> platform = socialPlatformNamed(parsed->query()["platform"].stringValue());
    // The scheme must be the configured one for the platform named in the query, so a URL naming
    // QQ under the WeChat scheme is declined.
    if (!platform || parsed->scheme() != schemeOf(*platform)) return false;
    const Request* pending = _state->pending.get();
    // A recognised URL that doesn't fit the open request (another platform, share versus login, or
    // another state id) is still claimed with true but completes nothing.
    bool answersPending = pending && pending->platform == *platform &&
                          pending->isLogin == (parsed->host() == "oauth") &&
                          parsed->query()["state"].stringValue() == std::to_string(pending->id);
    // The result code is read from the URL, not taken from the prompt.
    if (answersPending) complete(*_state, parsed->query()["code"].intValue());
    return true;
}

void LocalSocialService::complete(State& state, int code) {
    // pending is cleared before the completion runs, so the completion may open a new share or
    // login.
    std::unique_ptr<Request> request = std::move(state.pending);
    SocialResponse response{code, request->platform, std::nullopt};
    // Only a successful login records an account; shares and failed logins answer with no account.
    if (request->isLogin && code == SocialSuccess) {
        SocialAccount account = userFor(state, request->platform);
        // The token is made for the shared WeChat platform, so session and timeline logins give
        // the same token for the same uid.
        account.accessToken = accessTokenFor(accountPlatform(request->platform), account.usid);
        state.accounts[accountPlatform(request->platform)] = account;
        response.account = account;
    }
    if (request->completion) request->completion(response);
}

// Either WeChat platform finds the account of the last successful WeChat login.
std::optional<SocialAccount> LocalSocialService::account(SocialPlatform platform) const {
    auto found = _state->accounts.find(accountPlatform(platform));
    if (found == _state->accounts.end()) return std::nullopt;
    return found->second;
}

void LocalSocialService::setPlatformUser(SocialPlatform platform, SocialAccount account) {
    // A preset user replaces the generated one at that platform's next login, and an access token
    // is still added per login.
    _state->platformUsers[accountPlatform(platform)] = std::move(account);
}

// Signed with the shared secret of the settings, so the shop server can tell a real login from a
// made-up uid. The subject is "<platform name>:<uid>".
std::string LocalSocialService::accessTokenFor(SocialPlatform platform, const std::string& usid) {
    std::string secret = Config::shared().get("social.token.secret");
    return SignedToken::make(secret, socialPlatformName(platform) + ":" + usid);
}

SocialAccount LocalSocialService::userFor(const State& state, SocialPlatform platform) {
    auto preset = state.platformUsers.find(accountPlatform(platform));
    if (preset != state.platformUsers.end()) return preset->second;
    std::string name = socialPlatformName(accountPlatform(platform));
    SocialAccount account;
    account.userName = displayName(platform, true) + "用户";
    // Without a preset user, the uid is the platform name plus the first 10 hex digits of the
    // SHA-1 of the scheme. It stays the same while the configuration is unchanged, and both WeChat
    // platforms share it because they share one scheme.
    account.usid = name + Digest::sha1Hex(schemeFor(state, platform)).substr(0, 10);
    return account;
}

std::string LocalSocialService::schemeOf(SocialPlatform platform) const { return schemeFor(*_state, platform); }

std::string LocalSocialService::schemeFor(const State& state, SocialPlatform platform) {
    std::string scheme;
    switch (platform) {
    // An empty id stays empty instead of becoming a bare prefix, so an empty scheme keeps meaning
    // "not configured".
    case SocialPlatform::Sina: scheme = state.sinaAppKey.empty() ? "" : "wb" + state.sinaAppKey; break;
    case SocialPlatform::QQ: scheme = state.qqAppId.empty() ? "" : "tencent" + state.qqAppId; break;
    default: scheme = state.wechatAppId; break;  // WeChat returns under the application id itself
    }
    // Example: QQ id "ABC" gives "tencentabc"; handleOpenURL compares against this same lowercased
    // form.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

}  // namespace kit
