#include "shopserver/actions/GoodsTax.h"

#include <algorithm>
#include <optional>
#include <string>

#include "shopserver/actions/DecimalDigits.h"

namespace shop {

namespace {

// The rate in hundredths of a percent, read from its decimal text without a double on the way
// (which would take 9.995 for 9.99499...) and rounded half up: 9.995 % is 1000. A text that is not
// a plain decimal, a negative one among them, reads as no rate.
long long hundredthsOf(const kit::Value& ratePercent) {
    constexpr std::size_t kMaxWholeDigits = 6;
    std::string text = ratePercent.stringValue();
    std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    std::optional<long long> percent = DecimalDigits::read(whole, kMaxWholeDigits);
    bool fractionDigits = std::all_of(fraction.begin(), fraction.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!percent || !fractionDigits) return 0;
    fraction.resize(std::max<std::size_t>(fraction.size(), 3), '0');
    return *percent * 100 + std::stoll(fraction.substr(0, 2)) + (fraction[2] >= '5' ? 1 : 0);
}

}  // namespace

long long GoodsTax::unitFen(const kit::Value& family, long long priceFen) {
    if (family["open_tax"].intValue() != 1) return 0;
    return ofRate(priceFen, family["tax_rate"]);
}

long long GoodsTax::ofRate(long long priceFen, const kit::Value& ratePercent) {
    long long rate = hundredthsOf(ratePercent);  // of 10000
    if (priceFen <= 0 || rate <= 0) return 0;
    return (priceFen * rate + 5000) / 10000;
}

}  // namespace shop
