// token.index: the server token a client sends with every later action, and the version record
// the client compares with its own version.

#include <limits>

#include "shopserver/NumberParam.h"
#include "shopserver/Registry.h"
#include "shopserver/ShopServer.h"

namespace shop {

namespace {

std::optional<long long> userIdOf(std::string_view text) {
    return NumberParam::parse(text, 1, std::numeric_limits<long long>::max());
}

// The client names its logged-in user in `uid`, but a uid alone proves nothing: the token is bound
// to that user only when it already was, or when the user completed a login on this device.
// Without a trusted uid the token belongs to nobody, so user-only actions ask for a login.
std::optional<long long> trustedUser(Request& request, const std::string& knownToken) {
    std::optional<long long> claimed = userIdOf(request.text("uid"));
    if (!claimed || !request.users().exists(*claimed)) return std::nullopt;
    if (!knownToken.empty() && request.tokens().userFor(knownToken) == claimed) return claimed;
    if (request.tokens().knowsDevice(*claimed, request.text("deviceid"))) return claimed;
    return std::nullopt;
}

kit::Value updateRecord(const Request& request) {
    kit::Value version = request.catalogue().get("version");
    kit::Value record = kit::Value::dictionary();
    for (const char* key : {"update_version", "update_need", "update_title", "update_intro"}) {
        record.set(key, version[key].stringValue());
    }
    return record;
}

// A known token is bound to the trusted user and notes its device; a relaunch that changes
// neither writes nothing. The trust is read again in the transaction that binds the token: a
// password reset that ended the user's sessions since then is not outrun.
void keepToken(Request& request, const std::string& token, const std::string& device) {
    std::optional<long long> user = trustedUser(request, token);
    if (request.tokens().holds(token, user, device)) return;
    request.db().transaction([&] {  // one commit for the token and its device
        user = trustedUser(request, token);
        request.tokens().bind(token, user);
        request.tokens().noteDevice(token, device);
    });
}

// A new token, bound to the trusted user as above.
std::string issueToken(Request& request, const std::string& device) {
    std::optional<long long> user = trustedUser(request, "");
    // Every first launch of an installation comes here: one statement, the shortest write.
    if (!user) return request.tokens().issue(std::nullopt, device);
    std::string token;
    request.db().transaction([&] {
        user = trustedUser(request, "");
        token = request.tokens().issue(user, device);
    });
    return token;
}

// A token passed in and known is kept; otherwise a new one is issued. Either way the token
// notes its device, which a later login remembers.
Reply tokenIndex(Request& request) {
    std::string token = request.text("token");
    std::string device = request.text("deviceid");
    if (request.tokens().exists(token)) {
        keepToken(request, token, device);
    } else {
        token = issueToken(request, device);
    }
    return Reply::success().set("token", token).set("update", updateRecord(request));
}

}  // namespace

void registerTokenActions(Registry& registry) { registry.addAction("token.index", tokenIndex); }

}  // namespace shop
