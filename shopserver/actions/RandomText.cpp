/*
 * Builds random decimal or hex text from OpenSSL's RAND_bytes, throwing std::runtime_error when
 * the source fails, so no text is ever made from unfilled bytes.
 */
#include "shopserver/actions/RandomText.h"

#include <openssl/rand.h>

#include <stdexcept>

#include "kit/foundation/Digest.h"

namespace shop {

namespace {

kit::Bytes randomBytes(std::size_t count) {
    kit::Bytes random(count);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) throw std::runtime_error("no random bytes");
    return random;
}

}  // namespace

std::string RandomText::digits(std::size_t count) {
    std::string digits;
    // Each byte gives one digit, its value mod 10: byte 237 gives '7'.
    for (unsigned char byte : randomBytes(count)) digits += static_cast<char>('0' + byte % 10);
    return digits;
}

std::string RandomText::hex(std::size_t bytes) { return kit::Digest::hex(randomBytes(bytes)); }

}  // namespace shop
