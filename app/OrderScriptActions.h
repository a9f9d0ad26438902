#pragma once
// OrderScriptActions: "advance-order", the action scripts run to move the logged-in user's latest
// paid order on as a shop would: handed to the carrier, with its parcel's steps up to the arrival.
// The local shop server is told directly; the application itself has no way to do it. Without a
// local shop server, or without a paid order, the action fails. "add-photos" puts two pictures in
// the photo library, for the comment form.

#include <functional>
#include <map>
#include <string>

namespace shop {
class ShopServer;
}

namespace kelvora {

class OrderScriptActions {
public:
    using Action = std::function<bool(std::string& reason)>;
    static std::map<std::string, Action> actions(shop::ShopServer* server);
};

}  // namespace kelvora
