#pragma once
// RandomText: the providers' stand-ins' numbers and nonces (trade numbers, prepay ids, notify ids,
// nonce_str) from the system's random source. A failing source throws: a payment is better
// refused than numbered with something guessable or repeated.

#include <cstddef>
#include <string>

namespace shop {

class RandomText {
public:
    static std::string digits(std::size_t count);  // decimal digits
    static std::string hex(std::size_t bytes);     // two lower-case hex digits a byte
};

}  // namespace shop
