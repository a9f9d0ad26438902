// The cart by store and its changes, each answered with the whole cart.

#include "ShopUserFixture.h"

namespace {

class CartActionsTest : public shoptest::ShopUserFixture {
protected:
    // Adds c=cart.index to whatever action the caller passes, so every change is answered with the
    // whole cart and the test reads the result from that same reply.
    kit::Value cart(std::multimap<std::string, std::string> params = {}) {
        params.emplace("c", "cart.index");
        return call(params);
    }
};

TEST_F(CartActionsTest, ListsTheLinesByStoreWithTheSelectedAmounts) {
    EXPECT_FALSE(cart().has("list"));  // an empty cart: the empty view
    call({{"c", "cart.add"}, {"goodsid", "101"}, {"num", "1"}});
    call({{"c", "cart.add"}, {"goodsid", "201"}, {"num", "1"}});
    call({{"c", "cart.add"}, {"goodsid", "301"}, {"num", "2"}});
    // Two stores in store order: goods 101 under store 0, and 201 and 301 together under store 4,
    // whose selected total is 198 + 2 × 89 = 376.
    kit::Value stores = cart()["list"];
    ASSERT_EQ(stores.count(), 2u);
    EXPECT_EQ(stores[0]["store_id"].text(), "0");
    EXPECT_EQ(stores[1]["store_id"].text(), "4");
    EXPECT_EQ(stores[1]["goodsList"][0]["goods"].count(), 2u);
    EXPECT_EQ(stores[1]["storelist"].intValue(), 1);
    EXPECT_EQ(stores[1]["totalPrice"].text(), "376.00");  // 198 + 2 × 89

    // Deselecting 301 (state 0) takes its 2 × 89 out of the selected total, 376 − 178 = 198, and
    // store 4's storelist drops from 1 to 0.
    kit::Value line = cart({{"action", "edit"}, {"goodsid", "301"}, {"state", "0"}})["list"][1];
    EXPECT_EQ(line["storelist"].intValue(), 0);
    EXPECT_EQ(line["totalPrice"].text(), "198.00");
    EXPECT_EQ(line["goodsList"][0]["goods"][1]["status"].intValue(), 0);

    // listedit 2 on store 4 gives storelist 2 and a selected goods_num of "0"; listedit 1 then
    // brings storelist back to 1.
    kit::Value none = cart({{"action", "list"}, {"sid", "4"}, {"listedit", "2"}})["list"][1];
    EXPECT_EQ(none["storelist"].intValue(), 2);
    EXPECT_EQ(none["goods_num"].text(), "0");
    EXPECT_EQ(cart({{"action", "list"}, {"sid", "4"}, {"listedit", "1"}})["list"][1]["storelist"].intValue(), 1);
    EXPECT_EQ(stores[0]["storelist"].intValue(), 1);  // another store's selection is untouched
}

TEST_F(CartActionsTest, QuantityStaysWithinOneTheStockAndThePurchaseLimit) {
    call({{"c", "cart.add"}, {"goodsid", "101"}, {"num", "1"}});  // limit 5, stock 17
    call({{"c", "cart.add"}, {"goodsid", "201"}, {"num", "1"}});  // no limit, stock 24
    struct Case {
        const char* goods;
        const char* num;
        int status;
    } cases[] = {{"101", "5", 200}, {"101", "6", 400}, {"101", "0", 400}, {"101", "abc", 400},
                 {"201", "24", 200}, {"201", "25", 400}, {"999", "1", 400}};
    for (const Case& c : cases) {
        kit::Value reply = cart({{"action", "edit"}, {"goodsid", c.goods}, {"num", c.num}});
        EXPECT_EQ(reply["status"].intValue(), c.status) << c.goods << " × " << c.num;
    }
    // The refused edits leave the quantities as the last accepted edit set them.
    EXPECT_EQ(row("SELECT num FROM cart WHERE goods_id = '101'")["num"].intValue(), 5);
    EXPECT_EQ(row("SELECT num FROM cart WHERE goods_id = '201'")["num"].intValue(), 24);
    // Recording 20 sold of goods 201 lowers its reported stock from 24 to 24 − 20 = 4.
    server->database().run("INSERT INTO goods_sold (goods_id, num) VALUES ('201', 20)");
    EXPECT_EQ(cart()["list"][1]["goodsList"][0]["goods"][0]["goods_stock"].text(), "4");
    EXPECT_EQ(call({{"c", "cart.add"}, {"goodsid", "202"}, {"num", "38"}})["status"].intValue(), 400);
}

TEST_F(CartActionsTest, DeletingRemovesOnlyThatLine) {
    call({{"c", "cart.add"}, {"goodsid", "101"}, {"num", "1"}});
    call({{"c", "cart.add"}, {"goodsid", "102"}, {"num", "1"}});
    kit::Value stores = cart({{"action", "del"}, {"goodsid", "101"}})["list"];
    ASSERT_EQ(stores[0]["goodsList"][0]["goods"].count(), 1u);
    EXPECT_EQ(stores[0]["goodsList"][0]["goods"][0]["goods_id"].text(), "102");
    EXPECT_EQ(cart({{"action", "del"}, {"goodsid", "101"}})["status"].intValue(), 400);  // deleted already
    // Deleting the last line leaves an empty cart, which is answered without a list.
    EXPECT_FALSE(cart({{"action", "del"}, {"goodsid", "102"}}).has("list"));
}

TEST_F(CartActionsTest, AChangeReachesOnlyTheShoppersOwnLine) {
    // The other shopper's requests name its own token, so its line is kept apart from the test
    // shopper's.
    std::string otherToken = server->loginToken(server->createUser("13700000001", "pass-word-3"));
    get({{"c", "cart.add"}, {"goodsid", "101"}, {"num", "1"}, {"token", otherToken}});
    auto othersCart = [&] { return get({{"c", "cart.index"}, {"token", otherToken}}).json; };
    const kit::Value othersBefore = othersCart()["list"];
    ASSERT_EQ(othersBefore.count(), 1u);

    // Both shoppers now hold a line for goods 101, so a change by goods id must reach only the
    // caller's line. Deletion comes last so that both edits still find the line.
    call({{"c", "cart.add"}, {"goodsid", "101"}, {"num", "1"}});
    struct Case {
        const char* what;
        std::multimap<std::string, std::string> params;
    } cases[] = {
        {"quantity", {{"action", "edit"}, {"goodsid", "101"}, {"num", "3"}}},
        {"selection", {{"action", "edit"}, {"goodsid", "101"}, {"state", "0"}}},
        {"deletion", {{"action", "del"}, {"goodsid", "101"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cart(c.params)["status"].intValue(), 200) << c.what;
        // The other cart is compared whole against its first snapshot after every change.
        EXPECT_EQ(othersCart()["list"], othersBefore) << "another shopper's line followed the " << c.what;
    }
}

}  // namespace
