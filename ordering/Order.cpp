/*
 * Turns the order's optional fields into (key, value) pairs and then into the quoted text.
 * fields() alone decides which keys appear and in what order, and description() only formats its
 * result, so a key added to the table reaches both.
 */
#include "ordering/Order.h"

namespace kelvora {

std::vector<std::pair<std::string, std::string>> Order::fields() const {
    // Each key is paired with a pointer to its member, so the row order here is the order of the
    // text. Unset optionals are skipped, not written empty: with only partner "P" and total_fee
    // "9" set, the text is partner="P"&total_fee="9".
    const std::pair<const char*, const Field*> table[] = {
        {"partner", &partner},         {"seller_id", &seller},       {"out_trade_no", &tradeNO},
        {"subject", &productName},     {"body", &productDescription}, {"total_fee", &amount},
        {"notify_url", &notifyURL},    {"service", &service},        {"payment_type", &paymentType},
        {"_input_charset", &inputCharset}, {"it_b_pay", &itBPay},    {"show_url", &showUrl},
        {"sign_date", &rsaDate},       {"app_id", &appID},
    };
    std::vector<std::pair<std::string, std::string>> set;
    for (const auto& [key, field] : table) {
        if (*field) set.emplace_back(key, **field);
    }
    return set;
}

std::string Order::description() const {
    std::string text;
    for (const auto& [key, value] : fields()) {
        text += (key == "partner" ? "" : "&") + key + "=\"" + value + "\"";
    }
    return text;
}

bool Order::validText(const std::string& value) {
    for (char c : value) {
        // The unsigned cast keeps bytes above 0x7F, such as UTF-8 Chinese text, allowed. Only
        // 0x00–0x1F, 0x7F and the quote fail, and an empty value passes.
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace kelvora
