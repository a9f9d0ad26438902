/*
 * Encodes and decodes standard base64 with OpenSSL's EVP block functions. decode first runs
 * normalised, which drops white space, checks where symbols and padding may stand and pads the
 * text to whole groups of four, because EVP_DecodeBlock takes only complete groups. The padding
 * count is then used to cut off the zero bytes that the call decodes for it.
 */
#include "kit/foundation/Base64.h"

#include <openssl/evp.h>

namespace kit {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isSymbol(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The symbols without white space, padded to whole groups of four; nullopt when malformed.
std::optional<std::string> normalised(std::string_view text) {
    std::string symbols;
    symbols.reserve(text.size());
    std::size_t padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
        } else if (isSymbol(c) && padding == 0) {
            symbols += c;
        } else {
            return std::nullopt;
        }
    }
    std::size_t tail = symbols.size() % 4;
    // A last group of one symbol cannot make a byte. Padding, when present, must complete the last
    // group exactly: "QQ==" passes and "QQ=" fails, while "QQ" is padded to "QQ==" below.
    if (tail == 1 || padding > 2) return std::nullopt;
    if (padding > 0 && (tail == 0 || tail + padding != 4)) return std::nullopt;
    std::size_t missing = tail == 0 ? 0 : 4 - tail;
    symbols.append(missing, '=');
    return symbols;
}

}  // namespace

std::string Base64::encode(std::string_view bytes) {
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock writes: 5 bytes take 9. The resize drops the NUL.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    text.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
    return text;
}

std::string Base64::encode(const Bytes& bytes) {
    return encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<Bytes> Base64::decode(std::string_view text) {
    std::optional<std::string> symbols = normalised(text);
    if (!symbols) return std::nullopt;
    if (symbols->empty()) return Bytes{};
    Bytes bytes(symbols->size() / 4 * 3);
    int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(symbols->data()),
                                  static_cast<int>(symbols->size()));
    if (written < 0) return std::nullopt;
    // EVP_DecodeBlock counts three bytes for every group, padding included: "QQ==" gives 3, and
    // subtracting the 2 padding characters leaves 1. normalised never lets padding fill a whole
    // group, so a symbol always comes before it.
    std::size_t padding = symbols->size() - symbols->find_last_not_of('=') - 1;
    bytes.resize(static_cast<std::size_t>(written) - padding);
    return bytes;
}

}  // namespace kit
