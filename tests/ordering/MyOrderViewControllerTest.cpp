// The order list against the local shop server: each tab's orders, the order changes from the
// footer buttons reaching the database (and refused when the order is no longer in their state),
// the confirmation acting on its own order, and paying an order later.

#include "kit/foundation/XmlFields.h"
#include "ordering/MyOrderViewController.h"
#include "ordering/OrderTableViewCell.h"
#include "ordering/PaySuccesViewController.h"
#include "tests/ordering/OrderScreensFixture.h"
#include "tests/support/ActionProbe.h"

using namespace kelvora;
using kit::Value;

namespace {

class MyOrderViewControllerTest : public OrderScreensFixture {
protected:
    std::shared_ptr<MyOrderViewController> openList(const std::string& typeIndex = "") {
        return open<MyOrderViewController>(MyOrderViewController::sceneName, [&](kit::ViewController& screen) {
            if (!typeIndex.empty()) screen.setValueForKey("typeIndex", typeIndex);
        });
    }
    void showTab(const std::string& title) {
        long long before = serverRequests();
        ASSERT_TRUE(kit::Touch::tapText(*window, title));
        ASSERT_TRUE(waitForServerRequests(before + 1));
    }
    std::vector<std::string> shownOrders(MyOrderViewController& list) {
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < list.orderCount(); ++i) ids.push_back(list.order(i)->order_id);
        return ids;
    }
    // The footer row's button of that order.
    std::shared_ptr<kit::Button> button(MyOrderViewController& list, const std::string& orderId, unsigned code) {
        for (const auto& cell : list.tableview()->visibleCells()) {
            auto footer = std::dynamic_pointer_cast<OrderTableViewCell>(cell);
            if (footer && footer->model()->order_id == orderId) return footer->buttons()->buttonWithCode(code);
        }
        return nullptr;
    }
    void tapButton(MyOrderViewController& list, const std::string& orderId, unsigned code) {
        auto found = button(list, orderId, code);
        ASSERT_TRUE(found && !found->isHidden()) << "order " << orderId << " button " << code;
        ASSERT_TRUE(kit::Touch::tap(*found));
    }
};

}  // namespace

TEST_F(MyOrderViewControllerTest, EachTabShowsTheOrdersOfItsState) {
    auto list = openList();
    EXPECT_EQ(list->typeIndex(), "0");
    EXPECT_EQ(shownOrders(*list), (std::vector<std::string>{"6", "5", "4", "3", "2", "1"}));
    struct Case {
        const char* title;
        const char* typeIndex;
        std::vector<std::string> orders;
        unsigned button;  // shown on the tab's one order
    };
    for (const Case& c : {Case{"待付款", "1", {"1"}, kOrderPay}, Case{"待发货", "2", {"2"}, 0},
                          Case{"待收货", "3", {"3"}, kOrderConfirm}, Case{"待评价", "4", {"4"}, kOrderComment}}) {
        showTab(c.title);
        EXPECT_EQ(list->typeIndex(), c.typeIndex);
        EXPECT_EQ(shownOrders(*list), c.orders) << c.title;
        EXPECT_EQ(list->tableview()->numberOfSections(), 1);
        if (c.button) EXPECT_FALSE(button(*list, c.orders[0], c.button)->isHidden()) << c.title;
    }
    EXPECT_TRUE(kit::Touch::showsText(*window, "共计：3件    合计：¥", kit::Touch::Match::Contains));
}

TEST_F(MyOrderViewControllerTest, TheAllTabAsksForEveryOrderForLoadsAndChangesAlike) {
    ActionProbe probe{server, "order.getOrderList"};
    auto list = openList();
    EXPECT_EQ(probe.last()["type"].text(), "5");
    tapButton(*list, "6", kOrderDelete);
    answer("确定");
    EXPECT_EQ(probe.last()["action"].text(), "del");
    EXPECT_EQ(probe.last()["type"].text(), "5");
    showTab("待发货");
    EXPECT_EQ(probe.last()["type"].text(), "2");
}

TEST_F(MyOrderViewControllerTest, AnAnswerForATabAlreadyLeftIsDropped) {
    ActionProbe probe{server, "order.getOrderList"};
    auto list = openList();
    probe.holdWhen([](const Value& params) { return params["type"].text() == "1"; });
    ASSERT_TRUE(kit::Touch::tapText(*window, "待付款"));
    ASSERT_TRUE(waitFor([&] { return probe.count() == 2; }));
    ASSERT_TRUE(kit::Touch::tapText(*window, "待收货"));
    ASSERT_TRUE(waitFor([&] { return shownOrders(*list) == std::vector<std::string>{"3"}; }));
    probe.release();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(shownOrders(*list), std::vector<std::string>{"3"}) << "the unpaid tab's late answer replaced the list";
}

TEST_F(MyOrderViewControllerTest, CancelReceiveAndDeleteReachTheDatabase) {
    auto list = openList("1");
    tapButton(*list, "1", kOrderCancel);
    EXPECT_EQ(lastAlert()["message"], Value("是否取消订单"));
    answerWithoutRequest("取消");
    EXPECT_EQ(state(1), 10);
    tapButton(*list, "1", kOrderCancel);
    answer("确定");
    EXPECT_EQ(state(1), 0);
    EXPECT_TRUE(shownOrders(*list).empty()) << "the answer is the tab's list";

    showTab("待收货");
    tapButton(*list, "3", kOrderConfirm);
    EXPECT_EQ(lastAlert()["message"], Value("是否确认订单"));
    answer("确定");
    EXPECT_EQ(state(3), 40);

    showTab("全部");
    tapButton(*list, "6", kOrderDelete);
    EXPECT_EQ(lastAlert()["message"], Value("是否删除订单"));
    answer("确定");
    EXPECT_EQ(state(6), -1);
    EXPECT_EQ(shownOrders(*list).front(), "5");
}

TEST_F(MyOrderViewControllerTest, AChangeTheOrderNoLongerOffersIsRefusedAndTheListStays) {
    auto list = openList("3");
    server.database().run("UPDATE orders SET state = 40 WHERE id = 3");  // received on another device
    tapButton(*list, "3", kOrderConfirm);
    answer("确定");
    EXPECT_EQ(lastAlert()["message"], Value("该订单当前不能确认收货"));
    kit::AlertAnswer::byTitle("确定");
    EXPECT_EQ(shownOrders(*list), std::vector<std::string>{"3"});
    EXPECT_EQ(state(3), 40);
}

TEST_F(MyOrderViewControllerTest, TheConfirmationActsOnTheOrderItWasAskedFor) {
    auto list = openList("1");
    auto asking = button(*list, "1", kOrderCancel);
    ASSERT_TRUE(asking);
    tapButton(*list, "1", kOrderCancel);
    // A newer unpaid order arrives and the tab reloads under the open question: the row the
    // question came from now shows that order.
    server.database().run("INSERT INTO orders (id, user_id, order_sn, state) VALUES (7, ?, 'KV0000000007', 10)", {userId});
    list->setTabIndexViewToIndex(1);
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(shownOrders(*list), (std::vector<std::string>{"7", "1"}));
    ASSERT_EQ(button(*list, "7", kOrderCancel), asking) << "the asking row was reused";
    answer("确定");
    EXPECT_EQ(state(1), 0);
    EXPECT_EQ(state(7), 10);
}

TEST_F(MyOrderViewControllerTest, AnUnpaidOrderIsPaidLaterWithWechat) {
    auto list = openList("1");
    tapButton(*list, "1", kOrderPay);
    ASSERT_TRUE(waitFor([] { return kit::AlertAnswer::frontmost() != nullptr; }));
    ASSERT_TRUE(kit::AlertAnswer::byTitle("微信支付"));
    answer("确认支付");
    ASSERT_TRUE(waitFor([&] { return state(1) == 20; }));
    ASSERT_TRUE(waitFor([&] { return std::dynamic_pointer_cast<PaySuccesViewController>(top()) != nullptr; }));
}

TEST_F(MyOrderViewControllerTest, AFailedLaterPaymentSaysSoAndLeavesTheOrderUnpaid) {
    auto list = openList("1");
    tapButton(*list, "1", kOrderPay);
    ASSERT_TRUE(waitFor([] { return kit::AlertAnswer::frontmost() != nullptr; }));
    ASSERT_TRUE(kit::AlertAnswer::byTitle("取消")) << "the sheet's cancel sends nothing";
    ASSERT_TRUE(waitForIdle());
    tapButton(*list, "1", kOrderPay);
    ASSERT_TRUE(waitFor([] { return kit::AlertAnswer::frontmost() != nullptr; }));
    ASSERT_TRUE(kit::AlertAnswer::byTitle("微信支付"));
    answerWithoutRequest("取消");
    ASSERT_TRUE(waitFor([&] { return lastAlert()["message"] == Value("支付失败"); }));
    EXPECT_EQ(state(1), 10);
    EXPECT_EQ(top(), list);
}

TEST_F(MyOrderViewControllerTest, ARefundedLaterPaymentTellsTheShopperTheMoneyWentBack) {
    const std::string refund = "商户未能接受这笔支付，款项已原路退回";
    Value refunded = Value::dictionary(
        {{"return_code", "SUCCESS"}, {"result_code", "FAIL"}, {"err_code", "REFUNDED"}, {"err_code_des", refund}});
    server.registry().addRoute("POST", "/pay/apppay", [body = kit::XmlFields::cdataDocument(refunded)](shop::Request&) {
        return shop::Reply::raw(200, "text/xml", body);
    });
    auto list = openList("1");
    tapButton(*list, "1", kOrderPay);
    ASSERT_TRUE(waitFor([] { return kit::AlertAnswer::frontmost() != nullptr; }));
    ASSERT_TRUE(kit::AlertAnswer::byTitle("微信支付"));
    ASSERT_TRUE(waitFor([] { return kit::AlertAnswer::frontmost() != nullptr; }));
    ASSERT_TRUE(kit::AlertAnswer::byTitle("确认支付"));
    ASSERT_TRUE(waitFor([&] { return lastAlert()["message"] == Value(refund); })) << lastAlert().description();
    EXPECT_EQ(state(1), 10);
}
