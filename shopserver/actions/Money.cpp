#include "shopserver/actions/Money.h"

#include <cmath>
#include <cstdio>

namespace shop {

long long Money::fenOf(const kit::Value& yuan) { return std::llround(yuan.doubleValue() * 100.0); }

std::optional<long long> Money::exactFenOf(const std::string& yuan) {
    constexpr std::size_t kMaxWholeDigits = 12;
    std::size_t point = yuan.find('.');
    std::string whole = yuan.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : yuan.substr(point + 1);
    bool digitsOnly = whole.find_first_not_of("0123456789") == std::string::npos &&
                      fraction.find_first_not_of("0123456789") == std::string::npos;
    if (whole.empty() || whole.size() > kMaxWholeDigits || !digitsOnly || fraction.size() > 2 ||
        (point != std::string::npos && fraction.empty())) {
        return std::nullopt;
    }
    while (fraction.size() < 2) fraction += '0';
    return std::stoll(whole) * 100 + std::stoll(fraction);
}

std::string Money::yuan(long long fen) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", fen < 0 ? "-" : "", std::llabs(fen) / 100, std::llabs(fen) % 100);
    return text;
}

}  // namespace shop
