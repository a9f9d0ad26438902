/*
 * Decides from the request's query alone who sends an upload. A token that the store maps to a
 * user makes a Member, and a check that throws makes the sender Unverified. Otherwise the sign-in
 * action gives SigningIn or ForgedSignIn, depending on its social token, and anything else is a
 * Stranger.
 */
#include "shopserver/UploadGate.h"

#include <httplib.h>

#include <exception>
#include <optional>

#include "kit/foundation/Log.h"
#include "shopserver/SocialToken.h"

namespace shop {

Uploader UploadGate::uploaderOf(const httplib::Request& head) {
    std::string token = head.get_param_value("token");
    try {
        // An empty token skips the store, so it counts the same as an unknown one.
        std::optional<long long> user = token.empty() ? std::nullopt : _tokens.userFor(token);
        if (user) return {Uploader::Kind::Member, "user:" + std::to_string(*user)};
    } catch (const std::exception& error) {
        kit::Log::print("shopserver: an upload's token could not be checked: ", error.what());
        return {Uploader::Kind::Unverified, ""};
    }
    // An unknown token also reaches this line, so the sign-in action is still checked for it.
    if (head.get_param_value("c") == kSignInAction) return signingIn(head);
    return {Uploader::Kind::Stranger, ""};
}

Uploader UploadGate::signingIn(const httplib::Request& head) const {
    std::string type = head.get_param_value("type");
    std::string uid = head.get_param_value("uid");
    SocialToken::Check check = SocialToken::check(_socialTokenSecret, type, uid, head.get_param_value("access_token"));
    if (check != SocialToken::Check::Valid) return {Uploader::Kind::ForgedSignIn, ""};
    return {Uploader::Kind::SigningIn, "social:" + SocialToken::accountOf(type, uid)};
}

}  // namespace shop
