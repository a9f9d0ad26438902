#include "shopserver/UploadGate.h"

#include <httplib.h>

#include <exception>

#include "kit/foundation/Log.h"
#include "shopserver/ShopServer.h"

namespace shop {

Uploader UploadGate::uploaderOf(const httplib::Request& head) const {
    std::string token = head.get_param_value("token");
    try {
        if (!token.empty() && _server.tokens().userFor(token)) return Uploader::Member;
    } catch (const std::exception& error) {
        kit::Log::print("shopserver: an upload's token could not be checked: ", error.what());
        return Uploader::Unverified;
    }
    return head.get_param_value("c") == kSignInAction ? Uploader::SigningIn : Uploader::Stranger;
}

}  // namespace shop
