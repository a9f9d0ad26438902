#include "shopserver/actions/Money.h"

#include <cmath>
#include <cstdio>

namespace shop {

long long Money::fenOf(const kit::Value& yuan) { return std::llround(yuan.doubleValue() * 100.0); }

std::string Money::yuan(long long fen) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", fen < 0 ? "-" : "", std::llabs(fen) / 100, std::llabs(fen) % 100);
    return text;
}

}  // namespace shop
