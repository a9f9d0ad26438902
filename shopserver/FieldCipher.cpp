/*
 * Seals and opens one text column with AES-256-GCM and lets SQLite statements call both. The
 * constructor turns the 64 hex digits into the 32-byte key. seal() draws a fresh nonce, encrypts,
 * appends the tag and base64-encodes the three behind the prefix. open() reverses that: values
 * without the prefix pass through, and it gives nothing when the tag does not check.
 * addSqlFunctions() registers seal and unseal with this object as their user data, so the object
 * must outlive every connection it was added to.
 */
#include "shopserver/FieldCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

#include "kit/foundation/Base64.h"

namespace shop {
namespace {

// Only values that start with this prefix are decoded; any other stored text is taken as clear
// text.
constexpr std::string_view kPrefix = "sealed1:";
// The sealed bytes are laid out as nonce, then cipher text as long as the clear text, then tag.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

int nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Stops at the first pair that is not hex, so a bad digit anywhere leaves the key short and the
// size check throws; 63 or 65 digits fail the length test.
kit::Bytes keyFromHex(std::string_view hex) {
    kit::Bytes key;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        int high = nibble(hex[i]), low = nibble(hex[i + 1]);
        if (high < 0 || low < 0) break;
        key.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    if (hex.size() != 2 * FieldCipher::kKeyBytes || key.size() != FieldCipher::kKeyBytes) {
        throw std::invalid_argument("a field key is 64 hex digits");
    }
    return key;
}

// A SQL NULL has no text pointer and becomes the empty view, which seal() keeps empty.
std::string_view textOf(sqlite3_value* value) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return bytes ? std::string_view(bytes, static_cast<std::size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

void sealFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    const auto* cipher = static_cast<const FieldCipher*>(sqlite3_user_data(context));
    std::string sealed = cipher->seal(textOf(arguments[0]));
    sqlite3_result_text(context, sealed.data(), static_cast<int>(sealed.size()), SQLITE_TRANSIENT);
}

void unsealFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    const auto* cipher = static_cast<const FieldCipher*>(sqlite3_user_data(context));
    // A sealed value that fails to open becomes the empty text rather than an SQL error.
    std::string text = cipher->open(textOf(arguments[0])).value_or("");
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

FieldCipher::FieldCipher(std::string_view hexKey) : _key(keyFromHex(hexKey)) {}

bool FieldCipher::isSealed(std::string_view stored) { return stored.starts_with(kPrefix); }

std::string FieldCipher::seal(std::string_view text) const {
    // The empty text is stored as is, and open() of it returns the empty text because it lacks the
    // prefix.
    if (text.empty()) return "";
    kit::Bytes sealed(kNonceBytes + text.size() + kTagBytes);
    Context context(EVP_CIPHER_CTX_new());
    int written = 0;
    unsigned char* nonce = sealed.data();
    unsigned char* body = nonce + kNonceBytes;
    // Every OpenSSL step must return 1. GCM's final step writes no bytes, so the tag goes straight
    // after the cipher text at body plus the text's length.
    if (!context || RAND_bytes(nonce, kNonceBytes) != 1 ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, _key.data(), nonce) != 1 ||
        EVP_EncryptUpdate(context.get(), body, &written, reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), body + written, &written) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, body + text.size()) != 1) {
        throw std::runtime_error("cannot seal a field");
    }
    return std::string(kPrefix) + kit::Base64::encode(sealed);
}

std::optional<std::string> FieldCipher::open(std::string_view stored) const {
    if (!isSealed(stored)) return std::string(stored);
    std::optional<kit::Bytes> sealed = kit::Base64::decode(stored.substr(kPrefix.size()));
    // Anything shorter than nonce plus tag cannot have come from seal().
    if (!sealed || sealed->size() < static_cast<std::size_t>(kNonceBytes + kTagBytes)) return std::nullopt;
    std::size_t length = sealed->size() - kNonceBytes - kTagBytes;
    std::string text(length, '\0');
    Context context(EVP_CIPHER_CTX_new());
    unsigned char* nonce = sealed->data();
    unsigned char* tag = nonce + kNonceBytes + length;
    int written = 0;
    // The expected tag must be set before the final step, which fails when the tag does not match
    // the key and bytes.
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, _key.data(), nonce) != 1 ||
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(text.data()), &written,
                          nonce + kNonceBytes, static_cast<int>(length)) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag) != 1 ||
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(text.data()) + written, &written) != 1) {
        return std::nullopt;
    }
    return text;
}

void FieldCipher::addSqlFunctions(sqlite3* connection) const {
    auto* self = const_cast<FieldCipher*>(this);  // read only, through sqlite's untyped user data
    // SQLITE_DIRECTONLY lets only top-level statements call the functions, not triggers, views or
    // schema expressions.
    int flags = SQLITE_UTF8 | SQLITE_DIRECTONLY;
    // seal is not marked deterministic because each call draws a new nonce; unseal always gives
    // the same text for the same input.
    if (sqlite3_create_function(connection, "seal", 1, flags, self, sealFunction, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function(connection, "unseal", 1, flags | SQLITE_DETERMINISTIC, self, unsealFunction, nullptr,
                                nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot add the field functions to the database");
    }
}

}  // namespace shop
