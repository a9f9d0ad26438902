#pragma once
// Message digests through OpenSSL's EVP interface. Hex forms are lower case.

#include <string>
#include <string_view>

#include "kit/foundation/Value.h"

namespace kit {

class Digest {
public:
    static std::string md5Hex(std::string_view bytes);
    static std::string md5Hex(const Bytes& bytes);
    static std::string sha1Hex(std::string_view bytes);
    static std::string sha1Hex(const Bytes& bytes);
    static Bytes sha1(std::string_view bytes);
    static Bytes sha1(const Bytes& bytes);
    static Bytes sha256(std::string_view bytes);
    // HMAC with SHA-256 of the message under the key.
    static std::string hmacSha256Hex(std::string_view key, std::string_view message);

    static std::string hex(const Bytes& bytes);  // lower case, two digits a byte
};

}  // namespace kit
