/*
 * Sets the seed's coupon and activity dates relative to a given moment: apply names each
 * collection and field, date walks that collection's records, and dayText shifts `now` by whole
 * days before formatting it.
 */
#include "shopserver/SeedDates.h"

#include "kit/foundation/Date.h"

namespace shop {

namespace {

constexpr double kDay = 24 * 3600;

std::string dayText(double now, long long days, const char* pattern) { return kit::Date::format(now + days * kDay, pattern); }

}  // namespace

template <class Dater>
void SeedDates::date(kit::Value::DictionaryStorage& collections, const char* name, const char* field, Dater dater) {
    auto found = collections.find(name);
    // A collection that is absent, or has no item list, is skipped.
    if (found == collections.end() || !found->second.mutableItems()) return;
    for (kit::Value& record : *found->second.mutableItems()) {
        if (record.has(field)) dater(record);
    }
}

void SeedDates::apply(kit::Value::DictionaryStorage& collections, double now) {
    date(collections, "coupons", "end_days", [now](kit::Value& coupon) {
        coupon.set("coupon_start", dayText(now, coupon["start_days"].integerValue(), "yyyy-MM-dd"));
        coupon.set("coupon_end", dayText(now, coupon["end_days"].integerValue(), "yyyy-MM-dd"));
    });
    date(collections, "activities", "days_ago", [now](kit::Value& activity) {
        // days_ago is negated, so a value of 3 gives the date three days before now.
        activity.set("time", dayText(now, -activity["days_ago"].integerValue(), "yyyy.MM.dd"));
    });
}

}  // namespace shop
