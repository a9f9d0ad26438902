#include "ordering/PayAmount.h"

#include <cstdio>

namespace kelvora {

namespace {

// Far above any order and far below the range of long long in fen.
constexpr std::size_t kMostYuanDigits = 12;

bool allDigits(const std::string& text) {
    return text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::optional<PayAmount> PayAmount::parse(const kit::Value& yuan) {
    if (!yuan.isText() && !yuan.isInteger()) return std::nullopt;
    std::string text = yuan.stringValue();
    std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string places = point == std::string::npos ? "" : text.substr(point + 1);
    if (whole.empty() || whole.size() > kMostYuanDigits || !allDigits(whole)) return std::nullopt;
    if (point != std::string::npos && (places.empty() || places.size() > 2 || !allDigits(places))) {
        return std::nullopt;
    }
    while (places.size() < 2) places += '0';
    long long fen = std::stoll(whole) * 100 + std::stoll(places);
    if (fen == 0) return std::nullopt;  // nothing to pay is no payment
    return PayAmount(fen);
}

std::string PayAmount::yuanText() const {
    char text[40];
    std::snprintf(text, sizeof text, "%lld.%02lld", _fen / 100, _fen % 100);
    return text;
}

}  // namespace kelvora
