// Submitting a checkout and paying an unpaid order: what reaches the database.

#include "ReleasedTogether.h"
#include "ShopUserFixture.h"
#include "WritesHeld.h"
#include "kit/foundation/Date.h"
#include "shopserver/FieldCipher.h"

namespace {

// The helpers save an address and return its id, add the order.ordersub command to a submission,
// and read a COUNT query aliased as n.
class OrderSubmitTest : public shoptest::ShopUserFixture {
protected:
    // The address carries an identity card number. The reply's msg is the new address id, which
    // later goes into submissions as addid.
    std::string addAddress() {
        return call({{"c", "address.add"}, {"username", "张三"}, {"phone", "13800000000"},
                     {"idcard", "11010519491231002X"}, {"province", "浙江省"}, {"city", "杭州市"},
                     {"area", "西湖区"}, {"detail", "文三路1号"}})["msg"]
            .text();
    }
    kit::Value submit(std::multimap<std::string, std::string> params) {
        params.emplace("c", "order.ordersub");
        return call(params);
    }
    long long count(const std::string& sql) { return row(sql)["n"].integerValue(); }
};

TEST_F(OrderSubmitTest, CartCheckoutMakesOneOrderFromTheServersPricesAndTakesTheStock) {
    call({{"c", "cart.add"}, {"goodsid", "101"}, {"num", "2"}});
    call({{"c", "cart.add"}, {"goodsid", "201"}, {"num", "2"}});
    std::string address = addAddress();
    kit::Value reply = submit({{"type", "2"}, {"sid", "4"}, {"addid", address}, {"payid", "1"}, {"total", "0.01"}});
    ASSERT_EQ(reply["status"].intValue(), 200) << reply.description();
    kit::Value msg = reply["msg"];
    EXPECT_EQ(msg["total"].text(), "443.12");  // 2 × (198.00 + 23.56 tax)
    EXPECT_FALSE(msg["order_sn"].text().empty());
    // The payment callback is the server's base address followed by pay/notify.
    EXPECT_EQ(msg["success_callback"].text(), server->baseAddress() + "pay/notify") << "the address the providers take";

    kit::Value order = row("SELECT * FROM orders");
    EXPECT_EQ(order["id"].stringValue(), msg["order_id"].text());
    EXPECT_EQ(order["amount"].text(), "443.12");
    EXPECT_EQ(order["tax"].text(), "47.12");
    EXPECT_EQ(order["state"].intValue(), 10);
    EXPECT_EQ(order["address_id"].stringValue(), address);
    kit::Value line = row("SELECT * FROM order_goods");
    EXPECT_EQ(line["goods_id"].text(), "201");
    EXPECT_EQ(line["num"].intValue(), 2);
    EXPECT_EQ(line["price"].text(), "198.00");
    EXPECT_EQ(row("SELECT num FROM goods_sold WHERE goods_id = '201'")["num"].intValue(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM cart WHERE goods_id = '201'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM cart WHERE goods_id = '101'"), 1);  // another store's line stays

    // Store 4's cart is empty now, so a second submission is refused and the order count stays at
    // 1.
    kit::Value again = submit({{"type", "2"}, {"sid", "4"}, {"addid", address}, {"payid", "1"}});
    EXPECT_EQ(again["status"].intValue(), 400);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM orders"), 1);
}

// Coupon 1 (20 off from 99) fits a checkout of 258.00, but coupon 2 needs 399, so only one coupon
// can be used. That gives 258.00 − 20 = 238.00. Submitting stores discount 20.00 and payment 2 and
// marks the user's coupon used (state 1), so the same coupon is refused the next time.
TEST_F(OrderSubmitTest, BuyNowWithACouponTakesTheDiscountOnce) {
    call({{"c", "coupon.couponShareSuccess"}, {"cpid", "1"}});  // 20 off from 99
    call({{"c", "coupon.couponShareSuccess"}, {"cpid", "2"}});  // 50 off from 399: not usable here
    call({{"c", "cart.add"}, {"goodsid", "103"}, {"num", "1"}});
    std::string address = addAddress();
    kit::Value checkout = call({{"c", "order.index"}, {"type", "1"}, {"num", "2"}, {"gdid", "1"}})["list"]["order"];
    ASSERT_EQ(checkout["canUse"].count(), 1u);
    // cl_id is the user's coupon id, and it is sent back as cpid.
    std::string couponId = checkout["coupon"]["cl_id"].text();
    EXPECT_EQ(checkout["coupon"]["coupon_amount"].text(), "20");
    EXPECT_EQ(checkout["discount"].text(), "20.00");
    EXPECT_EQ(checkout["total"].text(), "238.00");

    kit::Value reply = submit({{"type", "1"}, {"num", "2"}, {"gdid", "1"}, {"sid", "0"}, {"addid", address},
                               {"payid", "2"}, {"cpid", couponId}});
    ASSERT_EQ(reply["status"].intValue(), 200) << reply.description();
    EXPECT_EQ(reply["msg"]["total"].text(), "238.00");
    kit::Value order = row("SELECT * FROM orders");
    EXPECT_EQ(order["discount"].text(), "20.00");
    EXPECT_EQ(order["payment_id"].text(), "2");
    kit::Value line = row("SELECT * FROM order_goods");
    EXPECT_EQ(line["goods_id"].text(), "103");
    EXPECT_EQ(line["num"].intValue(), 2);
    EXPECT_EQ(row("SELECT state FROM user_coupons WHERE coupon_id = '1'")["state"].intValue(), 1);

    // A new cart line gives the second buy-now a variant again, so its refusal is not for an empty
    // cart.
    call({{"c", "cart.add"}, {"goodsid", "103"}, {"num", "1"}});
    kit::Value reused = submit({{"type", "1"}, {"num", "2"}, {"gdid", "1"}, {"addid", address}, {"payid", "1"},
                                {"cpid", couponId}});
    EXPECT_EQ(reused["status"].intValue(), 400);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM orders"), 1);
}

// Every case is refused with 400 and a message, and none of them writes anything. No order or
// goods_sold row appears, the one cart line stays, and the coupon stays unused.
TEST_F(OrderSubmitTest, RefusedSubmissionsChangeNothing) {
    // Coupon 2 needs 399, while one unit costs less, which makes the coupon-above-the-price case.
    call({{"c", "coupon.couponShareSuccess"}, {"cpid", "2"}});
    std::string couponId = row("SELECT id FROM user_coupons")["id"].stringValue();
    std::string address = addAddress();
    long long stranger = server->createUser("13700000001", "pass-word-3");
    // The stranger's address is inserted straight into the database. Its id comes from
    // lastInsertId.
    server->database().run("INSERT INTO addresses (user_id, true_name) VALUES (?, '李四')", {stranger});
    std::string strangersAddress = std::to_string(server->database().lastInsertId());
    struct Case {
        const char* what;
        std::multimap<std::string, std::string> params;
    } cases[] = {
        {"no address", {{"type", "1"}, {"num", "1"}, {"gdid", "1"}, {"payid", "1"}}},
        {"another user's address", {{"type", "1"}, {"num", "1"}, {"gdid", "1"}, {"addid", strangersAddress}, {"payid", "1"}}},
        {"unknown payment", {{"type", "1"}, {"num", "1"}, {"gdid", "1"}, {"addid", address}, {"payid", "9"}}},
        {"coupon above the price", {{"type", "1"}, {"num", "1"}, {"gdid", "1"}, {"addid", address}, {"payid", "1"}, {"cpid", couponId}}},
        {"more than the stock", {{"type", "1"}, {"num", "44"}, {"gdid", "1"}, {"addid", address}, {"payid", "1"}}},
        {"nothing in the cart", {{"type", "2"}, {"sid", "4"}, {"addid", address}, {"payid", "1"}}},
    };
    // The cart line is added only after the cases are built. It has to survive all of them, since
    // every case is refused.
    call({{"c", "cart.add"}, {"goodsid", "103"}, {"num", "1"}});
    for (const Case& c : cases) {
        kit::Value reply = submit(c.params);
        EXPECT_EQ(reply["status"].intValue(), 400) << c.what;
        EXPECT_FALSE(reply["errmsg"].text().empty()) << c.what;
    }
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM orders"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM goods_sold"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM cart"), 1);
    EXPECT_EQ(row("SELECT state FROM user_coupons")["state"].intValue(), 0);
    // Without addid, the refusal message is the prompt to add an address.
    EXPECT_EQ(submit({{"type", "1"}, {"num", "1"}, {"gdid", "1"}})["errmsg"].text(), "请添加地址");
}

// A buy-now of two units lowers the stock shown at checkout by 2, and cancelling the order gives
// it back. Buying again takes the 2 once more. A second cancel of the already cancelled order is
// refused and does not give the stock back again.
TEST_F(OrderSubmitTest, ACancelledOrderGivesItsGoodsBackToTheStock) {
    std::multimap<std::string, std::string> buyNow = {{"type", "1"}, {"num", "2"}, {"gdid", "1"}};
    // A buy-now takes the variant of the shopper's cart line, which the order removes.
    auto stock = [&] {
        if (count("SELECT COUNT(*) AS n FROM cart") == 0) call({{"c", "cart.add"}, {"goodsid", "103"}, {"num", "1"}});
        std::multimap<std::string, std::string> params = buyNow;
        params.emplace("c", "order.index");
        return call(params)["list"]["order"]["goodsList"][0]["goods"][0]["goods_stock"].integerValue();
    };
    long long before = stock();
    // The stock must cover two orders of 2 units each.
    ASSERT_GE(before, 4) << "the seed's goods needs a stock for two orders";

    std::multimap<std::string, std::string> params = buyNow;
    // params gains an address and a payment method, and is reused for the second submission.
    params.insert({{"addid", addAddress()}, {"payid", "1"}});
    std::string orderId = submit(params)["msg"]["order_id"].text();
    ASSERT_FALSE(orderId.empty());
    EXPECT_EQ(stock(), before - 2);

    kit::Value cancelled = call({{"c", "order.getOrderList"}, {"type", "5"}, {"action", "cancel"}, {"oid", orderId}});
    ASSERT_EQ(cancelled["status"].intValue(), 200) << cancelled.description();
    EXPECT_EQ(stock(), before) << "the cancelled order kept its goods from the stock";
    // stock() on the line before put a cart line back, so this buy-now has its variant.
    EXPECT_EQ(submit(params)["status"].intValue(), 200);
    EXPECT_EQ(stock(), before - 2);

    kit::Value again = call({{"c", "order.getOrderList"}, {"type", "5"}, {"action", "cancel"}, {"oid", orderId}});
    EXPECT_EQ(again["status"].intValue(), 400) << "the order was cancelled already";
    EXPECT_EQ(stock(), before - 2) << "a second cancel gave the goods back again";
}

// Cancels of one order that all read it unpaid before any of them writes, as a double tap or a
// resend can: one is taken, and the goods come back once. Another order of the goods keeps the count sold above nothing, so a
// second give-back would show.
TEST_F(OrderSubmitTest, CancelsSentTogetherGiveTheGoodsBackOnce) {
    constexpr int kCancels = 10;
    // COALESCE turns the sum of an empty goods_sold table into 0 instead of NULL.
    auto sold = [&] { return row("SELECT COALESCE(SUM(num), 0) AS n FROM goods_sold")["n"].integerValue(); };
    std::string address = addAddress();
    auto buyTwo = [&] {
        call({{"c", "cart.add"}, {"goodsid", "103"}, {"num", "1"}});
        kit::Value order = submit({{"type", "1"}, {"num", "2"}, {"gdid", "1"}, {"addid", address}, {"payid", "1"}});
        EXPECT_EQ(order["status"].intValue(), 200) << order.description();
        return order["msg"]["order_id"].text();
    };
    buyTwo();
    // The two orders of 2 units each bring the sold count to 4. Only the second order is
    // cancelled.
    std::string cancelled = buyTwo();
    ASSERT_EQ(sold(), 4);
    httplib::Params cancel{{"c", "order.getOrderList"}, {"type", "5"}, {"action", "cancel"}, {"oid", cancelled},
                           {"token", token}};
    int taken = 0;
    // The ten identical cancels are sent through lastBytesTogether inside writesHeldUntilWaiting,
    // with kCancels given to both.
    shoptest::writesHeldUntilWaiting(*server, kCancels, [&] {
        for (const std::string& body : shoptest::lastBytesTogether(server->port(), std::vector(kCancels, cancel))) {
            // Each reply body is decoded, and a status of 200 counts as a taken cancel.
            taken += kit::Json::decode(body).value["status"].integerValue() == 200 ? 1 : 0;
        }
    });
    // Exactly one cancel is taken, and the sold count falls by that order's 2 units only.
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(sold(), 2) << "the cancelled order's goods came back once";
}

// gotopay switches an unpaid order to payment 2 and answers the unchanged total of 109.00 for one
// untaxed 101. A stranger is refused. Once the order reads state 20, paying it again is refused
// even for its owner.
TEST_F(OrderSubmitTest, AnUnpaidOrderIsPaidLaterOnlyByItsOwner) {
    call({{"c", "cart.add"}, {"goodsid", "101"}, {"num", "1"}});
    std::string orderId =
        submit({{"type", "2"}, {"sid", "0"}, {"addid", addAddress()}, {"payid", "1"}})["msg"]["order_id"].text();
    kit::Value reply = call({{"c", "order.gotopay"}, {"oid", orderId}, {"payid", "2"}});
    ASSERT_EQ(reply["status"].intValue(), 200) << reply.description();
    EXPECT_EQ(reply["msg"]["order_id"].text(), orderId);
    EXPECT_EQ(reply["msg"]["total"].text(), "109.00");
    EXPECT_EQ(row("SELECT payment_id FROM orders")["payment_id"].text(), "2");

    std::string strangerToken = server->loginToken(server->createUser("13700000001", "pass-word-3"));
    kit::Value stranger = get({{"c", "order.gotopay"}, {"oid", orderId}, {"payid", "1"}, {"token", strangerToken}}).json;
    EXPECT_EQ(stranger["status"].intValue(), 400);
    // This updates every order row, and here there is just one.
    server->database().run("UPDATE orders SET state = 20");
    EXPECT_EQ(call({{"c", "order.gotopay"}, {"oid", orderId}, {"payid", "1"}})["status"].intValue(), 400);
}

TEST_F(OrderSubmitTest, ADeletedOrdersIdAndNumberAreNeverGivenAgain) {
    std::string address = addAddress();
    auto buy = [&] {
        call({{"c", "cart.add"}, {"goodsid", "101"}, {"num", "1"}});
        return submit({{"type", "2"}, {"sid", "0"}, {"addid", address}, {"payid", "1"}})["msg"];
    };
    kit::Value first = buy();
    ASSERT_FALSE(first["order_id"].text().empty());
    // The order is cancelled before it is deleted, since the list tests show an unpaid order
    // cannot be deleted.
    call({{"c", "order.orderDtail"}, {"oid", first["order_id"].text()}, {"action", "cancel"}});
    call({{"c", "order.orderDtail"}, {"oid", first["order_id"].text()}, {"action", "del"}});
    ASSERT_EQ(count("SELECT COUNT(*) AS n FROM orders"), 0) << "the latest order is gone";

    kit::Value second = buy();
    // The next order still gets a larger id and a different order_sn, even though the only earlier
    // order row is gone.
    EXPECT_GT(std::stoll(second["order_id"].text()), std::stoll(first["order_id"].text()));
    EXPECT_NE(second["order_sn"].text(), first["order_sn"].text());
    EXPECT_EQ(row("SELECT order_sn FROM orders")["order_sn"].text(), second["order_sn"].text());
}

// The order keeps its own copy of the address. Editing and then deleting the address-book entry
// leaves what the detail shows unchanged. The list shows the same address text as the detail.
TEST_F(OrderSubmitTest, AnOrderKeepsItsAddressThroughAnEditAndADeleteOfTheAddress) {
    std::string address = addAddress();
    call({{"c", "cart.add"}, {"goodsid", "101"}, {"num", "1"}});
    std::string orderId =
        submit({{"type", "2"}, {"sid", "0"}, {"addid", address}, {"payid", "1"}})["msg"]["order_id"].text();
    // shown checks that the list's address equals the detail's. It then joins name, phone, area
    // and street with "|".
    auto shown = [&] {
        kit::Value detail = call({{"c", "order.orderDtail"}, {"oid", orderId}})["list"];
        kit::Value listed = call({{"c", "order.getOrderList"}, {"type", "1"}})["list"][0];
        EXPECT_EQ(listed["address"], detail["address"]);
        return detail["true_name"].text() + "|" + detail["mob_phone"].text() + "|" + detail["area_info"].text() + "|" +
               detail["address"].text();
    };
    // area_info is the province, city and area run together.
    const std::string submitted = "张三|13800000000|浙江省杭州市西湖区|文三路1号";
    EXPECT_EQ(shown(), submitted);
    // unseal is an SQL function on the server's database. It gives back the identity card number
    // that was submitted.
    EXPECT_EQ(row("SELECT unseal(id_card) AS id_card FROM order_addresses")["id_card"].text(), "11010519491231002X");
    EXPECT_TRUE(shop::FieldCipher::isSealed(row("SELECT id_card FROM order_addresses")["id_card"].text()))
        << "the order's copy of the identity card is sealed as the address book's is";

    call({{"c", "address.edit"}, {"id", address}, {"username", "李四"}, {"phone", "13900000000"},
          {"idcard", "110105194912310038"}, {"province", "江苏省"}, {"city", "南京市"}, {"area", "玄武区"},
          {"detail", "中山路2号"}});
    ASSERT_EQ(row("SELECT true_name FROM addresses")["true_name"].text(), "李四") << "the edit went through";
    EXPECT_EQ(shown(), submitted);
    call({{"c", "address.getAddressList"}, {"id", address}, {"action", "del"}});
    ASSERT_EQ(count("SELECT COUNT(*) AS n FROM addresses"), 0) << "the delete went through";
    EXPECT_EQ(shown(), submitted);
}

TEST_F(OrderSubmitTest, ACouponPastItsEndDayIsNeitherOfferedNorAccepted) {
    call({{"c", "coupon.couponShareSuccess"}, {"cpid", "1"}});  // 20 off from 99
    std::string couponId = row("SELECT id FROM user_coupons")["id"].stringValue();
    // A copy of the catalogue's coupons is edited and put back through set.
    kit::Value coupons = server->catalogue().get("coupons").copy();
    ASSERT_EQ(coupons[0]["coupon_id"].text(), "1");
    kit::Value ended = coupons[0].copy();
    // The end day becomes yesterday, formatted yyyy-MM-dd.
    ended.set("coupon_end", kit::Date::format(kit::Date::now() - 24 * 3600, "yyyy-MM-dd"));
    coupons.replaceAt(0, ended);
    server->catalogue().set("coupons", coupons);

    std::string address = addAddress();
    call({{"c", "cart.add"}, {"goodsid", "103"}, {"num", "1"}});
    kit::Value checkout = call({{"c", "order.index"}, {"type", "1"}, {"num", "2"}, {"gdid", "1"}})["list"]["order"];
    EXPECT_EQ(checkout["canUse"].count(), 0u);
    // The expired coupon is neither listed as usable nor picked. A submission naming it is
    // refused, no order is written, and the coupon stays unused.
    EXPECT_TRUE(checkout["coupon"].isAbsent());
    kit::Value reply = submit({{"type", "1"}, {"num", "2"}, {"gdid", "1"}, {"addid", address}, {"payid", "1"},
                               {"cpid", couponId}});
    EXPECT_EQ(reply["status"].intValue(), 400);
    EXPECT_EQ(reply["errmsg"].text(), "优惠券不可用");
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM orders"), 0);
    EXPECT_EQ(row("SELECT state FROM user_coupons")["state"].intValue(), 0);
}

// A taxed line pays its goods' rate of its own variant's price, the same wherever the amount shows:
// the goods page, the cart, the checkout, the order and its payment.
TEST_F(OrderSubmitTest, ATaxedLinesTaxIsItsGoodsRateOfItsOwnVariantsPrice) {
    // Each case names one variant, its store, a quantity, and the price, tax and total expected
    // everywhere that amount is shown.
    struct Case {
        const char* variant;
        const char* store;
        int num;
        const char* price;
        const char* unitTax;  // 11.9 % of the price, to the fen
        const char* lineTax;
        const char* total;
    } cases[] = {
        {"602", "2", 2, "89.00", "10.59", "21.18", "199.18"},   // the family's first variant costs 79.00
        {"902", "0", 1, "369.00", "43.91", "43.91", "412.91"},  // the family's first variant costs 359.00
        {"201", "4", 3, "198.00", "23.56", "70.68", "664.68"},  // the family's own price
        {"102", "0", 1, "119.00", "0.00", "0.00", "119.00"},    // goods without tax
    };
    std::string address = addAddress();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        kit::Value detail = get({{"c", "goods.getGoodDetail"}, {"goodsid", c.variant}}).json["list"];
        EXPECT_EQ(detail["goods_price"].text(), c.price);
        EXPECT_EQ(detail["tax"].text(), c.unitTax) << "the goods page";

        // Each earlier case's order removed its store's cart line, so the cart holds only this
        // case's store.
        call({{"c", "cart.add"}, {"goodsid", c.variant}, {"num", std::to_string(c.num)}});
        kit::Value stores = call({{"c", "cart.index"}})["list"];
        ASSERT_EQ(stores.count(), 1u);
        EXPECT_EQ(stores[0]["totalTax"].text(), c.lineTax) << "the cart";
        EXPECT_EQ(stores[0]["total"].text(), c.total) << "the cart";

        kit::Value checkout = call({{"c", "order.index"}, {"type", "2"}, {"sid", c.store}})["list"]["order"];
        EXPECT_EQ(checkout["totalTax"].text(), c.lineTax) << "the checkout";
        EXPECT_EQ(checkout["total"].text(), c.total) << "the checkout";

        kit::Value placed = submit({{"type", "2"}, {"sid", c.store}, {"addid", address}, {"payid", "1"}})["msg"];
        EXPECT_EQ(placed["total"].text(), c.total) << "the order";
        std::string orderId = placed["order_id"].text();
        kit::Value order = server->database().queryOne("SELECT amount, tax FROM orders WHERE id = ?", {orderId});
        EXPECT_EQ(order["tax"].text(), c.lineTax);
        EXPECT_EQ(order["amount"].text(), c.total);
        kit::Value line = server->database().queryOne("SELECT tax FROM order_goods WHERE order_id = ?", {orderId});
        EXPECT_EQ(line["tax"].text(), c.lineTax);
        kit::Value shown = call({{"c", "order.orderDtail"}, {"oid", orderId}})["list"];
        EXPECT_EQ(shown["totalTax"].text(), c.lineTax) << "the order's page";
        // Switching the payment method to 2 keeps the same total.
        kit::Value payment = call({{"c", "order.gotopay"}, {"oid", orderId}, {"payid", "2"}})["msg"];
        EXPECT_EQ(payment["total"].text(), c.total) << "the payment";
    }
}

// Coupon 1 (20 off from 99) on a checkout of 258.00, with its days moved about today.
TEST_F(OrderSubmitTest, ACouponIsUsableFromItsStartDayThroughItsEndDay) {
    // Each case moves the start and end days relative to now. Both days count as usable.
    constexpr double kDay = 24 * 3600;
    struct Case {
        const char* what;
        int startDays;
        int endDays;
        bool usable;
    } cases[] = {
        {"starts tomorrow", 1, 30, false},
        {"starts today", 0, 30, true},
        {"ends today", -30, 0, true},
        {"one day only, today", 0, 0, true},
    };
    call({{"c", "coupon.couponShareSuccess"}, {"cpid", "1"}});
    std::string couponId = row("SELECT id FROM user_coupons")["id"].stringValue();
    std::string address = addAddress();
    // Every case starts from the unchanged seed coupons.
    const kit::Value seed = server->catalogue().get("coupons").copy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::Value coupons = seed.copy();
        kit::Value moved = coupons[0].copy();
        double now = kit::Date::now();
        moved.set("coupon_start", kit::Date::format(now + c.startDays * kDay, "yyyy-MM-dd"));
        moved.set("coupon_end", kit::Date::format(now + c.endDays * kDay, "yyyy-MM-dd"));
        coupons.replaceAt(0, moved);
        server->catalogue().set("coupons", coupons);
        // A usable case marks the coupon used, so each case first resets it to unused.
        server->database().run("UPDATE user_coupons SET state = 0");

        // Each case adds a 103 cart line for the buy-now of 2, which makes a checkout of 258.00,
        // or 238.00 with the coupon.
        call({{"c", "cart.add"}, {"goodsid", "103"}, {"num", "2"}});
        kit::Value checkout = call({{"c", "order.index"}, {"type", "1"}, {"num", "2"}, {"gdid", "1"}})["list"]["order"];
        EXPECT_EQ(checkout["canUse"].count(), c.usable ? 1u : 0u);
        EXPECT_EQ(checkout["coupon"]["cl_id"].text(), c.usable ? couponId : "");
        kit::Value reply = submit({{"type", "1"}, {"num", "2"}, {"gdid", "1"}, {"addid", address}, {"payid", "1"},
                                   {"cpid", couponId}});
        EXPECT_EQ(reply["status"].intValue(), c.usable ? 200 : 400) << reply.description();
        // A refused reply has no msg total, so its text is empty.
        EXPECT_EQ(reply["msg"]["total"].text(), c.usable ? "238.00" : "");
        EXPECT_EQ(row("SELECT state FROM user_coupons")["state"].intValue(), c.usable ? 1 : 0);
    }
}

}  // namespace
