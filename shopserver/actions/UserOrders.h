#pragma once
// UserOrders: the orders of the requesting user as the order screens read them (the list record,
// the detail record, the goods lines) and the changes a shopper makes to one (receive, cancel,
// delete), each allowed only in the state that offers it. Another user's order is never found.

#include <optional>
#include <string>

#include "kit/foundation/Value.h"

namespace shop {

class Request;

class UserOrders {
public:
    explicit UserOrders(Request& q);

    // The orders of a list tab, newest first: 1 unpaid, 2 paid, 3 shipped, 4 received and not
    // wholly commented, 5 all.
    kit::Value list(long long type) const;
    // The detail record, or nil when the order is not the user's.
    kit::Value detail(long long orderId) const;
    // The order row (id, state, order_sn, ...), or nil when it is not the user's.
    kit::Value row(long long orderId) const;
    // The order's goods lines, as the order-line rows read them.
    kit::Value goodsLines(long long orderId) const;
    bool allCommented(long long orderId) const;
    // The number of goods of the lines (their goods_num summed).
    static long long goodsCount(const kit::Value& lines);

    // Applies "receive", "cancel" or "del"; the refusal to show when the order is not the user's
    // or its state does not offer the change.
    std::optional<std::string> change(long long orderId, const std::string& action);

private:
    kit::Value record(const kit::Value& row) const;
    void cancel(long long orderId);

    Request& _q;
    long long _userId;
};

}  // namespace shop
