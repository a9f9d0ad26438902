/*
 * Holds the fixed list of payment methods and looks up a method's name by its id.
 */
#include "shopserver/actions/PayMethods.h"

namespace shop {

kit::Value PayMethods::list() {
    return kit::Value::array({
        kit::Value::dictionary({{"payment_id", "1"}, {"payment_name", "支付宝"}, {"payment_code", "alipay"}}),
        kit::Value::dictionary({{"payment_id", "2"}, {"payment_name", "微信支付"}, {"payment_code", "wxpay"}}),
    });
}

std::string PayMethods::nameOf(const std::string& paymentId) {
    const kit::Value methods = list();
    // A linear search of the two entries; nameOf("2") gives the wxpay method's name.
    for (const kit::Value& method : methods.items()) {
        if (method["payment_id"].stringValue() == paymentId) return method["payment_name"].stringValue();
    }
    return {};
}

// An unknown id yields "" and so false, because every listed name is non-empty.
bool PayMethods::isPayment(const std::string& paymentId) { return !nameOf(paymentId).empty(); }

}  // namespace shop
