#pragma once
// Standard base64 (RFC 4648 alphabet, "=" padding).

#include <optional>
#include <string>
#include <string_view>

#include "kit/foundation/Value.h"

namespace kit {

class Base64 {
public:
    static std::string encode(std::string_view bytes);
    static std::string encode(const Bytes& bytes);
    // White space anywhere is ignored; padding may be left out. Anything else outside the
    // alphabet, misplaced padding or a dangling single symbol gives nullopt.
    static std::optional<Bytes> decode(std::string_view text);
};

}  // namespace kit
