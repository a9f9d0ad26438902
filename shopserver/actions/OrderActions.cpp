// The checkout page (order.index), the submission of an order (order.ordersub) and the payment of
// an unpaid order (order.gotopay). Buy now (type 1) names the goods family; the line ordered is the
// family's variant that the shopper put in the cart last, with the quantity chosen. From the cart
// (type 2) the selected lines of the store sid are ordered. Prices, tax and discounts are the
// server's own; the client's amounts are never read.

#include <stdexcept>

#include "shopserver/CartStore.h"
#include "shopserver/Catalogue.h"
#include "shopserver/Database.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/ShopServer.h"
#include "shopserver/actions/AddressStore.h"
#include "shopserver/actions/CheckoutLines.h"
#include "shopserver/actions/CouponStore.h"
#include "shopserver/actions/Money.h"
#include "shopserver/actions/NotifyAddress.h"
#include "shopserver/actions/OrderAddress.h"
#include "shopserver/actions/OrderNumber.h"
#include "shopserver/actions/OrderState.h"
#include "shopserver/actions/PayMethods.h"
#include "shopserver/actions/StockStore.h"
#include "shopserver/actions/StoreOrder.h"

namespace shop {

namespace {

const char* const kNothingToOrder = "没有可结算的商品";

// A submission refused inside its transaction, which then rolls back.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Reply orderIndex(Request& q) {
    std::string type = q.text("type");
    if (type != "1" && type != "2") return Reply::failure(400, "结算方式有误");
    std::vector<CheckoutLine> lines = CheckoutLines::forCheckout(q);
    if (lines.empty()) return Reply::failure(400, kNothingToOrder);
    StoreOrder order(q, std::move(lines));
    kit::Value coupons = CouponStore(q.db(), q.catalogue()).usable(*q.userId(), order.priceFen());
    kit::Value best = coupons.count() > 0 ? coupons[0] : kit::Value();
    kit::Value record = order.record(Money::fenOf(best["coupon_amount"]));
    record.set("canUse", coupons);
    if (!best.isNil()) record.set("coupon", best);
    kit::Value list = kit::Value::dictionary({{"order", record}, {"paylist", PayMethods::list()}});
    kit::Value address = AddressStore(q.db()).defaultOf(*q.userId());
    if (!address.isNil()) list.set("address", address);
    return Reply::success().list(list);
}

// What the payment operations need: the order, its number, the amount and where to report.
kit::Value paymentPayload(Request& q, long long orderId, const std::string& orderSn, const std::string& total) {
    return kit::Value::dictionary({{"order_id", std::to_string(orderId)},
                                   {"order_sn", orderSn},
                                   {"total", total},
                                   {"success_callback", NotifyAddress::of(q.server())}});
}

long long discountOf(Request& q, const StoreOrder& order) {
    if (!q.has("cpid")) return 0;
    CouponStore coupons(q.db(), q.catalogue());
    kit::Value coupon = coupons.usableOne(*q.userId(), q.text("cpid"), order.priceFen());
    if (coupon.isNil()) throw Refused("优惠券不可用");
    coupons.markUsed(coupon["cl_id"].integerValue());
    return Money::fenOf(coupon["coupon_amount"]);
}

// Takes the stock and removes the ordered cart lines; a line gone from the cart means the same
// checkout was submitted already.
void takeLines(Request& q, const StoreOrder& order) {
    StockStore stock(q.db());
    CartStore cart(q.db());
    for (const CheckoutLine& line : order.lines()) {
        if (!cart.remove(*q.userId(), line.variant["goods_id"].stringValue())) throw Refused(kNothingToOrder);
        if (!stock.take(line.variant, line.num)) throw Refused("库存不足");
    }
}

kit::Value placeOrder(Request& q, const kit::Value& address) {
    std::vector<CheckoutLine> lines = CheckoutLines::forCheckout(q);
    if (lines.empty()) throw Refused(kNothingToOrder);
    StoreOrder order(q, std::move(lines));
    long long discount = discountOf(q, order);
    takeLines(q, order);
    Database& db = q.db();
    std::string total = Money::yuan(order.totalFen(discount));
    db.run("INSERT INTO orders (user_id, order_sn, state, amount, goods_amount, tax, discount, store_id, "
           "payment_id, address_id, coupon_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {*q.userId(), OrderNumber::placeholder, kOrderUnpaid, total, Money::yuan(order.priceFen()),
            Money::yuan(order.taxFen()), Money::yuan(discount), order.storeId(), q.text("payid"),
            address["address_id"].integerValue(),
            q.has("cpid") ? kit::Value(q.param("cpid").integerValue()) : kit::Value::null()});
    long long id = OrderNumber::assignToInserted(db);
    OrderAddress(db).keep(id, address);
    for (const CheckoutLine& line : order.lines()) {
        db.run("INSERT INTO order_goods (order_id, goods_id, num, price, tax) VALUES (?, ?, ?, ?, ?)",
               {id, line.variant["goods_id"].stringValue(), line.num, line.variant["goods_price"].stringValue(),
                Money::yuan(line.taxFen())});
    }
    return paymentPayload(q, id, OrderNumber::of(id), total);
}

Reply orderSub(Request& q) {
    kit::Value address = AddressStore(q.db()).find(*q.userId(), q.param("addid").integerValue());
    if (address.isNil()) return Reply::failure(400, "请添加地址");
    if (!PayMethods::isPayment(q.text("payid"))) return Reply::failure(400, "请选择支付方式");
    kit::Value payload;
    try {
        q.db().transaction([&] { payload = placeOrder(q, address); });
    } catch (const Refused& refused) {
        return Reply::failure(400, refused.what());
    }
    return Reply::success().set("msg", payload);
}

Reply orderGotoPay(Request& q) {
    if (!PayMethods::isPayment(q.text("payid"))) return Reply::failure(400, "请选择支付方式");
    long long orderId = q.param("oid").integerValue();
    kit::Value order = q.db().queryOne("SELECT order_sn, amount FROM orders WHERE id = ? AND user_id = ? AND state = ?",
                                       {orderId, *q.userId(), kOrderUnpaid});
    if (order.isNil()) return Reply::failure(400, "订单不存在或已支付");
    q.db().run("UPDATE orders SET payment_id = ? WHERE id = ?", {q.text("payid"), orderId});
    return Reply::success().set("msg", paymentPayload(q, orderId, order["order_sn"].stringValue(),
                                                      order["amount"].stringValue()));
}

}  // namespace

void registerOrderActions(Registry& registry) {
    registry.addAction("order.index", orderIndex, Access::UserOnly);
    registry.addAction("order.ordersub", orderSub, Access::UserOnly);
    registry.addAction("order.gotopay", orderGotoPay, Access::UserOnly);
}

}  // namespace shop
