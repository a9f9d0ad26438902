#pragma once
// FieldCipher: sealing of one personal text kept in a database column (an identity-card number),
// with AES-256-GCM under a key the server keeps outside the database. A sealed text reads
// "sealed1:" followed by the base64 of the random nonce, the cipher text and the tag, so a copied
// database file shows neither the text nor (the nonce being fresh) which rows hold the same one.
// Texts of an older database, stored in clear, are not sealed and open as they are.
//
// The connections of the server's database know it as two SQL functions, seal(text) and
// unseal(text), so that a statement can write and read the column in one step.

#include <optional>
#include <string>
#include <string_view>

#include "kit/foundation/Value.h"

struct sqlite3;

namespace shop {

class FieldCipher {
public:
    static constexpr std::size_t kKeyBytes = 32;

    // The key as 64 hex digits (a data folder secret); throws std::invalid_argument otherwise.
    explicit FieldCipher(std::string_view hexKey);

    // The empty text stays empty (an address without an identity card).
    std::string seal(std::string_view text) const;
    // The text of a sealed value, a clear value as it is; nothing when a sealed value does not
    // open under this key (altered, or sealed under another key).
    std::optional<std::string> open(std::string_view stored) const;
    static bool isSealed(std::string_view stored);

    // Makes seal() and unseal() known to the connection; unseal of a value that does not open
    // gives the empty text.
    void addSqlFunctions(sqlite3* connection) const;

private:
    kit::Bytes _key;
};

}  // namespace shop
