/*
 * Provides the script action "log-in". It finds or creates the script's user on the local shop
 * server, binds the session token to that user, and writes the same LoginFlag and User_Info
 * entries a real login leaves behind.
 */
#include "app/AccountScriptActions.h"

#include "core/ZTNetRequest.h"
#include "kit/foundation/UserDefaults.h"
#include "shopserver/Database.h"
#include "shopserver/ShopServer.h"
#include "shopserver/actions/SeedOrders.h"

namespace kelvora {

namespace {

constexpr const char* kScriptMobile = "13800000000";
constexpr const char* kScriptName = "Kelvora买家";

// Looks up the user by mobile number and creates it only when missing. Seed orders are therefore
// given once, on creation, and re-runs do not add them again.
long long scriptUser(shop::ShopServer& server) {
    kit::Value found = server.database().queryOne("SELECT id FROM users WHERE mobile = ?", {kScriptMobile});
    if (!found.isNil()) return found["id"].integerValue();
    long long created = server.createUser(kScriptMobile, "script-pass-word", kScriptName);
    shop::SeedOrders::giveTo(server, created);
    return created;
}

bool logIn(shop::ShopServer& server) {
    long long userId = scriptUser(server);
    auto& defaults = kit::UserDefaults::standard();
    // A stored token is bound to the script user. Without one, the server issues a new login token
    // and it is stored.
    std::string token = ZTNetRequest::userToken();
    if (token.empty()) {
        ZTNetRequest::setUserToken(server.loginToken(userId));
    } else {
        server.bindToken(token, userId);
    }
    defaults.setObject("LoginFlag", "YES");
    // User_Info holds only member_id and member_name, so screens reading other fields of the
    // record find none.
    defaults.setObject("User_Info", kit::Value::dictionary({{"member_id", std::to_string(userId)}, {"member_name", kScriptName}}));
    return true;
}

}  // namespace

std::map<std::string, AccountScriptActions::Action> AccountScriptActions::actions(shop::ShopServer* server) {
    // The server pointer is captured as given. When it is null, the action fails and the reason is
    // returned to the runner.
    return {{"log-in", [server](std::string& reason) {
                 if (!server) {
                     reason = "no local shop server to log in to";
                     return false;
                 }
                 return logIn(*server);
             }}};
}

}  // namespace kelvora
