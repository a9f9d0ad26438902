/*
 * Computes MD5, SHA-1 and SHA-256 digests and HMAC-SHA-256 through OpenSSL and writes them as hex.
 * Each digest goes through digestOf, which runs one EVP context over the whole input. The Bytes
 * overloads view their buffer as characters and call the string_view forms. The hex forms pass
 * their result to hex.
 */
#include "kit/foundation/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>

namespace kit {
namespace {

// The unique_ptr frees the context on every path. Any failing step gives empty Bytes, which hex
// turns into an empty string.
Bytes digestOf(const EVP_MD* method, std::string_view bytes) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), method, nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), out, &length) != 1) {
        return {};
    }
    return Bytes(out, out + length);
}

std::string_view viewOf(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

// The high nibble comes first: byte 0xa5 gives "a5". A 16-byte MD5 gives 32 characters.
std::string Digest::hex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

std::string Digest::md5Hex(std::string_view bytes) { return hex(digestOf(EVP_md5(), bytes)); }
std::string Digest::md5Hex(const Bytes& bytes) { return md5Hex(viewOf(bytes)); }
std::string Digest::sha1Hex(std::string_view bytes) { return hex(sha1(bytes)); }
std::string Digest::sha1Hex(const Bytes& bytes) { return sha1Hex(viewOf(bytes)); }
Bytes Digest::sha1(std::string_view bytes) { return digestOf(EVP_sha1(), bytes); }
Bytes Digest::sha1(const Bytes& bytes) { return sha1(viewOf(bytes)); }
Bytes Digest::sha256(std::string_view bytes) { return digestOf(EVP_sha256(), bytes); }

std::string Digest::hmacSha256Hex(std::string_view key, std::string_view message) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failing HMAC call gives an empty string rather than a hex digest.
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), out, &length)) {
        return {};
    }
    return hex(Bytes(out, out + length));
}

}  // namespace kit
