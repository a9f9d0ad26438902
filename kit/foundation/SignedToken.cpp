/*
 * Signs and checks bearer tokens. make() draws a fresh UUID as the nonce and appends the hex
 * HMAC-SHA-256 of the subject and nonce. verify() signs the token's nonce again with the given
 * secret and subject, then compares the result with the token's signature.
 */
#include "kit/foundation/SignedToken.h"

#include <openssl/crypto.h>

#include "kit/foundation/Digest.h"
#include "kit/foundation/Uuid.h"

namespace kit {
namespace {

std::string signatureOf(std::string_view secret, std::string_view subject, std::string_view nonce) {
    std::string message(subject);
    message += '\n';
    message += nonce;
    return Digest::hmacSha256Hex(secret, message);
}

}  // namespace

std::string SignedToken::make(std::string_view secret, std::string_view subject) {
    if (secret.empty()) return {};
    std::string nonce = Uuid::random();
    return nonce + "." + signatureOf(secret, subject, nonce);
}

bool SignedToken::verify(std::string_view secret, std::string_view subject, std::string_view token) {
    std::size_t dot = token.rfind('.');
    // rfind finds the last dot, which comes before the hex signature since that holds no dot; a
    // dot at 0 means an empty nonce, which is refused.
    if (secret.empty() || dot == std::string_view::npos || dot == 0) return false;
    std::string expected = signatureOf(secret, subject, token.substr(0, dot));
    std::string_view given = token.substr(dot + 1);
    // The size test comes first because CRYPTO_memcmp reads given.size() bytes of both; its time
    // does not depend on where the bytes differ.
    return given.size() == expected.size() && CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

}  // namespace kit
