// A payment whose answer the network lost: the provider took it and the shop has it (one payment,
// acknowledged), but the connection closed, was reset, or cut its answer short, after the
// provider had read the request. The shopper is told that the result is being confirmed, never that it failed; the
// order's screens read it from the shop again and no longer offer to pay it; and the payment
// went out once. Then an order the provider holds paid already, paid again from a list that
// still offers it: told as being confirmed, and the list reads the shop again.

#include "core/PayResult.h"
#include "ordering/MyOrderViewController.h"
#include "ordering/OrderButtons.h"
#include "ordering/OrderDetailViewController.h"
#include "ordering/OrderTableViewCell.h"
#include "tests/ordering/OrderScreensFixture.h"
#include "tests/support/AnswerDroppingProxy.h"

using namespace kelvora;
using kit::Value;

namespace {

constexpr const char* kUnpaidOrder = "1";  // the seed's unpaid order

struct LostAnswer {
    const char* method;   // as the payment sheet names it
    const char* payPath;  // the provider's payment, whose answer is lost
    AnswerDroppingProxy::Drop how;
    const char* trades;   // the provider's records of the order's payment
};

void PrintTo(const LostAnswer& c, std::ostream* out) {
    const char* how[] = {", closed", ", reset", ", cut short"};
    *out << c.method << how[static_cast<int>(c.how)];
}

// The shop's order screens with both providers behind a listener that loses their answers.
class PaymentAnswerLostFixture : public OrderScreensFixture {
protected:
    PaymentAnswerLostFixture() {
        payAsTheShop();
        kit::Config::shared().set("alipay.gateway", proxy.url("/alipay/pay"));
        kit::Config::shared().set("wxpay.endpoint", proxy.url("/pay/unifiedorder"));
    }

    std::shared_ptr<MyOrderViewController> openList() { return open<MyOrderViewController>(MyOrderViewController::sceneName); }
    std::shared_ptr<OrderDetailViewController> openDetail(const std::string& orderId) {
        return open<OrderDetailViewController>(OrderDetailViewController::sceneName,
                                               [&](kit::ViewController& screen) { screen.setValueForKey("orderID", orderId); });
    }
    // Whether the list, as last loaded, offers to pay the order.
    static bool offersPayment(MyOrderViewController& list, const std::string& orderId) {
        for (std::size_t i = 0; i < list.orderCount(); ++i) {
            if (list.order(i)->order_id == orderId) return list.order(i)->pay_promptly;
        }
        return false;
    }
    // Pays the detail's order with the method and confirms it in the payment application; the
    // message of the application's alert that follows.
    std::string payFromDetail(OrderDetailViewController& detail, const std::string& method) {
        auto pay = detail.orderDetailView()->buttons()->buttonWithCode(kOrderPay);
        EXPECT_TRUE(pay && !pay->isHidden());
        if (!pay || !kit::Touch::tap(*pay)) return "no pay button";
        EXPECT_TRUE(waitFor([] { return kit::AlertAnswer::frontmost() != nullptr; }));
        EXPECT_TRUE(kit::AlertAnswer::byTitle(method)) << lastAlert().description();
        return answerServicePrompt("确认支付");
    }
    // The pay button of the order's footer row, once the list shows it.
    static std::shared_ptr<kit::Button> payButton(MyOrderViewController& list, const std::string& orderId) {
        for (const auto& cell : list.tableview()->visibleCells()) {
            auto footer = std::dynamic_pointer_cast<OrderTableViewCell>(cell);
            if (footer && footer->model()->order_id == orderId) return footer->buttons()->buttonWithCode(kOrderPay);
        }
        return nullptr;
    }
    Value providerRows(const char* table) {
        return server.database().query(std::string("SELECT state, merchant_state FROM ") + table +
                                       " WHERE out_trade_no = ? AND state IN ('TRADE_SUCCESS', 'SUCCESS')",
                                       {kUnpaidOrder});
    }
    long long shopPayments() {
        return server.database().queryOne("SELECT COUNT(*) AS n FROM order_payments WHERE order_id = ?", {kUnpaidOrder})["n"]
            .integerValue();
    }

    AnswerDroppingProxy proxy{server.baseAddress()};
};

class PaymentAnswerLostTest : public PaymentAnswerLostFixture, public ::testing::WithParamInterface<LostAnswer> {};

}  // namespace

TEST_P(PaymentAnswerLostTest, IsBeingConfirmedAndTheOrdersScreensShowItPaid) {
    const LostAnswer& c = GetParam();
    proxy.drop(c.payPath, c.how);
    auto list = openList();
    ASSERT_TRUE(offersPayment(*list, kUnpaidOrder));
    auto detail = openDetail(kUnpaidOrder);
    ASSERT_TRUE(waitFor([&] { return detail->title() == "待付款"; }));

    ASSERT_EQ(payFromDetail(*detail, c.method), PayResult::Confirming);

    EXPECT_EQ(state(1), 20) << "the provider took it and the shop has it";
    Value rows = providerRows(c.trades);
    ASSERT_EQ(rows.count(), 1u);
    EXPECT_EQ(rows[0]["merchant_state"], Value("acknowledged"));
    EXPECT_EQ(shopPayments(), 1);
    EXPECT_EQ(proxy.received("POST", c.payPath), 1) << "the payment went out once";
    ASSERT_TRUE(waitForIdle());  // what the screens asked the shop has been answered
    EXPECT_EQ(detail->title(), "待发货") << "the detail reads the order again";
    EXPECT_FALSE(offersPayment(*list, kUnpaidOrder)) << "the list beneath reads the orders again";
}

INSTANTIATE_TEST_SUITE_P(BothProviders, PaymentAnswerLostTest,
                         ::testing::Values(LostAnswer{"支付宝", "/alipay/pay", AnswerDroppingProxy::Drop::Close, "alipay_trades"},
                                           LostAnswer{"支付宝", "/alipay/pay", AnswerDroppingProxy::Drop::Reset, "alipay_trades"},
                                           LostAnswer{"微信支付", "/pay/apppay", AnswerDroppingProxy::Drop::Close, "wxpay_orders"},
                                           LostAnswer{"微信支付", "/pay/apppay", AnswerDroppingProxy::Drop::Reset, "wxpay_orders"},
                                           LostAnswer{"支付宝", "/alipay/pay", AnswerDroppingProxy::Drop::Cut, "alipay_trades"},
                                           LostAnswer{"微信支付", "/pay/apppay", AnswerDroppingProxy::Drop::Cut, "wxpay_orders"}));

// An order paid by an earlier payment that the shop took only after the list was loaded, which
// still offers to pay it: the provider refuses the second payment as paid already, Alipay and
// WeChat Pay's unified order at once, WeChat Pay's payment once the shopper confirmed it.
TEST_F(PaymentAnswerLostFixture, AnOrderPaidAlreadyIsBeingConfirmedAndTheListReadsTheShopAgain) {
    struct Case {
        const char* what;
        const char* method;
        const char* providerRoute;  // as it is asked, the shop takes the earlier payment
    };
    const Case cases[] = {
        {"Alipay's ACQ.TRADE_HAS_SUCCESS", "支付宝", "/alipay/pay"},
        {"WeChat Pay's unified order: ORDERPAID", "微信支付", "/pay/unifiedorder"},
        {"WeChat Pay's payment: 该订单已支付", "微信支付", "/pay/apppay"},
    };
    auto list = openList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.database().run("UPDATE orders SET state = 10 WHERE id = 1");
        list->setTabIndexViewToIndex(1);
        std::shared_ptr<kit::Button> pay;
        ASSERT_TRUE(waitFor([&] { return (pay = payButton(*list, kUnpaidOrder)) && !pay->isHidden(); }));
        std::optional<shop::Handler> real = server.registry().route("POST", c.providerRoute);
        ASSERT_TRUE(real);
        server.registry().addRoute("POST", c.providerRoute, [this, real = *real](shop::Request& request) {
            server.database().run("UPDATE orders SET state = 20 WHERE id = 1");
            return real(request);
        });

        ASSERT_TRUE(kit::Touch::tap(*pay));
        ASSERT_TRUE(waitFor([] { return kit::AlertAnswer::frontmost() != nullptr; }));
        ASSERT_TRUE(kit::AlertAnswer::byTitle(c.method)) << lastAlert().description();
        ASSERT_TRUE(waitFor([&] {
            auto alert = kit::AlertAnswer::frontmost();
            if (alert && alert->typeName() == "ServicePrompt") kit::AlertAnswer::byTitle("确认支付");
            return lastAlert()["title"] == Value("温馨提示");
        }));
        EXPECT_EQ(lastAlert()["message"].stringValue(), PayResult::Confirming);
        ASSERT_TRUE(waitForIdle());
        EXPECT_FALSE(offersPayment(*list, kUnpaidOrder)) << "the list reads the shop again";
        kit::AlertAnswer::byTitle("确定");
        server.registry().addRoute("POST", c.providerRoute, *real);
    }
}
