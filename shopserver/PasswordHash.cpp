/*
 * Hashes passwords with PBKDF2-HMAC-SHA256 and stores the result as method$iterations$salt$hash,
 * with salt and hash in hex. make() draws a 16-byte random salt and uses 100000 iterations.
 * verify() parses all four fields and derives again with the stored count and salt, so a hash made
 * with another count still checks.
 */
#include "shopserver/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "kit/foundation/Digest.h"

namespace shop {

namespace {

constexpr int kIterations = 100000;
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kHashSize = 32;
constexpr std::string_view kMethod = "pbkdf2_sha256";

kit::Bytes derive(std::string_view password, const kit::Bytes& salt, int iterations) {
    kit::Bytes hash(kHashSize);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(hash.size()), hash.data()) != 1) {
        throw std::runtime_error("password hashing failed");
    }
    return hash;
}

// Accepts only lowercase hex digits of even length.
bool fromHex(std::string_view hex, kit::Bytes& out) {
    if (hex.size() % 2 != 0) return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

// "a$b$" splits into "a", "b" and an empty last field; text without "$" gives one field.
std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('$', start);
        fields.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

}  // namespace

std::string PasswordHash::make(std::string_view password) {
    kit::Bytes salt(kSaltSize);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
        throw std::runtime_error("no random bytes for a password salt");
    }
    return std::string(kMethod) + "$" + std::to_string(kIterations) + "$" + kit::Digest::hex(salt) +
           "$" + kit::Digest::hex(derive(password, salt, kIterations));
}

bool PasswordHash::verify(std::string_view password, std::string_view stored) {
    std::vector<std::string_view> fields = splitFields(stored);
    // Any other layout or method name fails verification instead of throwing.
    if (fields.size() != 4 || fields[0] != kMethod) return false;
    int iterations = 0;
    // The cap is checked before each digit is added, so the count stays below about 100 million
    // and never overflows an int; an empty field gives 0 and is refused.
    for (char c : fields[1]) {
        if (c < '0' || c > '9' || iterations > 10000000) return false;
        iterations = iterations * 10 + (c - '0');
    }
    kit::Bytes salt, expected;
    if (iterations <= 0 || !fromHex(fields[2], salt) || !fromHex(fields[3], expected) ||
        expected.size() != kHashSize) {
        return false;
    }
    kit::Bytes actual = derive(password, salt, iterations);
    // CRYPTO_memcmp compares in a time that does not depend on where the bytes differ.
    return CRYPTO_memcmp(actual.data(), expected.data(), kHashSize) == 0;
}

}  // namespace shop
