#pragma once
// Base64: a decoder of base64 text (RFC 4648 alphabet, "=" filling the last group) into bytes.
// Line breaks (CR LF or LF) between symbols are skipped; any other byte outside the alphabet, a
// third "=" or a symbol after "=" makes the text invalid. An incomplete last group yields nothing.

#include <cstddef>
#include <string_view>

#include "kit/foundation/Value.h"

namespace kelvora {

class Base64 {
public:
    static constexpr int bufferTooSmall = -0x10;
    static constexpr int invalidCharacter = -0x12;

    // The decoded bytes; empty (never an error) for an invalid or empty text or one with fewer
    // than four symbols.
    static kit::Bytes decodeString(std::string_view text);

    // Decodes input into output. Returns 0 on success, with length set to the bytes written;
    // bufferTooSmall when output is null or length is below what the input needs, with length set
    // to the size needed; invalidCharacter for a text that is not base64. An input with no
    // symbols at all returns 0 and leaves length as it was.
    static int decodeBase64Buffer(unsigned char* output, std::size_t& length, const unsigned char* input,
                                  std::size_t inputLength);
};

}  // namespace kelvora
