/*
 * Reads and changes the logged-in user's orders. Order rows become the records of the list and
 * detail screens: goods lines are rebuilt from the catalogue with the prices paid, status text and
 * button flags follow from the state, and the address is the one saved with the order. Every query
 * is limited to the user id taken at construction. State changes go through the `kChanges` table,
 * each as a conditional update or delete in a transaction; a cancel also gives back stock and the
 * coupon.
 */
#include "shopserver/actions/UserOrders.h"

#include "kit/foundation/Date.h"
#include "shopserver/Catalogue.h"
#include "shopserver/Database.h"
#include "shopserver/GoodsLookup.h"
#include "shopserver/Request.h"
#include "shopserver/actions/CheckoutLines.h"
#include "shopserver/actions/Logistics.h"
#include "shopserver/actions/OrderAddress.h"
#include "shopserver/actions/OrderState.h"
#include "shopserver/actions/PayMethods.h"

namespace shop {

namespace {

// Shared by `row` and `list`, which append their own WHERE clause.
constexpr const char* kOrderColumns =
    "SELECT id, order_sn, state, amount, goods_amount, tax, discount, store_id, payment_id, address_id, "
    "created_at FROM orders";

// A received order reads as finished only once every goods line is commented; any state not
// listed, cancelled included, reads as cancelled.
std::string statusText(int state, bool commented) {
    switch (state) {
        case kOrderUnpaid: return "待付款";
        case kOrderPaid: return "待发货";
        case kOrderShipped: return "待收货";
        case kOrderReceived: return commented ? "已完成" : "待评价";
        default: return "已取消";
    }
}

// What each state offers; the screens show exactly the buttons whose flag is set.
void setFlags(kit::Value& record, int state, bool commented) {
    // Example: a shipped order sets only `order_following` and `order_confirm`; a received one not
    // yet fully commented sets `order_following`, `order_comment` and `order_delete`.
    record.set("pay_promptly", state == kOrderUnpaid ? 1 : 0);
    record.set("order_cancel", state == kOrderUnpaid ? 1 : 0);
    record.set("order_following", state == kOrderShipped || state == kOrderReceived ? 1 : 0);
    record.set("order_confirm", state == kOrderShipped ? 1 : 0);
    record.set("order_comment", state == kOrderReceived && !commented ? 1 : 0);
    record.set("order_delete", state == kOrderCancelled || state == kOrderReceived ? 1 : 0);
}

// The state an action needs and the one it leads to (-1: the order goes).
struct Change {
    const char* action;
    // The state the order must be in for this row to apply.
    int from;
    int to;
    // The text returned when the action is known but the order's state does not allow it.
    const char* refusal;
};

// "del" has two rows, one per state it accepts; `change` tries the rows of an action in this
// order.
constexpr Change kChanges[] = {
    {"receive", kOrderShipped, kOrderReceived, "该订单当前不能确认收货"},
    {"cancel", kOrderUnpaid, kOrderCancelled, "该订单当前不能取消"},
    {"del", kOrderCancelled, -1, "该订单当前不能删除"},
    {"del", kOrderReceived, -1, "该订单当前不能删除"},
};

}  // namespace

// With no logged-in user the id is 0, so every query looks for orders of user_id 0.
UserOrders::UserOrders(Request& q) : _q(q), _userId(q.userId().value_or(0)) {}

kit::Value UserOrders::row(long long orderId) const {
    // The user_id condition makes another user's order id come back as nil, the same as a missing
    // one.
    return _q.db().queryOne(std::string(kOrderColumns) + " WHERE id = ? AND user_id = ?", {orderId, _userId});
}

kit::Value UserOrders::goodsLines(long long orderId) const {
    kit::Value lines = kit::Value::array();
    GoodsLookup lookup(_q.catalogue());
    // Ordered by id, so lines come back in the order they were stored.
    const kit::Value rows = _q.db().query("SELECT goods_id, num, price FROM order_goods WHERE order_id = ? ORDER BY id",
                                          {orderId});
    for (const kit::Value& goods : rows.items()) {
        std::string goodsId = goods["goods_id"].stringValue();
        kit::Value family = lookup.family(goodsId);
        CheckoutLine line{family, GoodsLookup::variant(family, goodsId), goods["num"].integerValue()};
        kit::Value record = CheckoutLines::record(_q, line);
        record.set("goods_id", goodsId);
        // The stored price replaces the one `CheckoutLines::record` took from the catalogue.
        record.set("goods_price", goods["price"].stringValue());  // the price paid, not today's
        lines.append(record);
    }
    return lines;
}

long long UserOrders::goodsCount(const kit::Value& lines) {
    long long count = 0;
    // Sums the rendered lines' `goods_num`, which `CheckoutLines::record` fills in.
    for (const kit::Value& line : lines.items()) count += line["goods_num"].integerValue();
    return count;
}

bool UserOrders::allCommented(long long orderId) const {
    // Counts the order's goods lines with no comment for the same order and goods; a count of 0
    // means all are commented, which also holds for an order with no goods lines.
    return _q.db()
        .queryOne("SELECT COUNT(*) AS n FROM order_goods g WHERE g.order_id = ? AND NOT EXISTS "
                  "(SELECT 1 FROM order_comments c WHERE c.order_id = g.order_id AND c.goods_id = g.goods_id)",
                  {orderId})["n"]
        .integerValue() == 0;
}

kit::Value UserOrders::record(const kit::Value& row) const {
    long long id = row["id"].integerValue();
    int state = static_cast<int>(row["state"].integerValue());
    // Only received orders query the comments; every other state counts as not commented.
    bool commented = state == kOrderReceived && allCommented(id);
    std::string storeId = row["store_id"].stringValue();
    // An empty or "0" store id means the own shop, whose name and empty avatar replace the
    // catalogue's store fields.
    bool ownShop = storeId.empty() || storeId == "0";
    kit::Value store = _q.catalogue().find("stores", "store_id", storeId);
    kit::Value goods = goodsLines(id);
    kit::Value record = kit::Value::dictionary({
        {"order_id", std::to_string(id)},
        {"store_id", ownShop ? "0" : storeId},
        {"store_name", ownShop ? kit::Value(GoodsLookup::ownShopName) : store["store_name"]},
        {"store_avatar", ownShop ? kit::Value("") : _q.expandImages(store["store_avatar"])},
        {"is_own_shop", ownShop ? 1 : 0},
        {"order_status", statusText(state, commented)},
        {"total_num", std::to_string(goodsCount(goods))},
        {"total", row["amount"].stringValue()},
        {"goodlist", goods},
    });
    setFlags(record, state, commented);
    // The address the order was submitted with, whatever became of it in the address book since.
    kit::Value address = OrderAddress(_q.db()).of(id);
    for (const char* key : {"true_name", "mob_phone", "area_info", "address"}) record.set(key, address[key].stringValue());
    return record;
}

kit::Value UserOrders::list(long long type) const {
    std::string where = " WHERE user_id = ?";
    // Types 1 to 4 filter on state type × 10, e.g. type 2 lists state 20; any other type lists
    // every order of the user.
    if (type >= 1 && type <= 4) where += " AND state = " + std::to_string(type * 10);
    kit::Value orders = kit::Value::array();
    // Newest orders first.
    const kit::Value rows = _q.db().query(std::string(kOrderColumns) + where + " ORDER BY id DESC", {_userId});
    for (const kit::Value& row : rows.items()) {
        // Type 4 also drops orders whose goods are all commented, leaving those still to comment
        // on.
        if (type == 4 && allCommented(row["id"].integerValue())) continue;
        orders.append(record(row));
    }
    return orders;
}

kit::Value UserOrders::detail(long long orderId) const {
    kit::Value found = row(orderId);
    // Nil for an order that is missing or belongs to another user.
    if (found.isNil()) return {};
    kit::Value detail = record(found);
    int state = static_cast<int>(found["state"].integerValue());
    detail.set("order_state", state);
    detail.set("order_sn", found["order_sn"].stringValue());
    // `created_at` is read as a number of seconds and shown as local text in the given pattern.
    detail.set("add_time", kit::Date::format(found["created_at"].doubleValue(), "yyyy-MM-dd HH:mm:ss"));
    detail.set("payment_name", PayMethods::nameOf(found["payment_id"].stringValue()));
    detail.set("ex_notice", Logistics(_q.db()).latestStep(orderId)["context"]);
    detail.set("paylist", PayMethods::list());
    detail.set("totalPrice", found["goods_amount"].stringValue());
    // The order's discount column is shown as `coupon_amount`, and `discount` itself is always
    // "0.00".
    detail.set("discount", "0.00");
    detail.set("coupon_amount", found["discount"].stringValue());
    detail.set("totalTax", found["tax"].stringValue());
    detail.set("freight", "0.00");
    return detail;
}

// Returns nothing on success, otherwise the text to show: "订单不存在" for a missing order, the row's
// refusal for a known action in the wrong state, "不支持的操作" for an unknown action.
std::optional<std::string> UserOrders::change(long long orderId, const std::string& action) {
    kit::Value found = row(orderId);
    if (found.isNil()) return "订单不存在";
    int state = static_cast<int>(found["state"].integerValue());
    const char* refusal = "不支持的操作";
    for (const Change& change : kChanges) {
        if (action != change.action) continue;
        // The refusal is taken before the state test, so a "del" on an unpaid order falls through
        // both rows and returns the last one's refusal.
        refusal = change.refusal;
        if (state != change.from) continue;
        bool done = false;
        _q.db().transaction([&] {
            // The state is checked again as the row changes, so two changes never both apply.
            if (change.to < 0) {
                // The state in the WHERE clause makes the delete hit nothing when a concurrent
                // change moved the order first; success needs exactly one row.
                done = _q.db().run("DELETE FROM orders WHERE id = ? AND user_id = ? AND state = ?",
                                   {orderId, _userId, change.from}) == 1;
                return;
            }
            done = _q.db().run("UPDATE orders SET state = ? WHERE id = ? AND user_id = ? AND state = ?",
                               {change.to, orderId, _userId, change.from}) == 1;
            // Run inside the same transaction, so the stock and coupon come back in the same
            // commit as the cancel.
            if (done && change.to == kOrderCancelled) cancel(orderId);
        });
        // Returns after the first row whose state matched, even when the conditional write found
        // nothing, so a lost race gives that row's refusal.
        return done ? std::nullopt : std::optional<std::string>(refusal);
    }
    return refusal;
}

// A cancelled order gives its goods back to the stock and its coupon back to the shopper.
void UserOrders::cancel(long long orderId) {
    Database& db = _q.db();
    const kit::Value goods = db.query("SELECT goods_id, num FROM order_goods WHERE order_id = ?", {orderId});
    for (const kit::Value& line : goods.items()) {
        // `MAX(0, …)` keeps a tally from going negative when it holds less than the order's
        // quantity.
        db.run("UPDATE goods_sold SET num = MAX(0, num - ?) WHERE goods_id = ?", {line["num"], line["goods_id"]});
    }
    // Copies of a coupon merged from an older database may leave one coupon on several orders: it
    // comes back only when no other of them still holds it.
    db.run("UPDATE user_coupons SET state = 0 WHERE id = (SELECT coupon_id FROM orders WHERE id = ?) AND user_id = ? "
           "AND state = 1 AND NOT EXISTS (SELECT 1 FROM orders o WHERE o.coupon_id = user_coupons.id AND o.id != ? "
           "AND o.state != ?)",
           {orderId, _userId, orderId, kOrderCancelled});
}

}  // namespace shop
