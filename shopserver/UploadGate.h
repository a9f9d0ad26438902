#pragma once
// Tells who sends an upload from its head alone, before any of its body is read: the token in the
// address's query (the application sends it there as well as in the form) names a logged-in
// shopper, or the query names the social login's action with a platform account and a token that
// checks out, the one upload made before a login. Anyone else is nobody the shop knows. The form's
// own fields cannot count: they come with the body.

#include <string>
#include <string_view>

#include "shopserver/TokenStore.h"

namespace httplib {
struct Request;
}

namespace shop {

// Who sends an upload, as its head tells.
struct Uploader {
    enum class Kind {
        Member,         // a token bound to a logged-in shopper
        SigningIn,      // no login, the social login of an account whose platform token checks out
        Stranger,       // anyone else
        ForgedSignIn,   // no login, a social login whose platform token does not check out
        Unverified,     // the token could not be checked now
    };
    Kind kind = Kind::Stranger;
    // Whose share the upload draws on as well as its address's: the shopper ("user:42") or the
    // social account ("social:2:qq-7"); empty for the others.
    std::string account;
};

class UploadGate {
public:
    // The action whose picture may come before a login.
    static constexpr std::string_view kSignInAction = "user.thirdLogin";

    // `tokens` on the calling thread's database; the secret the social service signs its tokens with.
    UploadGate(TokenStore tokens, std::string_view socialTokenSecret)
        : _tokens(tokens), _socialTokenSecret(socialTokenSecret) {}

    Uploader uploaderOf(const httplib::Request& head);

private:
    Uploader signingIn(const httplib::Request& head) const;

    TokenStore _tokens;
    std::string_view _socialTokenSecret;
};

}  // namespace shop
