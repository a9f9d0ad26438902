#pragma once
// SeedDates: the seed dates its coupons and activities from the day it is loaded, so that they are
// current whenever the shop runs. A coupon's `start_days` and `end_days` (days from that day,
// negative before it) become its `coupon_start` and `coupon_end` ("yyyy-MM-dd"); an activity's
// `days_ago` becomes its `time` ("yyyy.MM.dd"). Records without those fields keep their dates.

#include "kit/foundation/Value.h"

namespace shop {

class SeedDates {
public:
    static void apply(kit::Value::DictionaryStorage& collections, double now);

private:
    // Each record of the collection that has the field gets the dates made from its value.
    template <class Dater>
    static void date(kit::Value::DictionaryStorage& collections, const char* name, const char* field, Dater dater);
};

}  // namespace shop
