/*
 * Decodes base64 in two passes over the same text. countSymbols checks the text and counts its
 * symbols, neededSize turns that count into an upper bound on the output, and writeBytes packs
 * each complete group of four symbols into up to three bytes. decodeBase64Buffer chains these
 * behind a size query, and decodeString calls it twice: first with no buffer to learn the size,
 * then to decode.
 */
#include "core/Base64.h"

#include <array>
#include <cstdint>

namespace kelvora {

namespace {

constexpr std::uint8_t notInAlphabet = 0xFF;
constexpr std::uint8_t padding = 64;

constexpr std::array<std::uint8_t, 256> makeSymbolTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) entry = notInAlphabet;
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) table[static_cast<unsigned char>(alphabet[i])] = std::uint8_t(i);
    table['='] = padding;
    return table;
}

// Built at compile time: every byte maps to notInAlphabet except the 64 alphabet symbols, which
// map to their six-bit values, and '=', which maps to padding.
constexpr auto symbolTable = makeSymbolTable();

bool isLineBreak(unsigned char byte) {
    return byte == '\r' || byte == '\n';
}

// Counts the symbols ("=" included), or returns false for a text that is not base64.
bool countSymbols(const unsigned char* input, std::size_t inputLength, std::size_t& symbols) {
    std::size_t paddings = 0;
    symbols = 0;
    for (std::size_t i = 0; i < inputLength; ++i) {
        unsigned char byte = input[i];
        // A CR is skipped only when an LF follows, and the LF is then skipped on the next pass; a
        // lone CR falls through to the table lookup and fails.
        if (byte == '\r' && i + 1 < inputLength && input[i + 1] == '\n') continue;
        if (byte == '\n') continue;
        std::uint8_t value = symbolTable[byte];
        if (value == notInAlphabet) return false;  // a lone CR and every byte of 128 or more too
        if (value == padding && ++paddings > 2) return false;
        if (value != padding && paddings > 0) return false;
        ++symbols;
    }
    return true;
}

// (symbols × 6 + 7) / 8, without overflowing for any input length.
std::size_t neededSize(std::size_t symbols) {
    // Example: 4 symbols give 0 + (24 + 7) / 8 = 3. Padding counts as a symbol, so "TWE=" reserves
    // 3 bytes while writeBytes writes 2.
    return symbols / 8 * 6 + (symbols % 8 * 6 + 7) / 8;
}

std::size_t writeBytes(unsigned char* output, const unsigned char* input, std::size_t inputLength) {
    std::size_t written = 0;
    std::uint32_t group = 0;
    int inGroup = 0;
    int bytesPerGroup = 3;
    for (std::size_t i = 0; i < inputLength; ++i) {
        if (isLineBreak(input[i])) continue;
        std::uint8_t value = symbolTable[input[i]];
        if (value == padding) --bytesPerGroup;
        // '=' maps to 64, whose low six bits are zero, so it adds only zero bits. group is never
        // cleared: older bits shift above bit 23, and the casts below read only bits 0 to 23,
        // which belong to the last four symbols.
        group = (group << 6) | (value & 0x3F);
        if (++inGroup < 4) continue;
        inGroup = 0;
        if (bytesPerGroup > 0) output[written++] = std::uint8_t(group >> 16);
        if (bytesPerGroup > 1) output[written++] = std::uint8_t(group >> 8);
        if (bytesPerGroup > 2) output[written++] = std::uint8_t(group);
    }
    return written;
}

}  // namespace

int Base64::decodeBase64Buffer(unsigned char* output, std::size_t& length, const unsigned char* input,
                               std::size_t inputLength) {
    std::size_t symbols = 0;
    if (inputLength > 0 && !input) return invalidCharacter;
    if (!countSymbols(input, inputLength, symbols)) return invalidCharacter;
    if (symbols == 0) return 0;
    std::size_t needed = neededSize(symbols);
    if (!output || length < needed) {
        length = needed;
        return bufferTooSmall;
    }
    length = writeBytes(output, input, inputLength);
    return 0;
}

kit::Bytes Base64::decodeString(std::string_view text) {
    const auto* input = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t length = 0;
    // A valid text with at least one symbol answers bufferTooSmall to a null buffer; any other
    // result (0 for no symbols, invalidCharacter) gives empty bytes.
    if (decodeBase64Buffer(nullptr, length, input, text.size()) != bufferTooSmall) return {};
    kit::Bytes bytes(length);
    if (decodeBase64Buffer(bytes.data(), length, input, text.size()) != 0) return {};
    // Shrinks to the bytes actually written, which padding or an incomplete last group leaves
    // below the reserved size.
    bytes.resize(length);
    return bytes;
}

}  // namespace kelvora
