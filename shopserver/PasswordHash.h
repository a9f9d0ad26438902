#pragma once
// Salted password hashes (PBKDF2 with HMAC-SHA-256 through OpenSSL). The stored form names its
// method, count and salt: "pbkdf2_sha256$<iterations>$<salt hex>$<hash hex>".

#include <string>
#include <string_view>

namespace shop {

class PasswordHash {
public:
    static std::string make(std::string_view password);
    static bool verify(std::string_view password, std::string_view stored);  // constant-time compare
};

}  // namespace shop
