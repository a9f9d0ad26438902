// The checkout page of buy now and of a cart store, as the checkout reads it.

#include "ShopUserFixture.h"

namespace {

using OrderActionsTest = shoptest::ShopUserFixture;

// Buy now (type 1) takes the variant of the cart line added last, here 103 and not 102, and orders
// num of it, 2, instead of the cart line's quantity of 1. The expected totalPrice of 258.00 is for
// those two units. The reply offers both payment methods with alipay first. No address has been
// saved, so the reply has no address key at all.
TEST_F(OrderActionsTest, BuyNowOrdersTheVariantAddedLastWithTheChosenQuantity) {
    call({{"c", "cart.add"}, {"goodsid", "102"}, {"num", "1"}});
    call({{"c", "cart.add"}, {"goodsid", "103"}, {"num", "1"}});
    kit::Value reply = call({{"c", "order.index"}, {"type", "1"}, {"num", "2"}, {"gdid", "1"}});
    ASSERT_EQ(reply["status"].intValue(), 200) << reply.description();
    kit::Value order = reply["list"]["order"];
    kit::Value line = order["goodsList"][0]["goods"][0];
    EXPECT_EQ(line["goods_id"].text(), "103");
    EXPECT_EQ(line["goods_num"].text(), "2");
    EXPECT_EQ(line["goods_spec"].text(), "XL号");
    EXPECT_EQ(order["goods_num"].text(), "2");
    EXPECT_EQ(order["totalPrice"].text(), "258.00");
    EXPECT_EQ(order["store_name"].text(), "Kelvora自营");
    EXPECT_EQ(reply["list"]["paylist"].count(), 2u);
    EXPECT_EQ(reply["list"]["paylist"][0]["payment_code"].text(), "alipay");
    EXPECT_FALSE(reply["list"].has("address"));

    // Adding 102 a second time makes it the newest cart line, so the same buy-now request now
    // picks 102 over 103.
    call({{"c", "cart.add"}, {"goodsid", "102"}, {"num", "1"}});  // chosen again: now it is the last
    line = call({{"c", "order.index"}, {"type", "1"}, {"num", "1"}, {"gdid", "1"}})["list"]["order"]["goodsList"][0]
               ["goods"][0];
    EXPECT_EQ(line["goods_id"].text(), "102");
}

// Goods 901, ordered under gdid 9, carries tax: 359.00 × 0.119 = 42.721, which rounds to 42.72 at
// the fen. The total is the price plus that tax.
TEST_F(OrderActionsTest, TaxedGoodsCarryTheirTaxInTheTotal) {
    call({{"c", "cart.add"}, {"goodsid", "901"}, {"num", "1"}});
    kit::Value order = call({{"c", "order.index"}, {"type", "1"}, {"num", "1"}, {"gdid", "9"}})["list"]["order"];
    EXPECT_EQ(order["totalTax"].text(), "42.72");  // 11.9% of 359.00, as the tax notice says
    EXPECT_DOUBLE_EQ(order["total"].doubleValue(), order["totalPrice"].doubleValue() + 42.72);
}

// The first call finds an empty cart and so has nothing to buy, which gives 400. Type 3 is not a
// checkout kind the server takes, which also gives 400. The last request goes through get, which
// sends no login token, so it is refused with 402 for having no user instead of 400.
TEST_F(OrderActionsTest, NothingToOrderOrNoUserIsRefused) {
    EXPECT_EQ(call({{"c", "order.index"}, {"type", "1"}, {"num", "1"}, {"gdid", "1"}})["status"].intValue(), 400);
    EXPECT_EQ(call({{"c", "order.index"}, {"type", "3"}})["status"].intValue(), 400);
    EXPECT_EQ(get({{"c", "order.index"}, {"type", "1"}, {"gdid", "1"}}).json["status"].intValue(), 402);
}

TEST_F(OrderActionsTest, CartCheckoutTakesTheLinesOfOneStore) {
    call({{"c", "cart.add"}, {"goodsid", "101"}, {"num", "1"}});
    // goods.addToCart answers with the variant id to add, and that id is then used as the cart
    // line's goodsid.
    std::string storeGoods = get({{"c", "goods.addToCart"}, {"goodsid", "2"}}).json["list"]["goods_id"].text();
    call({{"c", "cart.add"}, {"goodsid", storeGoods}, {"num", "1"}});
    kit::Value own = call({{"c", "order.index"}, {"type", "2"}, {"sid", "0"}})["list"]["order"];
    ASSERT_EQ(own["goodsList"][0]["goods"].count(), 1u);
    EXPECT_EQ(own["goodsList"][0]["goods"][0]["goods_id"].text(), "101");
    kit::Value store = call({{"c", "order.index"}, {"type", "2"}, {"sid", "4"}})["list"]["order"];
    ASSERT_EQ(store["goodsList"][0]["goods"].count(), 1u);
    EXPECT_EQ(store["store_id"].text(), "4");
}

}  // namespace
