// Payment dispatch: a payload paid through the Alipay and WeChat stand-ins comes back as
// ORDER_PAY_NOTIFICATION to every observer; payloads and keys that cannot be paid with show an
// alert and start nothing.

#include <gmock/gmock.h>

#include "core/AppDelegate.h"
#include "core/Notifications.h"
#include "core/Utility.h"
#include "kit/foundation/Base64.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/foundation/RunLoop.h"
#include "kit/services/LocalWechatService.h"
#include "kit/services/ServiceLog.h"
#include "kit/services/Services.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Application.h"
#include "ordering/PaymentDispatch.h"
#include "shopserver/Database.h"
#include "tests/ordering/WechatPayFixture.h"

using namespace kelvora;
using ::testing::HasSubstr;
using kit::Value;

namespace {

// An Alipay client that answers every payment at once with a given result.
class AnsweringAlipay : public kit::AlipayService {
public:
    explicit AnsweringAlipay(Value result) : _result(std::move(result)) {}
    // The callback runs before payOrder returns, and both string arguments are ignored, so
    // AlipayResultStatusAsTextOrNumber can read results() straight after sendAlipay with no wait
    // and no confirm screen.
    void payOrder(const std::string&, const std::string&, Callback callback) override { callback(_result); }
    bool processOrderWithPaymentResult(const std::string&, Callback) override { return false; }

private:
    Value _result;
};

// One row of a table-driven payment: the shop order id, the title of the confirm-screen button to
// press, the string expected as the notification's object, and the state the orders table must
// hold for that id afterwards.
struct PaymentCase {
    const char* order;
    const char* button;
    const char* result;
    int orderState;
};

// Two separate observer vectors are registered, so a test can compare them and check that the
// notification reaches every observer, not just the first.
class PaymentDispatchTest : public WechatPayFixture {
protected:
    PaymentDispatchTest() {
        payAsTheShop();
        // show_url goes into the order string; AlipayPaidAndCancelledReachEveryObserver expects it
        // back as show_url="m.alipay.com".
        kit::Config::shared().set("alipay.showurl", "m.alipay.com");
        // Each vector is its own observer token, and its lambda holds a copy of the shared_ptr, so
        // the vector outlives any single reference to it.
        for (auto& results : {firstObserver, secondObserver}) {
            kit::NotificationCenter::defaultCenter().addObserver(
                results, ORDER_PAY_NOTIFICATION,
                [results](const kit::Notification& note) { results->push_back(note.object.stringValue()); });
        }
    }

    // Answers the payment application's confirm screen and lets the return come back.
    // Waits for the provider's confirm screen, answers it and returns what the screen said.
    std::string answerPayment(const char* button) {
        // The confirm screen can appear only after asynchronous work, so the method waits for a
        // frontmost alert before reading it.
        EXPECT_TRUE(waitFor([] { return kit::AlertAnswer::frontmost() != nullptr; }));
        // The message is read before any button is pressed, while the alert is still the confirm
        // screen.
        std::string said = lastAlert()["message"].stringValue();
        // Counting first lets the wait below see a new result even when earlier cases already
        // filled the vector; on the second PaymentCase, before is 1 and the wait needs 2.
        std::size_t before = firstObserver->size();
        // A false return means no button had that title; the alert's description is printed to
        // show what was there instead.
        EXPECT_TRUE(kit::AlertAnswer::byTitle(button)) << lastAlert().description();
        EXPECT_TRUE(waitFor([&] { return firstObserver->size() > before; })) << "the payment ends";
        return said;
    }
    std::vector<std::string> results() const { return *firstObserver; }
    // Pays an order of the shop, answers the confirm screen, and checks what the observers and
    // the shop's order show (the shop marks it paid only from the provider's notification).
    void payShopOrder(void (*send)(const kit::Value&), const PaymentCase& c) {
        SCOPED_TRACE(std::string(c.order) + " " + c.button);
        send(shopPayload(c.order));
        // The amount shown must match total_fee="0.53", which the first test expects in the signed
        // order string.
        EXPECT_THAT(answerPayment(c.button), HasSubstr("¥0.53")) << "the confirm screen names the amount";
        EXPECT_EQ(results().back(), c.result);
        // Both observers must hold the same sequence, not merely the same last entry.
        EXPECT_EQ(*secondObserver, results());
        EXPECT_EQ(server.database().queryOne("SELECT state FROM orders WHERE id = ?", {c.order})["state"].intValue(),
                  c.orderState);
    }
    // The last logged alipay.payOrder call gives the string that was sent. An empty result when
    // nothing was logged makes the later find and ASSERT fail instead of reading a null pointer.
    std::string paidOrderString() const {
        auto call = kit::ServiceLog::shared().last("alipay.payOrder");
        return call ? call->argument("orderString").stringValue() : "";
    }

    std::shared_ptr<std::vector<std::string>> firstObserver = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::vector<std::string>> secondObserver = std::make_shared<std::vector<std::string>>();
};

}  // namespace

// The cancelled order is paid first and the confirmed one last, so paidOrderString() below returns
// the string for 3000000000.
TEST_F(PaymentDispatchTest, AlipayPaidAndCancelledReachEveryObserver) {
    awaitingOrder("3000000000");
    awaitingOrder("3000000001");
    for (const PaymentCase& c : {PaymentCase{"3000000001", "取消", "alipayFail", 10},
                                 PaymentCase{"3000000000", "确认支付", "alipaySuccess", 20}}) {
        payShopOrder(&PaymentDispatch::sendAlipay, c);
    }
    std::string orderString = paidOrderString();
    // Everything before &sign=" is the signed text. The signature lies between that 7-character
    // marker and the trailing sign_type part.
    std::size_t signAt = orderString.find("&sign=\"");
    ASSERT_NE(signAt, std::string::npos);
    std::string text = orderString.substr(0, signAt);
    // Field order and quoting must match exactly. Any change in how PaymentDispatch builds the
    // string breaks this equality, and with it the signature check below.
    EXPECT_EQ(text, "partner=\"2088102175236014\"&seller_id=\"pay@kelvora.example\"&out_trade_no=\"3000000000\""
                    "&subject=\"Kelvora支付\"&body=\"订单号: KV3000000000\"&total_fee=\"0.53\""
                    "&notify_url=\"" + server.baseAddress() + "pay/notify\"&service=\"mobile.securitypay.pay\""
                    "&payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"30m\"&show_url=\"m.alipay.com\"");
    const std::string signType = "\"&sign_type=\"RSA\"";
    // The string must end with the sign_type part, so the signature is exactly the slice between
    // the two markers.
    ASSERT_EQ(orderString.substr(orderString.size() - signType.size()), signType);
    // With signAt = s and length n, the signature starts at s + 7 and runs n - s - 7 -
    // signType.size() characters. It stops before the closing quote, which signType begins with.
    std::string signature = orderString.substr(signAt + 7, orderString.size() - signAt - 7 - signType.size());
    // The signature arrives percent-escaped base64, so it is unescaped first and then decoded to
    // bytes; a failed decode stops the test.
    std::optional<kit::Bytes> raw = kit::Base64::decode(kit::PercentEscape::unescape(signature));
    ASSERT_TRUE(raw);
    // The decoded bytes must verify against the unsigned text with the fixture's tools, which
    // proves that the signature covers exactly that text.
    EXPECT_TRUE(tools.verifiesWithProgram(text, std::string(raw->begin(), raw->end())));
    // Neither the logs nor the alert may contain the first 40 characters of the private key or the
    // signature in either form.
    expectNoSecrets(allLogLines() + lastAlert().description(),
                    {tools.privateKeyText().substr(0, 40), signature, kit::PercentEscape::unescape(signature)});
    EXPECT_THAT(allLogLines(), ::testing::Not(HasSubstr(text)));
}

// Even a cancelled payment leaves a logged, validly signed order string, which is then altered
// below.
TEST_F(PaymentDispatchTest, AlipayRefusesATamperedOrderString) {
    PaymentDispatch::sendAlipay(payload());
    answerPayment("取消");
    std::string tampered = paidOrderString();
    // The first 0.53 in the string is replaced by 0.01, and the string is not signed again.
    tampered.replace(tampered.find("0.53"), 4, "0.01");
    auto answers = std::make_shared<std::vector<Value>>();
    // The service is called directly, without PaymentDispatch, so only the provider's own check
    // stands between the altered string and a confirm screen.
    kit::Services::alipay()->payOrder(tampered, "zephrin", [answers](const Value& result) { answers->push_back(result); });
    // Draining runs queued main-loop work, so an answer posted there has arrived before the count
    // is checked.
    kit::RunLoop::main().drain();
    ASSERT_EQ(answers->size(), 1u);
    EXPECT_EQ((*answers)[0]["resultStatus"], Value("4000"));
    EXPECT_FALSE(lastAlert()) << "no confirm screen for a refused order";
}

// Each status is tried as text and as a number. Only 9000, in either form, yields alipaySuccess;
// 6001, 4000 and a nil status all yield alipayFail.
TEST_F(PaymentDispatchTest, AlipayResultStatusAsTextOrNumber) {
    for (auto [status, result] : {std::pair{Value("9000"), "alipaySuccess"}, std::pair{Value(9000), "alipaySuccess"},
                                  std::pair{Value("6001"), "alipayFail"}, std::pair{Value("4000"), "alipayFail"},
                                  std::pair{Value(), "alipayFail"}}) {
        kit::Services::setAlipay(std::make_shared<AnsweringAlipay>(Value::dictionary({{"resultStatus", status}})));
        PaymentDispatch::sendAlipay(payload());
        EXPECT_EQ(results().back(), result) << status.description();
    }
}

TEST_F(PaymentDispatchTest, UnpayablePayloadsAndKeysShowWhyAndStartNothing) {
    // The key text is kept before any case blanks it or cuts it to 300 characters.
    std::string key = tools.privateKeyText();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Value order;
        const char* message;
    };
    // An order_sn carrying a quote and &total_fee= would add a second field if copied into the
    // quoted order string, so it must be refused.
    Value quoted = payload();
    quoted.set("order_sn", "KV\"&total_fee=\"0.01");
    Value noTotal = payload();
    noTotal.remove("total");
    for (const Case& c : {
             Case{"no partner", [] { kit::Config::shared().set("alipay.partner", ""); }, payload(), "缺少partner或者seller。"},
             Case{"no seller", [] { kit::Config::shared().set("alipay.seller", ""); }, payload(), "缺少partner或者seller。"},
             Case{"negative amount", [] {}, payload("1", "-0.53"), "订单金额有误，无法支付。"},
             Case{"zero amount", [] {}, payload("1", "0.00"), "订单金额有误，无法支付。"},
             Case{"float amount", [] {}, payload("1", "0.535"), "订单金额有误，无法支付。"},
             Case{"no amount", [] {}, noTotal, "订单金额有误，无法支付。"},
             Case{"a quote in a value", [] {}, quoted, "订单信息有误，无法支付。"},
             Case{"no key", [] { kit::Config::shared().set("alipay.privatekey", ""); }, payload(), "缺少支付密钥，无法支付。"},
             Case{"broken key", [key] { kit::Config::shared().set("alipay.privatekey", key.substr(0, 300)); }, payload(),
                  "支付密钥无法使用，无法支付。"},
         }) {
        SCOPED_TRACE(c.what);
        // Each case changes at most one setting or uses an unpayable payload before sending.
        c.arrange();
        PaymentDispatch::sendAlipay(c.order);
        EXPECT_EQ(lastAlert()["title"], Value("温馨提示"));
        EXPECT_EQ(lastAlert()["message"], Value(c.message));
        kit::AlertAnswer::byTitle("确定");
        // The log count is cumulative and never reset in this loop, so a payOrder started by any
        // earlier case also fails every later check.
        EXPECT_EQ(kit::ServiceLog::shared().count("alipay.payOrder"), 0u);
        // Configuration is reset before the next case, with partner and seller restored to the
        // values the first test's order string carries.
        tools.configure();
        kit::Config::shared().set("alipay.partner", "2088102175236014");
        kit::Config::shared().set("alipay.seller", "pay@kelvora.example");
    }
    // No case posted ORDER_PAY_NOTIFICATION.
    EXPECT_TRUE(results().empty());
    // Neither the whole-key prefix nor the 300-character cut key may reach the logs.
    expectNoSecrets(allLogLines(), {key.substr(0, 40), key.substr(0, 300)});
}

// The order here is the reverse of the Alipay test: the confirmed payment comes first and the
// cancelled one second.
TEST_F(PaymentDispatchTest, WechatPaymentIsRecordedPaidByTheProvider) {
    awaitingOrder("3000000000");
    awaitingOrder("3000000001");
    for (const PaymentCase& c : {PaymentCase{"3000000000", "确认支付", "WXSuccess", 20},
                                 PaymentCase{"3000000001", "取消", "WXfail", 10}}) {
        payShopOrder(&PaymentDispatch::sendWXPay, c);
        // The provider's own record is checked too: SUCCESS for the case expecting order state 20,
        // NOTPAY for the other.
        EXPECT_EQ(server.database().queryOne("SELECT state FROM wxpay_orders WHERE out_trade_no = ?", {c.order})["state"],
                  Value(c.orderState == 20 ? "SUCCESS" : "NOTPAY"));
    }
    auto sent = kit::ServiceLog::shared().last("wechat.sendReq");
    ASSERT_TRUE(sent);
    // The request's sign must not be logged.
    expectNoSecrets(allLogLines(), {sent->argument("sign").stringValue()});
}

TEST_F(PaymentDispatchTest, WechatFailuresShowTheStepsAndNeverPay) {
    // The service is cast to its local implementation so that installed can be switched off; the
    // ASSERT stops the test if the cast gives nothing.
    auto wechat = kit::Services::local<kit::LocalWechatService>(kit::Services::wechat());
    ASSERT_TRUE(wechat);
    wechat->setInstalled(false);
    PaymentDispatch::sendWXPay(payload());
    EXPECT_EQ(lastAlert()["message"], Value("请检查微信是否已安装"));
    kit::AlertAnswer::byTitle("确定");
    wechat->setInstalled(true);

    kit::Config::shared().set("wxpay.key", "");
    PaymentDispatch::sendWXPay(payload());
    EXPECT_EQ(lastAlert()["message"], Value("缺少支付密钥，无法支付。"));
    kit::AlertAnswer::byTitle("确定");
    // The key is restored so that only the amount is wrong in the cases that follow.
    kit::Config::shared().set("wxpay.key", apiKey);

    // The plain "0" is refused like "0.00"; "0.535" has three decimal places and "-1" is negative.
    for (const char* total : {"0.00", "0", "0.535", "-1"}) {
        PaymentDispatch::sendWXPay(payload("3000000000", total));
        EXPECT_EQ(lastAlert()["message"], Value("订单金额有误，无法支付。")) << total;
        kit::AlertAnswer::byTitle("确定");
    }
    // No log line carries the MD5 signing string, so none of these failures reached signing.
    EXPECT_THAT(allLogLines(), ::testing::Not(HasSubstr("MD5签名字符串"))) << "nothing was signed";
    EXPECT_TRUE(server.database().query("SELECT * FROM wxpay_orders").items().empty());

    // From here the server answers with status 500, so the request goes out but no prepay id comes
    // back.
    answerWith(500, "服务器内部错误");
    PaymentDispatch::sendWXPay(payload());
    // This failure comes back asynchronously, after the request, so the test waits for the alert.
    ASSERT_TRUE(waitFor([&] { return !lastAlert().isNil(); }));
    std::string message = lastAlert()["message"].stringValue();
    EXPECT_THAT(message, HasSubstr("接口返回错误！！！"));
    EXPECT_THAT(message, HasSubstr("获取prepayid失败！"));
    expectNoSecrets(message + allLogLines(), {});
    kit::AlertAnswer::byTitle("确定");
    // Without a prepay id, no payment request reaches WeChat.
    EXPECT_EQ(kit::ServiceLog::shared().count("wechat.sendReq"), 0u);
    EXPECT_TRUE(results().empty());
}

TEST_F(PaymentDispatchTest, WechatRefusesARequestWhoseSignDoesNotHold) {
    awaitingOrder("3000000000");
    PaymentDispatch::sendWXPay(shopPayload("3000000000"));
    answerPayment("取消");
    auto sent = kit::ServiceLog::shared().last("wechat.sendReq");
    ASSERT_TRUE(sent);
    // Every field is copied from the logged request except timeStamp, which is one higher, so the
    // copied sign no longer matches the fields.
    kit::WechatPayReq forged;
    forged.openId = sent->argument("openId").stringValue();
    forged.partnerId = sent->argument("partnerId").stringValue();
    forged.prepayId = sent->argument("prepayId").stringValue();
    forged.nonceStr = sent->argument("nonceStr").stringValue();
    forged.timeStamp = static_cast<unsigned>(sent->argument("timeStamp").integerValue()) + 1;
    forged.package = "Sign=WXPay";
    forged.sign = sent->argument("sign").stringValue();
    // sendReq still returns true here; the refusal shows only as no confirm screen and a failed
    // result.
    EXPECT_TRUE(kit::Services::wechat()->sendReq(forged));
    kit::RunLoop::main().drain();
    EXPECT_FALSE(lastAlert()) << "no confirm screen for a forged request";
    EXPECT_EQ(results().back(), "WXfail");
    // The provider's record stays NOTPAY after the cancel and the refused request.
    EXPECT_EQ(server.database().queryOne("SELECT state FROM wxpay_orders")["state"], Value("NOTPAY"));
}
