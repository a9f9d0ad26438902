#pragma once
// AccountScriptActions: "log-in", the action a road runs to be logged in without walking the login
// screens (the main road walks them): a user of the local shop server is bound to the stored token
// and the login state is written as a login writes it. Without a local shop server the action fails.

#include <functional>
#include <map>
#include <string>

namespace shop {
class ShopServer;
}

namespace kelvora {

class AccountScriptActions {
public:
    using Action = std::function<bool(std::string& reason)>;
    static std::map<std::string, Action> actions(shop::ShopServer* server);
};

}  // namespace kelvora
