#pragma once
// SignedToken: a bearer token that names what it was made for and proves it was made by someone
// holding the secret: "<random nonce>.<HMAC-SHA-256 of subject and nonce>". The social login
// stand-in issues them and the shop server checks them with the same secret from the settings.

#include <string>
#include <string_view>

namespace kit {

class SignedToken {
public:
    // A new token for the subject; empty when the secret is empty (nothing can be signed).
    static std::string make(std::string_view secret, std::string_view subject);
    // True only for a token made by make() with this secret and subject.
    static bool verify(std::string_view secret, std::string_view subject, std::string_view token);
};

}  // namespace kit
