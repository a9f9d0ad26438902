#include "core/ZTNetRequest.h"

#include <algorithm>
#include <set>

#include "core/Notifications.h"
#include "core/Utility.h"
#include "kit/foundation/BackgroundRelease.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/net/QueryString.h"
#include "kit/net/Reachability.h"
#include "kit/ui/Device.h"
#include "kit/ui/Make.h"
#include "kit/ui/Window.h"
#include "kit/ui/ProgressHUD.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {

const char* const kTokenAction = "token.index";
const char* const kUserTokenKey = "UserToken";
const char* const kOfflineText = "请连接网络";
const char* const kUploadText = "请稍等...";
constexpr std::size_t kLoggedReplyBytes = 4096;
// From this size, what a refused reply cost is worth handing back to the system.
constexpr std::size_t kLargeReplyBytes = 256 * 1024;
std::unique_ptr<ZTNetRequest> gShared;

// The actions the application sends that change data on the server: a reply of one is never
// replayed from the cache as if it had succeeded again. Changes the screens send as an `action`
// parameter of a load action are recognised by that parameter.
bool isChangeAction(const std::string& action) {
    static const std::set<std::string> actions = {
        "favorite.favAddOrRemove", "cart.add", "order.ordersub", "order.gotopay", "address.add", "address.edit",
        "member.uploadAvatar", "member.edit", "coupon.couponShareSuccess",
        "user.login", "user.logout", "user.thirdLogin", "user.register", "user.forget", "user.modifypasswd",
        "user.bind", "send.register", "send.forget", "send.modifypasswd", "send.bind"};
    return actions.count(action) > 0;
}

// A request that went out and lost its answer is told apart from one that got none at all.
RequestFailureKind failureOf(const kit::HttpResponse& response) {
    return response.failure == kit::HttpFailure::AnswerLost ? RequestFailureKind::AnswerLost
                                                            : RequestFailureKind::Transport;
}

std::string memberId() {
    auto& defaults = kit::UserDefaults::standard();
    if (defaults.stringForKey("LoginFlag") != "YES") return "";
    return defaults.objectForKey("User_Info")["member_id"].stringValue();
}

}  // namespace

ZTNetRequest& ZTNetRequest::request() {
    if (!gShared) gShared.reset(new ZTNetRequest());
    return *gShared;
}

void ZTNetRequest::resetShared() { gShared.reset(); }

ZTNetRequest::ZTNetRequest() {
    _networkStatus = Utility::networkDetection();
    startReachability();
}

// A token request waiting to be asked again is not asked by a layer that is gone.
ZTNetRequest::~ZTNetRequest() { _tokenRetry.invalidate(); }

// The monitor (probing the address networkDetection chose) decides the network state from now on.
void ZTNetRequest::startReachability() {
    auto& reachability = kit::Reachability::shared();
    reachability.startMonitoring();
    reachability.setChangeHandler([](kit::Reachability::Status status) {
        if (!gShared) return;
        switch (status) {
        case kit::Reachability::Status::NotDetermined:
            gShared->_networkStatus = false;
            kit::Log::write("未知");
            break;
        case kit::Reachability::Status::NotReachable:
            gShared->_networkStatus = false;
            kit::Log::write("无网络连接");
            break;
        case kit::Reachability::Status::ReachableViaWWAN:
            gShared->_networkStatus = true;
            kit::Log::write("手机自带网络");
            break;
        case kit::Reachability::Status::ReachableViaWiFi:
            gShared->_networkStatus = true;
            kit::Log::write("WIFI");
            break;
        }
        kit::NotificationCenter::defaultCenter().post(kNetworkStatusNotification,
                                                      static_cast<long long>(gShared->_networkStatus ? 1 : 0));
    });
}

std::string ZTNetRequest::endpoint() { return kit::Config::shared().get("shop.endpoint", ""); }

std::string ZTNetRequest::endpointHost() {
    std::string address = endpoint();
    std::size_t scheme = address.find("://");
    if (scheme == std::string::npos) return address;
    std::size_t path = address.find_first_of("/?#", scheme + 3);
    return (path == std::string::npos ? address : address.substr(0, path)) + "/";
}

std::string ZTNetRequest::uploadAddress(const kit::Value& fields) {
    kit::Value head = kit::Value::dictionary();
    for (const char* key : {"c", "client", "token", "type", "uid", "access_token"}) {
        if (fields.has(key)) head.set(key, fields[key]);
    }
    return kit::QueryString::appendTo(endpoint(), head);
}

std::string ZTNetRequest::combinationParams(const kit::Value& parameters) {
    std::string out;
    for (const auto& [key, value] : parameters.entries()) out += "/" + key + ":" + value.stringValue();
    return out;
}

std::string ZTNetRequest::loggedReply(const kit::Value& reply) {
    return kit::Log::excerpt(reply.description(kLoggedReplyBytes), kLoggedReplyBytes);
}

std::string ZTNetRequest::dictionaryToJson(const kit::Value& dictionary) {
    return kit::Json::encode(dictionary, true);
}

std::string ZTNetRequest::cacheKey(const kit::Value& parameters) {
    std::string member = memberId();
    return endpoint() + (member.empty() ? "" : "/member_id:" + member) + combinationParams(parameters);
}

bool ZTNetRequest::changesData(const kit::Value& parameters) {
    return parameters.has("action") || isChangeAction(parameters["c"].stringValue());
}

std::string ZTNetRequest::userToken() { return kit::UserDefaults::standard().stringForKey(kUserTokenKey); }

void ZTNetRequest::setUserToken(const std::string& token) { kit::UserDefaults::standard().setObject(kUserTokenKey, token); }

kit::Value ZTNetRequest::withClientAndToken(const kit::Value& parameters) const {
    kit::Value sent = parameters.isDictionary() ? parameters.copy() : kit::Value::dictionary();
    if (sent["c"].stringValue() != kTokenAction) {
        sent.set("client", "1");
        sent.set("token", userToken());
    }
    return sent;
}

void ZTNetRequest::requestAction(const std::string&, const kit::Value& parameters, const std::string& placeholder,
                                 bool cacheEnabled, Completion success, Failure failure) {
    if (changesData(parameters)) cacheEnabled = false;
    if (!_networkStatus) {
        kit::Reachability::shared().probeSoon();  // so a network that is back is used again soon
        if (cacheEnabled) {
            answerFromCache(parameters, success, failure);
        } else {
            showHUD(kOfflineText);
            hideHUD(1.0);
            failure(RequestFailureKind::Offline);
        }
        return;
    }
    bool showHud = !placeholder.empty();
    if (showHud) showHUD(placeholder);
    // The reply belongs to whoever sent the request, even when another user is logged in by the
    // time it arrives.
    std::string key = cacheEnabled ? cacheKey(parameters) : std::string();
    kit::HttpRequest request = kit::HttpRequest::get(endpoint(), withClientAndToken(parameters));
    request.changesData = changesData(parameters);  // sent once, never again by the transport
    kit::HttpClient::shared().send(
        std::move(request), [this, key, showHud, success, failure](kit::HttpResponse& response) {
            if (showHud) hideHUD();
            if (!response.ok()) {
                kit::Log::write("Error: " + response.error);
                if (!response.received()) kit::Reachability::shared().probeSoon();  // has the network gone?
                failure(failureOf(response));
                return;
            }
            handleReply(key, "GET ", response, success, failure);
        });
}

void ZTNetRequest::answerFromCache(const kit::Value& parameters, const Completion& success, const Failure& failure) {
    kit::Value stored = _cache.getDataForURL(cacheKey(parameters));
    if (stored.isNil()) {
        failure(RequestFailureKind::Offline);
        return;
    }
    kit::Log::write("收到缓存信息 = " + loggedReply(stored));
    if (success) success(stored);
}

void ZTNetRequest::handleReply(const std::string& cacheKey, const std::string& method, kit::HttpResponse& response,
                               const Completion& success, const Failure& failure) {
    std::string url = response.url;
    kit::Log::write("接口路径==" + url);
    // A successful reply is stored as it came, beside its decoding: a long one would hold the
    // screen while it is written.
    std::function<void(const kit::Value&)> store;
    if (!cacheKey.empty()) {
        store = [cache = _cache, key = cacheKey](const kit::Value& reply) mutable {
            if (ErrorCode::statusOf(reply) == 200) cache.setData(reply, key);
        };
    }
    decodeReply(std::move(response.body), [this, method, url, success, failure](const kit::Value& reply) {
        kit::Log::write(method + url);
        answerReply(reply, success, failure);
    }, std::move(store));
}

void ZTNetRequest::decodeReply(kit::Bytes body, std::function<void(const kit::Value&)> then,
                               std::function<void(const kit::Value&)> store) {
    auto bytes = std::make_shared<kit::Bytes>(std::move(body));
    auto result = std::make_shared<kit::Value>();
    kit::RunLoop::main().background(
        [bytes, result, store = std::move(store)] {
            std::size_t size = bytes->size();
            kit::JsonResult decoded =
                kit::Json::decode(std::string_view(reinterpret_cast<const char*>(bytes->data()), size));
            kit::Bytes().swap(*bytes);  // the body is let go here, not on the main loop
            // Only the part of the description that is logged is built, and the note names the
            // reply's size.
            std::string logged = decoded.ok() ? decoded.value.description(kLoggedReplyBytes) : decoded.error;
            kit::Log::write("收到网络信息 = " + kit::Log::excerpt(logged, kLoggedReplyBytes, size));
            if (!decoded.ok()) {
                if (size >= kLargeReplyBytes) kit::BackgroundRelease::returnFreedMemory();  // what it cost
                return;
            }
            *result = std::move(decoded.value);
            if (store) store(*result);  // before any screen shares the reply
        },
        [result, then = std::move(then)] { then(*result); });
}

void ZTNetRequest::answerReply(const kit::Value& reply, const Completion& success, const Failure& failure) {
    if (!ErrorCode::isShopAnswer(reply)) {
        // A portal's page or JSON: nothing of it is the shop's to show.
        kit::Log::write("not the shop's answer");
        failure(RequestFailureKind::Unreadable);
        return;
    }
    if (ErrorCode::statusOf(reply) != 200) {
        _errorCode.errorCodeAnalytical(reply);
        failure(RequestFailureKind::Refused);
        return;
    }
    if (success) success(reply);
}

void ZTNetRequest::uploadImage(const std::string&, const kit::Value& parameters, const kit::Bytes& imageData,
                               Completion success, Failure failure) {
    showHUD(kUploadText);
    // Labelled as what the profile sends, a JPEG; the server checks the bytes themselves.
    std::vector<kit::FilePart> files{{"avatar", "photo.jpg", "image/jpeg", imageData}};
    kit::Value fields = withClientAndToken(parameters);
    kit::HttpClient::shared().postMultipart(
        uploadAddress(fields), fields, std::move(files),
        [this, success, failure](kit::HttpResponse& response) {
            hideHUD();
            if (!response.ok()) {
                kit::Log::write("Error: " + response.error);
                failure(failureOf(response));
                return;
            }
            handleReply("", "POST ", response, success, failure);
        });
}

void ZTNetRequest::showHUD(const std::string& text) {
    if (!_hud) {
        auto window = Utility::mainWindow();
        if (!window) return;
        _hud = kit::make<kit::ProgressHUD>(window->bounds());
        window->overlayView()->addSubview(_hud);
    }
    _hud->setLabelText(text);
    _hud->show(true);
}

void ZTNetRequest::hideHUD(double afterSeconds) {
    if (!_hud) return;
    if (afterSeconds > 0) {
        _hud->hide(true, afterSeconds);
    } else {
        _hud->hide(true);
    }
}

void ZTNetRequest::getToken(Completion completion, Failure failure) {
    _tokenCompletion = std::move(completion);
    _tokenFailure = std::move(failure);
    if (_tokenOnItsWay) return;
    _tokenRetry.invalidate();
    sendTokenRequest();
}

void ZTNetRequest::sendTokenRequest() {
    auto& device = kit::Device::current();
    kit::Rect bounds = kit::Screen::main().bounds();
    kit::Value parameters = kit::Value::dictionary({
        {"c", kTokenAction},
        {"w", static_cast<long long>(bounds.width() * 2)},
        {"h", static_cast<long long>(bounds.height() * 2)},
        {"v", kit::Config::shared().get("app.version", "1.0")},
        {"model", device.model()},
        {"client", "1"},
        {"deviceid", device.advertisingIdentifier()},
        {"channel", "AppStore"},
    });
    std::string member = memberId();
    if (!member.empty()) parameters.set("uid", member);
    _tokenOnItsWay = true;
    requestAction("", parameters, "", true, [this](kit::Value reply) {
        _tokenOnItsWay = false;
        _tokenRetryPause = tokenRetryFirstPause;
        setUserToken(reply["token"].stringValue());
        kit::UserDefaults::standard().synchronize();
        if (auto completion = _tokenCompletion) completion(reply);
    }, [this](RequestFailureKind kind) { tokenRequestFailed(kind); });
}

// A refusal in a reply was shown to the shopper and would only be shown again; a reply that did
// not come (the server down or refusing over HTTP, a stalled transfer, no network) or that was not
// the shop's (a captive portal's page or its own JSON) is asked for again after a pause, so the
// home fills once the server answers.
void ZTNetRequest::tokenRequestFailed(RequestFailureKind kind) {
    _tokenOnItsWay = false;
    if (kind != RequestFailureKind::Refused) {
        _tokenRetry = kit::RunLoop::main().after(_tokenRetryPause, [] {
            if (gShared && !gShared->_tokenOnItsWay) gShared->sendTokenRequest();
        });
        _tokenRetryPause = std::min(_tokenRetryPause * 2, tokenRetryLongestPause);
    }
    if (auto failure = _tokenFailure) failure(kind);
}

}  // namespace kelvora
