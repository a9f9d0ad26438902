// The result a payment reports follows what the provider holds: a trade the provider recorded as
// paid is paid whether or not the shop has acknowledged it yet; a refund is a failure told in the
// provider's words; a payment the provider did not answer may have been made, so the shopper is
// told it is being confirmed; only what surely did not pay is a plain failure. The provider's
// payment route answers what each case gives.

#include <gmock/gmock.h>

#include "core/AppDelegate.h"
#include "core/Notifications.h"
#include "core/PayResult.h"
#include "kit/foundation/AlipayNotice.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/XmlFields.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Application.h"
#include "ordering/PaymentDispatch.h"
#include "tests/ordering/WechatPayFixture.h"
#include "tests/support/AnswerDroppingProxy.h"
#include "tests/support/OtherHostServer.h"

using namespace kelvora;
using kit::Value;

namespace {

constexpr const char* kRefundText = "商户未能接受这笔支付，款项已原路退回";

struct Outcome {
    std::string result;
    std::string told;  // what the paying screen tells the shopper of a failure
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) { *out << outcome.result << " / " << outcome.told; }

struct AnswerCase {
    const char* what;
    int status;
    Value answer;  // the provider's fields
    Outcome expected;
};

class PaymentResultTest : public WechatPayFixture {
protected:
    PaymentResultTest() {
        payAsTheShop();
        kit::NotificationCenter::defaultCenter().addObserver(
            outcomes, ORDER_PAY_NOTIFICATION, [outcomes = outcomes](const kit::Notification& note) {
                bool paid = PayResult::isSuccess(note.object);
                outcomes->push_back({note.object.stringValue(), paid ? "" : PayResult::failureMessage(note.userInfo)});
            });
    }

    // The provider's route answers with the status and body given.
    void answer(const std::string& path, int status, std::string contentType, std::string body) {
        server.registry().addRoute("POST", path, [status, contentType, body](shop::Request&) {
            return shop::Reply::raw(status, contentType, body);
        });
    }
    // Pays a new order of the shop, confirmed by the shopper, and returns how it ended.
    Outcome pay(void (*send)(const Value&)) {
        outcomes->clear();
        std::string id = std::to_string(++_lastOrder);
        awaitingOrder(id);
        send(shopPayload(id));
        EXPECT_TRUE(waitFor([] { return kit::AlertAnswer::frontmost() != nullptr; }));
        EXPECT_TRUE(kit::AlertAnswer::byTitle("确认支付")) << lastAlert().description();
        EXPECT_TRUE(waitFor([&] { return !outcomes->empty(); }));
        return outcomes->empty() ? Outcome{} : outcomes->back();
    }

    std::shared_ptr<std::vector<Outcome>> outcomes = std::make_shared<std::vector<Outcome>>();

private:
    long long _lastOrder = 3000000000;
};

Value refused(const char* subCode, const char* subMsg) {
    return Value::dictionary({{"code", "40004"}, {"msg", "Business Failed"}, {"sub_code", subCode}, {"sub_msg", subMsg}});
}

}  // namespace

TEST_F(PaymentResultTest, AlipayReportsWhatAlipayHolds) {
    const AnswerCase cases[] = {
        {"paid and acknowledged", 200,
         Value::dictionary({{"code", "10000"}, {"msg", "Success"}, {"trade_no", "T1"}, {"merchant_state", "acknowledged"}}),
         {"alipaySuccess", ""}},
        {"paid, the shop not yet told", 200,
         Value::dictionary({{"code", "10000"}, {"msg", "Success"}, {"trade_no", "T1"}, {"merchant_state", "pending"}}),
         {"alipaySuccess", ""}},
        {"refunded", 200, refused("ACQ.TRADE_REFUNDED", kRefundText), {"alipayFail", kRefundText}},
        {"refunded without words", 200, refused("ACQ.TRADE_REFUNDED", ""), {"alipayFail", "订单支付失败"}},
        {"refused", 200, refused("ACQ.TRADE_NOT_EXIST", "商户订单不存在"), {"alipayFail", "订单支付失败"}},
        {"paid already: Alipay holds it", 200, refused("ACQ.TRADE_HAS_SUCCESS", "交易已被支付"),
         {"alipayFail", PayResult::Confirming}},
        {"no answer it could read", 500, Value(), {"alipayFail", PayResult::Confirming}},
    };
    kit::Config::shared().set("alipay.gateway", server.baseAddress() + "alipay/test");
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        answer("/alipay/test", c.status, "text/plain", c.answer.isNil() ? "服务器内部错误" : kit::AlipayNotice::formBody(c.answer));
        EXPECT_EQ(pay(&PaymentDispatch::sendAlipay), c.expected);
    }
    kit::Config::shared().set("alipay.gateway", closedAddress());
    EXPECT_EQ(pay(&PaymentDispatch::sendAlipay), (Outcome{"alipayFail", "支付失败"})) << "never reached: nothing paid";
}

TEST_F(PaymentResultTest, WechatReportsWhatWechatPayHolds) {
    const AnswerCase cases[] = {
        {"paid and acknowledged", 200,
         Value::dictionary({{"return_code", "SUCCESS"}, {"result_code", "SUCCESS"}, {"merchant_state", "acknowledged"}}),
         {"WXSuccess", ""}},
        {"paid, the shop not yet told", 200,
         Value::dictionary({{"return_code", "SUCCESS"}, {"result_code", "SUCCESS"}, {"merchant_state", "pending"}}),
         {"WXSuccess", ""}},
        {"paid, said the older way", 200, Value::dictionary({{"return_code", "SUCCESS"}}), {"WXSuccess", ""}},
        {"refunded", 200,
         Value::dictionary({{"return_code", "SUCCESS"}, {"result_code", "FAIL"}, {"err_code", "REFUNDED"},
                            {"err_code_des", kRefundText}}),
         {"WXfail", kRefundText}},
        {"refused", 200,
         Value::dictionary({{"return_code", "SUCCESS"}, {"result_code", "FAIL"}, {"err_code", "ORDERCLOSED"},
                            {"err_code_des", "订单已关闭"}}),
         {"WXfail", "支付失败"}},
        {"paid already: WeChat Pay holds it", 200,
         Value::dictionary({{"return_code", "SUCCESS"}, {"result_code", "FAIL"}, {"err_code", "ORDERPAID"},
                            {"err_code_des", "该订单已支付"}}),
         {"WXfail", PayResult::Confirming}},
        {"paid already, said as the payment's refusal", 200,
         Value::dictionary({{"return_code", "FAIL"}, {"return_msg", "该订单已支付"}}), {"WXfail", PayResult::Confirming}},
        {"refused at once", 200, Value::dictionary({{"return_code", "FAIL"}, {"return_msg", "商户未确认支付"}}),
         {"WXfail", "支付失败"}},
        {"no answer it could read", 500, Value(), {"WXfail", PayResult::Confirming}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        answer("/pay/apppay", c.status, "text/xml", c.answer.isNil() ? "服务器内部错误" : kit::XmlFields::cdataDocument(c.answer));
        EXPECT_EQ(pay(&PaymentDispatch::sendWXPay), c.expected);
    }
}

// A whole answer is read; one cut short never is: what is left of it may say anything (a paid
// "code=10000" cut to "code=1000"), and the provider may hold the payment, so it is being
// confirmed. The whole answers here would read paid and paid already.
TEST_F(PaymentResultTest, AnAnswerCutShortIsBeingConfirmedNeverRead) {
    AnswerDroppingProxy proxy(server.baseAddress());
    proxy.drop("/alipay/test", AnswerDroppingProxy::Drop::Cut);
    proxy.drop("/pay/apppay", AnswerDroppingProxy::Drop::Cut);
    kit::Config::shared().set("alipay.gateway", proxy.url("/alipay/test"));
    kit::Config::shared().set("wxpay.endpoint", proxy.url("/pay/unifiedorder"));
    answer("/alipay/test", 200, "text/plain", "code=10000&msg=OKK");  // cut after "code=1000"
    answer("/pay/apppay", 200, "text/xml",
           "<xml><return_code><![CDATA[FAIL]]></return_code><return_msg><![CDATA[该订单已支付]]></return_msg></xml>");

    EXPECT_EQ(pay(&PaymentDispatch::sendAlipay), (Outcome{"alipayFail", PayResult::Confirming}));
    EXPECT_EQ(pay(&PaymentDispatch::sendWXPay), (Outcome{"WXfail", PayResult::Confirming}));
    EXPECT_EQ(proxy.received("POST", "/alipay/test"), 1);
    EXPECT_EQ(proxy.received("POST", "/pay/apppay"), 1);
}

// An answer of "paid" is believed, so Alipay is asked only over https or on this machine: a
// gateway on another host over plain http is never asked, and nothing is paid.
TEST_F(PaymentResultTest, AnAlipayGatewayOnAnotherHostOverPlainHttpIsNeverAsked) {
    OtherHostServer other(std::map<std::string, std::string>{{"/alipay/pay", "code=10000&msg=Success&trade_no=T1"}});
    ASSERT_TRUE(other.listening());
    kit::Config::shared().set("alipay.gateway", other.url("/alipay/pay"));

    EXPECT_EQ(pay(&PaymentDispatch::sendAlipay), (Outcome{"alipayFail", "订单支付失败"}));
    EXPECT_EQ(other.asked(), 0);
}
