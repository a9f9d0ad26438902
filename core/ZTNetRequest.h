#pragma once
// ZTNetRequest: the one request layer between the screens and the shop server. A screen hands it
// the parameters of one shop action (`c` names it), an optional HUD text and a cache flag; the
// layer adds the client marker and the server token, sends a GET, decodes the JSON reply and calls
// the screen back on the main loop only for a status-200 reply. Other statuses go to ErrorCode.
// An action that changes data goes out once, on a connection of its own: when its answer is lost
// the screen is told so (AnswerLost) and reads back what the shop did.
// Without network it answers from the response cache when the caller allows it. Every change of
// the network state is posted as kNetworkStatusNotification.

#include <functional>
#include <memory>
#include <string>

#include "core/ErrorCode.h"
#include "core/ZTDataCache.h"
#include "core/ZTNetRequestFailure.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"

namespace kit {
class ProgressHUD;
struct HttpResponse;
}

namespace kelvora {

class ZTNetRequest {
public:
    using Completion = std::function<void(kit::Value reply)>;
    // Called at most once, on the main loop, when the completion will not be (an error status, a
    // transport failure, offline without a stored reply), with why: lets a screen undo what it
    // showed early. A block that takes nothing is accepted as well.
    using Failure = ZTNetRequestFailure;

    // The process-wide instance, created (with its network probe) on first use.
    static ZTNetRequest& request();
    // Drops the instance so the next request() builds a new one (between tests).
    static void resetShared();
    ~ZTNetRequest();

    ZTDataCache& cache() { return _cache; }
    bool networkStatus() const { return _networkStatus; }
    void setNetworkStatus(bool online) { _networkStatus = online; }

    void requestAction(const std::string& action, const kit::Value& parameters, const std::string& placeholder,
                       bool cacheEnabled, Completion success, Failure failure = {});
    void uploadImage(const std::string& action, const kit::Value& parameters, const kit::Bytes& imageData,
                     Completion success, Failure failure = {});
    // Obtains the server token (token.index) and stores it as UserToken before calling back;
    // `failure` runs when no token comes (a refusal, a transport failure, offline without a cache).
    // One request at a time: asked while one is on its way, the newer blocks take the answer and
    // nothing more is sent. A request that did not arrive, that the server refused over HTTP or
    // that was answered with something other than the shop's answer (a captive portal's page or
    // its own JSON) is asked again by itself after a pause that doubles from tokenRetryFirstPause up to tokenRetryLongestPause, and
    // so reaches the blocks given last; asking meanwhile (a network change, the home shown again)
    // sends at once instead. Only the shop's own refusal, shown to the shopper, is not repeated.
    void getToken(Completion completion, Failure failure = {});
    static constexpr double tokenRetryFirstPause = 2;
    static constexpr double tokenRetryLongestPause = 60;
    bool isAskingForToken() const { return _tokenOnItsWay; }
    // The server token of this installation, as stored in the user defaults under "UserToken".
    static std::string userToken();
    static void setUserToken(const std::string& token);

    void showHUD(const std::string& text);
    void hideHUD(double afterSeconds = 0);
    std::shared_ptr<kit::ProgressHUD> hud() const { return _hud; }

    // "/key:value" for every pair (the cache key's tail); "" for an empty dictionary.
    static std::string combinationParams(const kit::Value& parameters);
    static std::string dictionaryToJson(const kit::Value& dictionary);
    // A reply as a log line shows it: its start, a few kilobytes, however large the reply.
    static std::string loggedReply(const kit::Value& reply);
    void clearCache() { _cache.removeCache(); }

    // The shop endpoint (setting shop.endpoint) and the cache key of a caller's parameters: the
    // endpoint, the logged-in member (so one user's replies never reach another), the parameters.
    static std::string endpoint();
    // "scheme://host:port/" of the endpoint: what the reachability monitor probes by default.
    static std::string endpointHost();
    // Where an upload of these form fields goes: the endpoint with the action, client and token in
    // its query too, and a social login's platform, account and access token, since the shop
    // admits an upload from its head alone, before its body.
    static std::string uploadAddress(const kit::Value& fields);
    static std::string cacheKey(const kit::Value& parameters);
    // Actions that change data are never answered from the cache.
    static bool changesData(const kit::Value& parameters);

private:
    ZTNetRequest();
    void startReachability();
    kit::Value withClientAndToken(const kit::Value& parameters) const;
    // cacheKey: where a successful reply is stored, fixed when the request was sent; empty: not stored.
    // The response's body is taken, not copied.
    void handleReply(const std::string& cacheKey, const std::string& method, kit::HttpResponse& response,
                     const Completion& success, const Failure& failure);
    // Decodes a reply on a background thread, so that a large one does not stall the screen, logs
    // it cut short, hands it to `store` there (when given), then to `then` on the main loop (nil
    // for a body that is not JSON). What a large body that is not JSON cost goes back to the system.
    static void decodeReply(kit::Bytes body, std::function<void(const kit::Value&)> then,
                            std::function<void(const kit::Value&)> store = {});
    // Only the shop's own answer (an object with a status) succeeds or is a refusal; whatever
    // else arrived is unreadable, as if nothing had come.
    void answerReply(const kit::Value& reply, const Completion& success, const Failure& failure);
    void answerFromCache(const kit::Value& parameters, const Completion& success, const Failure& failure);

    void sendTokenRequest();
    void tokenRequestFailed(RequestFailureKind kind);

    ZTDataCache _cache;
    bool _networkStatus = false;
    std::shared_ptr<kit::ProgressHUD> _hud;
    ErrorCode _errorCode;
    Completion _tokenCompletion;
    Failure _tokenFailure;
    bool _tokenOnItsWay = false;
    kit::Timer _tokenRetry;
    double _tokenRetryPause = tokenRetryFirstPause;
};

}  // namespace kelvora
