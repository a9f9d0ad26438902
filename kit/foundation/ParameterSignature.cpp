/*
 * Builds the signing text of a parameter dictionary and hashes it into an upper-case MD5
 * signature. signingText sorts the keys with keyLess, joins the non-empty values other than "sign"
 * and "key" as "key=value&", and appends the merchant key; sign feeds that text to md5Upper.
 */
#include "kit/foundation/ParameterSignature.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "kit/foundation/Digest.h"

namespace kit {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The run of digits at i, without leading zeros; i moves past it.
std::string_view digitRun(std::string_view text, std::size_t& i) {
    std::size_t start = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    std::string_view run = text.substr(start, i - start);
    while (run.size() > 1 && run.front() == '0') run.remove_prefix(1);
    return run;
}

}  // namespace

// Runs of digits compare by value, first by length once leading zeros are stripped, so "a2" sorts
// before "a10"; any other characters compare as unsigned bytes.
bool ParameterSignature::keyLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::string_view x = digitRun(a, i), y = digitRun(b, j);
            if (x.size() != y.size()) return x.size() < y.size();
            if (x != y) return x < y;
            // Equal runs, such as "01" and "1", compare as equal, and the scan goes on after them.
            continue;
        }
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i, ++j;
    }
    // When one key is a prefix of the other, the one with less left over comes first: "ab" sorts
    // before "abc".
    return a.size() - i < b.size() - j;
}

std::string ParameterSignature::signingText(const Value& parameters, const std::string& merchantKey) {
    std::vector<std::string> keys = parameters.keys();
    std::sort(keys.begin(), keys.end(), keyLess);
    std::string text;
    for (const std::string& key : keys) {
        std::string value = parameters[key].stringValue();
        // {b:"2", a:"1", sign:"X"} with merchant key K gives "a=1&b=2&key=K"; "key" is left out
        // because the merchant key is appended once at the end.
        if (value.empty() || key == "sign" || key == "key") continue;
        text += key + "=" + value + "&";
    }
    return text + "key=" + merchantKey;
}

std::string ParameterSignature::md5Upper(const std::string& text) {
    // strlen stops at the first NUL, so any bytes after an embedded NUL never reach the hash.
    std::string hex = Digest::md5Hex(std::string_view(text.c_str(), std::strlen(text.c_str())));
    std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return hex;
}

std::string ParameterSignature::sign(const Value& parameters, const std::string& merchantKey) {
    return md5Upper(signingText(parameters, merchantKey));
}

}  // namespace kit
