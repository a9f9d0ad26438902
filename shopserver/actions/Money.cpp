/*
 * Converts between yuan and fen. fenOf rounds a value's double to the nearest fen; exactFenOf and
 * wholeFen read digit texts through DecimalDigits without floating point; yuan writes fen back as
 * sign, whole yuan and two digits.
 */
#include "shopserver/actions/Money.h"

#include <cmath>
#include <cstdio>

#include "shopserver/actions/DecimalDigits.h"

namespace shop {

// Rounds to the nearest fen: "12.5" gives 1250.
long long Money::fenOf(const kit::Value& yuan) { return std::llround(yuan.doubleValue() * 100.0); }

std::optional<long long> Money::exactFenOf(const std::string& yuan) {
    constexpr std::size_t kMaxWholeDigits = 12;
    std::size_t point = yuan.find('.');
    std::optional<long long> whole = DecimalDigits::read(std::string_view(yuan).substr(0, point), kMaxWholeDigits);
    if (point == std::string::npos) return whole ? std::optional(*whole * 100) : std::nullopt;
    std::string fraction = yuan.substr(point + 1);
    std::optional<long long> cents = DecimalDigits::read(fraction, 2);
    if (!whole || !cents) return std::nullopt;
    // A single decimal counts as tenths: "0.5" gives 0*100 + 5*10 = 50, and "144.35" gives 14435.
    return *whole * 100 + (fraction.size() == 1 ? *cents * 10 : *cents);
}

std::optional<long long> Money::wholeFen(const std::string& fen) {
    std::optional<long long> read = DecimalDigits::read(fen, kMaxFenDigits);
    return read && *read > 0 ? read : std::nullopt;
}

std::string Money::yuan(long long fen) {
    char text[32];
    // The sign is written apart and the magnitude split into yuan and fen: -1234 gives "-12.34", 5
    // gives "0.05".
    std::snprintf(text, sizeof text, "%s%lld.%02lld", fen < 0 ? "-" : "", std::llabs(fen) / 100, std::llabs(fen) % 100);
    return text;
}

}  // namespace shop
