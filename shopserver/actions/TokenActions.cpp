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

// A token passed in and known is kept; otherwise a new one is issued.
Reply tokenIndex(Request& request) {
    std::string token = request.text("token");
    request.db().transaction([&] {  // one commit for the token and its device
        if (!request.tokens().exists(token)) token.clear();
        std::optional<long long> user = trustedUser(request, token);
        if (token.empty()) {
            token = request.tokens().issue(user);
        } else {
            request.tokens().bind(token, user);
        }
        request.tokens().noteDevice(token, request.text("deviceid"));  // a later login remembers it
    });
    return Reply::success().set("token", token).set("update", updateRecord(request));
}

}  // namespace

void registerTokenActions(Registry& registry) { registry.addAction("token.index", tokenIndex); }

}  // namespace shop
