// The orders of a user: the list by state, the detail, the changes each state offers, the parcel's
// tracking and the shipping messages, the comments with their photos, and nothing of another
// user's orders. The seed gives the user, in this order: 1 unpaid, 2 paid, 3 shipped, 4 received
// (two goods), 5 received and commented, 6 cancelled.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ShopUserFixture.h"
#include "TinyJpeg.h"
#include "shopserver/Database.h"
#include "shopserver/actions/Logistics.h"
#include "shopserver/actions/SeedOrders.h"

namespace {

using kit::Value;
using shoptest::tinyJpeg;

// Each test starts with the six seed orders given to the fixture's user. The helpers wrap the list
// tabs, the order changes, state reads straight from the database, and photo uploads.
class OrderListActionsTest : public shoptest::ShopUserFixture {
protected:
    void SetUp() override {
        ShopUserFixture::SetUp();
        // The seed runs after the base SetUp, so server and userId already exist. The tests refer
        // to the seed's orders by the ids 1 to 6.
        shop::SeedOrders::giveTo(*server, userId);
    }
    Value list(const std::string& type) { return call({{"c", "order.getOrderList"}, {"type", type}}); }
    // The ids are kept in reply order, so comparing them also checks that the list runs newest
    // first.
    std::vector<std::string> idsOf(const Value& reply) {
        std::vector<std::string> ids;
        for (const Value& order : reply["list"].items()) ids.push_back(order["order_id"].text());
        return ids;
    }
    // The state is read from the orders table, not from a reply. Once the row is deleted this
    // value is nil, which the tests count as -1.
    Value state(int orderId) {
        return row("SELECT state FROM orders WHERE id = " + std::to_string(orderId))["state"];
    }
    // An action on order oid can go through the list endpoint or the detail endpoint. Type 5 is
    // the all-orders tab, so a list reply covers every order.
    Value change(const std::string& c, const std::string& action, int orderId) {
        return call({{"c", c}, {"type", "5"}, {"action", action}, {"oid", std::to_string(orderId)}});
    }
    // This posts one multipart photo for goods gid on order 4. The part is labelled image/png
    // while the test passes JPEG bytes, and a valid JPEG is still accepted. An empty tokenOf means
    // the fixture user's own token is used.
    Value photo(const std::string& goodsId, const std::string& bytes, const std::string& tokenOf = "") {
        return postForm({{"action", "submit", "", ""}, {"c", "order.orderCommentlist", "", ""}, {"client", "1", "", ""},
                         {"gid", goodsId, "", ""}, {"oid", "4", "", ""},
                         {"token", tokenOf.empty() ? token : tokenOf, "", ""}, {"type", "2", "", ""},
                         {"images", bytes, "photo.jpg", "image/png"}})
            .json;
    }
};

// Tabs 5 and 0 both list all six orders newest first. Tabs 1 to 4 each list only the single seed
// order in that state, and every reply carries the two payment methods.
TEST_F(OrderListActionsTest, EachTabListsTheOrdersOfItsStateWithTheirButtons) {
    struct Case {
        const char* type;
        std::vector<std::string> ids;
    };
    for (const Case& c : {Case{"5", {"6", "5", "4", "3", "2", "1"}}, Case{"0", {"6", "5", "4", "3", "2", "1"}},
                          Case{"1", {"1"}}, Case{"2", {"2"}}, Case{"3", {"3"}}, Case{"4", {"4"}}}) {
        Value reply = list(c.type);
        EXPECT_EQ(reply["status"].intValue(), 200);
        EXPECT_EQ(idsOf(reply), c.ids) << "type " << c.type;
        EXPECT_EQ(reply["paylist"].count(), 2u);
    }
    struct Flags {
        const char* status;
        // These are the buttons the list offers for one order, each given as 0 or 1.
        int pay, cancel, following, confirm, comment, del;
    };
    // Keyed by seed order id: the unpaid order may be paid or cancelled, and the paid one offers
    // nothing. The shipped order may be followed or confirmed, and the received one followed,
    // commented or deleted. The completed order may be followed or deleted, and the cancelled one
    // only deleted.
    const std::map<std::string, Flags> expected = {
        {"1", {"待付款", 1, 1, 0, 0, 0, 0}}, {"2", {"待发货", 0, 0, 0, 0, 0, 0}}, {"3", {"待收货", 0, 0, 1, 1, 0, 0}},
        {"4", {"待评价", 0, 0, 1, 0, 1, 1}}, {"5", {"已完成", 0, 0, 1, 0, 0, 1}}, {"6", {"已取消", 0, 0, 0, 0, 0, 1}},
    };
    const Value all = list("5");
    for (const Value& order : all["list"].items()) {
        const Flags& f = expected.at(order["order_id"].text());
        SCOPED_TRACE(order["order_id"].text());
        EXPECT_EQ(order["order_status"].text(), f.status);
        EXPECT_EQ(order["pay_promptly"].intValue(), f.pay);
        EXPECT_EQ(order["order_cancel"].intValue(), f.cancel);
        EXPECT_EQ(order["order_following"].intValue(), f.following);
        EXPECT_EQ(order["order_confirm"].intValue(), f.confirm);
        EXPECT_EQ(order["order_comment"].intValue(), f.comment);
        EXPECT_EQ(order["order_delete"].intValue(), f.del);
    }
    // Order 4 holds two goods lines whose quantities add up to 3.
    Value received = list("4")["list"][0];
    EXPECT_EQ(received["goodlist"].count(), 2u);
    EXPECT_EQ(received["total_num"].text(), "3");
}

// The whole case list runs twice, once through the list endpoint and once through the detail
// endpoint, on a fresh seed each time. The cases depend on their order: after receive 3 moves the
// order to 40, a second receive of it is refused. Only the cancelled order 6 and the completed
// order 5 can be deleted.
TEST_F(OrderListActionsTest, ChangesApplyOnlyInTheStatesThatOfferThem) {
    struct Case {
        const char* action;
        int order;
        bool allowed;
        int stateAfter;  // -1: the order is gone
    };
    // Order 99 does not exist, so cancelling it is refused and its state reads nil, counted as -1.
    const std::vector<Case> cases = {
        {"receive", 1, false, 10}, {"cancel", 3, false, 30}, {"del", 2, false, 20}, {"del", 1, false, 10},
        {"del", 3, false, 30},     {"ship", 2, false, 20},   {"cancel", 1, true, 0}, {"receive", 3, true, 40},
        {"receive", 3, false, 40}, {"del", 6, true, -1},     {"del", 5, true, -1},   {"cancel", 99, false, -1},
    };
    for (const char* action : {"order.getOrderList", "order.orderDtail"}) {
        shop::Database& db = server->database();
        // Deleting the user's orders and seeding again lets the second pass start from the seed
        // states.
        db.run("DELETE FROM orders WHERE user_id = ?", {userId});
        shop::SeedOrders::giveTo(*server, userId);
        // Ids are never given twice: the seed's orders come again under new ids, in the same order.
        int first = static_cast<int>(db.queryOne("SELECT MIN(id) AS id FROM orders WHERE user_id = ?", {userId})["id"].integerValue());
        for (const Case& c : cases) {
            // This maps a seed position to the order's current id. For example, with first = 7,
            // case order 3 becomes id 9.
            int order = c.order + first - 1;
            SCOPED_TRACE(std::string(action) + " " + c.action + " " + std::to_string(order));
            // The whole list is saved before the change, so a refusal can be shown to leave every
            // order as it was.
            Value before = list("5");
            Value reply = change(action, c.action, order);
            EXPECT_EQ(reply["status"].intValue(), c.allowed ? 200 : 400);
            if (!c.allowed) {
                EXPECT_FALSE(reply["errmsg"].text().empty());
                EXPECT_EQ(list("5"), before) << "a refused change changes nothing";
            }
            // A deleted order has no state and is compared as -1.
            EXPECT_EQ(state(order).isNil() ? -1 : state(order).intValue(), c.stateAfter);
        }
    }
}

// A change's reply is the refreshed list or detail itself. After cancelling order 1, the last
// entry (the oldest order) shows the cancelled status. Deleting through the detail endpoint
// answers 200 with a nil list.
TEST_F(OrderListActionsTest, TheChangedListAndDetailAreTheAnswer) {
    Value listed = change("order.getOrderList", "cancel", 1);
    EXPECT_EQ(idsOf(listed), (std::vector<std::string>{"6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(listed["list"][5]["order_status"].text(), "已取消");
    Value detail = change("order.orderDtail", "receive", 3);
    EXPECT_EQ(detail["list"]["order_status"].text(), "待评价");
    EXPECT_EQ(detail["list"]["order_state"].intValue(), 40);
    Value deleted = change("order.orderDtail", "del", 6);
    EXPECT_EQ(deleted["status"].intValue(), 200);
    EXPECT_TRUE(deleted["list"].isNil());
}

// For the unpaid order, totalPrice equals total and there is no shipping notice. For the shipped
// order 3, the notice contains the text of its latest step.
TEST_F(OrderListActionsTest, TheDetailHoldsTheAddressAmountsAndTheLatestStep) {
    Value unpaid = call({{"c", "order.orderDtail"}, {"oid", "1"}})["list"];
    EXPECT_EQ(unpaid["order_state"].intValue(), 10);
    EXPECT_EQ(unpaid["order_sn"].text(), "KV0000000001");
    EXPECT_EQ(unpaid["payment_name"].text(), "支付宝");
    EXPECT_EQ(unpaid["true_name"].text(), "林晓雯");
    EXPECT_EQ(unpaid["totalPrice"], unpaid["total"]);
    EXPECT_EQ(unpaid["paylist"].count(), 2u);
    EXPECT_EQ(unpaid["ex_notice"].text(), "");
    Value shipped = call({{"c", "order.orderDtail"}, {"oid", "3"}})["list"];
    EXPECT_NE(shipped["ex_notice"].text().find("已签收"), std::string::npos);
}

// The shipped order has five tracking steps, with the signed-for step first and the pick-up step
// last. The paid order 2 shows a single waiting step. Logistics::ship refuses the unpaid order 1,
// then ships order 2 with time 2000000000, which moves it to state 30. The shipping messages then
// number four, with order 2 first.
TEST_F(OrderListActionsTest, TrackingShowsTheStepsNewestFirstAndThePaidOrderWaiting) {
    Value shipped = call({{"c", "order.orderDelive"}, {"oid", "3"}})["list"];
    EXPECT_EQ(shipped["orderstate"].text(), "已签收");
    EXPECT_EQ(shipped["e_name"].text(), "顺丰速运");
    EXPECT_EQ(shipped["ship_code"].text(), "SF3300000003");
    const Value steps = shipped["content"]["data"];
    ASSERT_EQ(steps.count(), 5u);
    EXPECT_NE(steps[0]["context"].text().find("签收"), std::string::npos);
    EXPECT_NE(steps[4]["context"].text().find("已收取快件"), std::string::npos);
    // The time texts are compared as strings. Each one must be strictly greater than the next, so
    // the steps run newest first with no equal times.
    for (std::size_t i = 1; i < steps.count(); ++i) EXPECT_GT(steps[i - 1]["time"].text(), steps[i]["time"].text());

    Value paid = call({{"c", "order.orderDelive"}, {"oid", "2"}})["list"];
    EXPECT_EQ(paid["orderstate"].text(), "待发货");
    ASSERT_EQ(paid["content"]["data"].count(), 1u);
    EXPECT_EQ(paid["content"]["data"][0]["context"].text(), "您的订单已付款，等待商家发货");

    EXPECT_FALSE(shop::Logistics(server->database()).ship(1, 0)) << "an unpaid order is not shipped";
    EXPECT_TRUE(shop::Logistics(server->database()).ship(2, 2000000000));
    EXPECT_EQ(state(2).intValue(), 30);
    Value messages = call({{"c", "message.getOrderShip"}})["list"]["msglist"];
    ASSERT_EQ(messages.count(), 4u);
    EXPECT_EQ(messages[0]["order_id"].text(), "2");
    EXPECT_EQ(messages[0]["order_state"].text(), "已签收");
    EXPECT_EQ(messages[0]["order_num"].text(), "1");
}

// A second user sees an empty list. Every action naming the first user's orders answers 400 with a
// nil list, including paying, tracking and comment listing. The second user's photo upload is
// refused too, and orders 1 and 6 keep their states 10 and 0.
TEST_F(OrderListActionsTest, AnotherUsersOrdersAreNeitherSeenNorChanged) {
    long long other = server->createUser("13600000000", "pass-word-3", "别人");
    std::string otherToken = server->loginToken(other);
    // Each request goes through get with the other user's token added, instead of through call.
    auto as = [&](std::multimap<std::string, std::string> params) {
        params.emplace("token", otherToken);
        return get(params).json;
    };
    EXPECT_EQ(as({{"c", "order.getOrderList"}, {"type", "5"}})["list"].count(), 0u);
    for (const auto& params : std::vector<std::multimap<std::string, std::string>>{
             {{"c", "order.orderDtail"}, {"oid", "1"}},
             {{"c", "order.getOrderList"}, {"type", "5"}, {"action", "cancel"}, {"oid", "1"}},
             {{"c", "order.orderDtail"}, {"oid", "6"}, {"action", "del"}},
             {{"c", "order.orderDelive"}, {"oid", "3"}},
             {{"c", "order.orderCommentlist"}, {"oid", "4"}},
             {{"c", "order.gotopay"}, {"oid", "1"}, {"payid", "1"}}}) {
        Value reply = as(params);
        EXPECT_EQ(reply["status"].intValue(), 400) << params.begin()->second;
        EXPECT_TRUE(reply["list"].isNil());
    }
    EXPECT_EQ(photo("701", tinyJpeg(), otherToken)["status"].intValue(), 400);
    EXPECT_EQ(state(1).intValue(), 10);
    EXPECT_EQ(state(6).intValue(), 0);
    EXPECT_EQ(as({{"c", "message.getOrderShip"}})["list"]["msglist"].count(), 0u);
}

// Comments are made on the received order 4, which lists two goods; passing gid narrows the list
// to one, and the shipped order 3 is refused. A photo before the goods has a text comment is
// refused. An empty text is refused, and each goods takes only one text comment.
TEST_F(OrderListActionsTest, CommentsTakeTheTextThenPicturesThatDecode) {
    Value goods = call({{"c", "order.orderCommentlist"}, {"oid", "4"}})["list"];
    ASSERT_EQ(goods.count(), 2u);
    EXPECT_EQ(goods[0]["goods_id"].text(), "701");
    EXPECT_EQ(goods[0]["evaluation_state"].intValue(), 0);
    EXPECT_EQ(call({{"c", "order.orderCommentlist"}, {"oid", "4"}, {"gid", "701"}})["list"].count(), 1u);
    EXPECT_EQ(call({{"c", "order.orderCommentlist"}, {"oid", "3"}})["status"].intValue(), 400) << "not received";

    EXPECT_EQ(photo("701", tinyJpeg())["status"].intValue(), 400) << "the text comes first";
    auto text = [&](const std::string& gid) {
        return call({{"c", "order.orderCommentlist"}, {"oid", "4"}, {"gid", gid}, {"text", "很好"}, {"type", "1"},
                     {"action", "submit"}});
    };
    EXPECT_EQ(call({{"c", "order.orderCommentlist"}, {"oid", "4"}, {"gid", "701"}, {"text", ""}, {"type", "1"},
                    {"action", "submit"}})["status"].intValue(), 400);
    Value first = text("701");
    EXPECT_EQ(first["status"].intValue(), 200);
    EXPECT_EQ(first["evaluation_state"].intValue(), 0);
    EXPECT_EQ(text("701")["status"].intValue(), 400) << "one comment per goods";

    // The three bad uploads are plain text, the first 40 bytes of a valid JPEG, and 6 MiB of 0xFF
    // bytes. Each is refused with 400.
    for (const std::string& bad : {std::string("not a picture"), tinyJpeg().substr(0, 40),
                                   std::string(6 * 1024 * 1024, '\xFF')}) {
        EXPECT_EQ(photo("701", bad)["status"].intValue(), 400);
    }
    // Five good photos are taken, and the sixth is refused with the limit message.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(photo("701", tinyJpeg())["status"].intValue(), 200);
    EXPECT_EQ(photo("701", tinyJpeg())["errmsg"].text(), "最多上传5张图片");
    Value stored = server->database().query("SELECT path FROM order_comment_photos");
    ASSERT_EQ(stored.count(), 5u);
    std::string path = stored[0]["path"].text();
    // The stored path is relative. Serving "/" + path returns exactly the uploaded bytes.
    EXPECT_EQ(getPath("/" + path).body, tinyJpeg());

    // The first text left evaluation_state at 0 because goods 801 was still uncommented.
    // Commenting 801 sets it to 1.
    Value last = text("801");
    EXPECT_EQ(last["evaluation_state"].intValue(), 1);
    // With both goods commented, order 4 leaves tab 4. In the all-orders tab (6, 5, 4, …), index 2
    // is order 4, which now shows the completed status.
    EXPECT_EQ(idsOf(list("4")).size(), 0u);
    EXPECT_EQ(list("5")["list"][2]["order_status"].text(), "已完成");
}

}  // namespace
