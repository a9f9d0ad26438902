#pragma once
// PayableOrder: what a payment provider knows of the merchant's order before it takes money for
// it: the shop's order named by out_trade_no must exist, await payment and cost exactly the
// amount. The providers' stand-ins read the shop's orders for it and never write them.

#include <cstddef>
#include <optional>
#include <string>

namespace shop {

class Database;

class PayableOrder {
public:
    enum class Fault { None, Missing, Closed, Paid, OtherAmount };
    static constexpr std::size_t kMaxIdDigits = 18;

    // Fault::None when the order can take a new payment of amountFen now.
    static Fault check(Database& db, const std::string& outTradeNo, long long amountFen);
    // The same of the order with this id (Missing for none), however its payment spelled it.
    static Fault check(Database& db, std::optional<long long> orderId, long long amountFen);
    // The order id that out_trade_no names, or nothing for any text that is not its one spelling
    // (plain digits without a leading zero).
    static std::optional<long long> idOf(const std::string& outTradeNo);
};

}  // namespace shop
