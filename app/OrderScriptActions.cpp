/*
 * Builds the script actions that act past the application: advance-order ships the logged-in
 * user's newest paid order in the local server's database; add-photos loads two bundled images
 * into the photo library.
 */
#include "app/OrderScriptActions.h"

#include "kit/foundation/Date.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/PhotoLibrary.h"
#include "shopserver/Database.h"
#include "shopserver/ShopServer.h"
#include "shopserver/actions/Logistics.h"
#include "shopserver/actions/OrderState.h"

namespace kelvora {

namespace {

bool advanceOrder(shop::ShopServer& server, std::string& reason) {
    // The logged-in user is the member_id of the "User_Info" default.
    long long userId = kit::UserDefaults::standard().objectForKey("User_Info")["member_id"].integerValue();
    kit::Value order = server.database().queryOne(
        "SELECT id FROM orders WHERE user_id = ? AND state = ? ORDER BY id DESC LIMIT 1", {userId, shop::kOrderPaid});
    if (order.isNil()) {
        reason = "the logged-in user has no paid order";
        return false;
    }
    // Shipped at the current time; the result of ship() is the action's result.
    return shop::Logistics(server.database()).ship(order["id"].integerValue(), static_cast<long long>(kit::Date::now()));
}

// Two pictures in the photo library, for the comment form's photos.
bool addPhotos() {
    // Stops at the first missing image; pictures added before it stay in the library.
    for (const char* name : {"launchImage640x1136", "placeholder_long"}) {
        kit::Image picture = kit::Image::named(name);
        if (picture.isNull()) return false;
        kit::PhotoLibrary::shared().add(picture);
    }
    return true;
}

}  // namespace

std::map<std::string, OrderScriptActions::Action> OrderScriptActions::actions(shop::ShopServer* server) {
    // The server pointer is copied into the lambda, so the server must outlive every use of the
    // returned map.
    return {{"advance-order", [server](std::string& reason) {
                 if (!server) {
                     reason = "no local shop server to advance an order on";
                     return false;
                 }
                 return advanceOrder(*server, reason);
             }},
            {"add-photos", [](std::string& reason) {
                 if (addPhotos()) return true;
                 reason = "the sample pictures are missing";
                 return false;
             }}};
}

}  // namespace kelvora
