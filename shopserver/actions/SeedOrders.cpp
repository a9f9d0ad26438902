/*
 * Gives a user with no orders the catalogue's seed orders. giveTo finds or adds the user's default
 * address. Then, for each seed order, insertOrder writes the order, its kept address and its goods
 * lines in one transaction, and bringToState ships, receives and comments it as the seed's state
 * asks. Prices come from the catalogue's goods variants, summed in fen and stored in yuan.
 * Creation times lie days_ago days before now.
 */
#include "shopserver/actions/SeedOrders.h"

#include "kit/foundation/Date.h"
#include "shopserver/Database.h"
#include "shopserver/GoodsLookup.h"
#include "shopserver/ShopServer.h"
#include "shopserver/actions/AddressStore.h"
#include "shopserver/actions/Logistics.h"
#include "shopserver/actions/Money.h"
#include "shopserver/actions/OrderAddress.h"
#include "shopserver/actions/OrderNumber.h"
#include "shopserver/actions/OrderState.h"

namespace shop {

namespace {

constexpr long long kDay = 24 * 3600;

// A default address the user already has is reused; only without one is the seed's address added.
long long addressOf(Database& db, long long userId, const kit::Value& seed) {
    AddressStore addresses(db);
    kit::Value existing = addresses.defaultOf(userId);
    if (!existing.isNil()) return existing["address_id"].integerValue();
    return addresses.add(userId, {seed["true_name"].stringValue(), seed["mob_phone"].stringValue(),
                                  seed["idcard"].stringValue(), seed["province"].stringValue(),
                                  seed["city"].stringValue(), seed["area"].stringValue(), seed["detail"].stringValue()});
}

struct SeedOrder {
    long long userId;
    long long addressId;
    long long createdAt;
};

long long insertOrder(ShopServer& server, const kit::Value& seed, const SeedOrder& base) {
    Database& db = server.database();
    GoodsLookup lookup(server.catalogue());
    std::string storeId;
    long long priceFen = 0;
    // storeId ends as the store of the seed's last goods line. priceFen sums each line's variant
    // price times its num, in the unit Money::fenOf answers.
    for (const kit::Value& goods : seed["goods"].items()) {
        kit::Value family = lookup.family(goods["goods_id"].stringValue());
        storeId = family["store_id"].stringValue();
        priceFen += Money::fenOf(GoodsLookup::variant(family, goods["goods_id"].stringValue())["goods_price"]) *
                    goods["num"].integerValue();
    }
    int state = static_cast<int>(seed["state"].integerValue());
    // The shipped orders are paid first and handed to the carrier by Logistics::ship.
    int stored = state >= kOrderShipped ? kOrderPaid : state;
    long long id = 0;
    // The placeholder number must not meet another order's.
    db.transaction([&] {
        // The order goes in under OrderNumber::placeholder and gets its real number from
        // assignToInserted within the same transaction.
        db.run("INSERT INTO orders (user_id, order_sn, state, amount, goods_amount, store_id, payment_id, address_id, "
               "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {base.userId, OrderNumber::placeholder, stored, Money::yuan(priceFen), Money::yuan(priceFen), storeId,
                seed["payment_id"].stringValue(), base.addressId, base.createdAt});
        id = OrderNumber::assignToInserted(db);
        // The order keeps its own copy of the address as it stands now.
        OrderAddress(db).keep(id, AddressStore(db).find(base.userId, base.addressId));
        for (const kit::Value& goods : seed["goods"].items()) {
            kit::Value family = lookup.family(goods["goods_id"].stringValue());
            // Each goods line stores the variant's price text as listed, not the fen value summed
            // above.
            db.run("INSERT INTO order_goods (order_id, goods_id, num, price) VALUES (?, ?, ?, ?)",
                   {id, goods["goods_id"].stringValue(), goods["num"].integerValue(),
                    GoodsLookup::variant(family, goods["goods_id"].stringValue())["goods_price"].stringValue()});
        }
    });
    return id;
}

void bringToState(Database& db, long long orderId, const kit::Value& seed, long long createdAt) {
    int state = static_cast<int>(seed["state"].integerValue());
    if (state < kOrderShipped) return;
    // Shipped half a day after creation: an order created at T ships at T + 43200.
    Logistics(db).ship(orderId, createdAt + kDay / 2);
    // Only a received seed is moved beyond what ship leaves.
    if (state == kOrderReceived) db.run("UPDATE orders SET state = ? WHERE id = ?", {kOrderReceived, orderId});
    if (!seed["commented"].boolValue()) return;
    // The same fixed comment text is added for every goods line of the order, copied row by row
    // from order_goods.
    db.run("INSERT INTO order_comments (order_id, goods_id, text) SELECT order_id, goods_id, ? FROM order_goods "
           "WHERE order_id = ?",
           {"宝贝收到了，包装完好，和描述一致。", orderId});
}

}  // namespace

void SeedOrders::giveTo(ShopServer& server, long long userId) {
    Database& db = server.database();
    // Any existing order of the user makes this a no-op, so a second call adds nothing.
    if (!db.queryOne("SELECT 1 FROM orders WHERE user_id = ?", {userId}).isNil()) return;
    kit::Value seed = server.catalogue().get("orders");
    long long addressId = addressOf(db, userId, seed["address"]);
    long long now = static_cast<long long>(kit::Date::now());
    for (const kit::Value& order : seed["orders"].items()) {
        // With days_ago 3, this gives now − 259200 − 3600: one hour before three days ago.
        long long createdAt = now - order["days_ago"].integerValue() * kDay - 3600;
        long long id = insertOrder(server, order, {userId, addressId, createdAt});
        bringToState(db, id, order, createdAt);
    }
}

}  // namespace shop
