#pragma once
// kit::ParameterSignature: the MD5 signature of a parameter set that the WeChat Pay interfaces use.
// The signing text lists "key=value&" for each entry with a non-empty value, but "sign" and "key",
// in ascending key order (runs of digits compare by their value), then "key=" and the merchant
// key; the signature is the MD5 of its UTF-8 bytes (up to a NUL) in upper-case hexadecimal.
// Both sides of the exchange compute it: the merchant signs, the provider checks.

#include <string>

#include "kit/foundation/Value.h"

namespace kit {

class ParameterSignature {
public:
    // parameters: a dictionary whose values are read as texts.
    static std::string signingText(const Value& parameters, const std::string& merchantKey);
    static std::string sign(const Value& parameters, const std::string& merchantKey);
    // MD5 of a text up to its first NUL, 32 upper-case hexadecimal digits.
    static std::string md5Upper(const std::string& text);
    // The key order of the signing text.
    static bool keyLess(const std::string& a, const std::string& b);
};

}  // namespace kit
