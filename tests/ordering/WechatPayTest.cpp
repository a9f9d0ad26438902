// The WeChat Pay unified order against the local stand-in of the provider. Signatures are
// recomputed with md5sum from the signing texts written out here.

#include <gmock/gmock.h>

#include "kit/foundation/ParameterSignature.h"
#include "kit/foundation/XmlFields.h"
#include "ordering/XMLHelper.h"
#include "ordering/payRequsestHandler.h"
#include "shopserver/Database.h"
#include "tests/ordering/WechatPayFixture.h"

using namespace kelvora;
using ::testing::HasSubstr;
using ::testing::Not;
using kit::Value;

namespace {

class WechatPayTest : public WechatPayFixture {
protected:
    // Each call builds a new handler, so no log or error code carries over from one case to the
    // next. The key defaults to the fixture's key; the failure cases pass another one.
    std::shared_ptr<payRequsestHandler> handler(const std::string& key = apiKey) {
        auto made = payRequsestHandler::create();
        made->init(appid, mchid);
        made->setKey(key);
        return made;
    }
    // The unified order of the payload, once the provider has answered.
    std::optional<Value> unifiedOrder(payRequsestHandler& payment, const Value& order) {
        // The outer optional shows that the callback ran, and the inner one is what it gave. A
        // wait that runs out and a failed order both come back as nullopt.
        std::optional<std::optional<Value>> answer;
        payment.sendPay_demo(order, [&answer](std::optional<Value> request) { answer = std::move(request); });
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
        return answer.value_or(std::nullopt);
    }
};

}  // namespace

TEST_F(WechatPayTest, SigningTextsSortSkipAndEndInTheKey) {
    struct Case {
        Value parameters;
        std::string text;
    };
    // Every signing text ends with "key=" and the API key, appended after the sorted parameters.
    const std::string key = std::string("key=") + apiKey;
    // The cases show how the signing text is built. Parameters are sorted with values left
    // unescaped, so the notify_url's "&" stays. "sign" and "key" parameters are dropped, and so
    // are empty values such as b. a2 sorts before a10, which is not plain byte order. An empty
    // dictionary gives the key part alone.
    for (const Case& c : {
             Case{Value::dictionary({{"trade_type", "APP"}, {"appid", "wx1"}, {"total_fee", "53"}, {"nonce_str", "N"},
                                     {"body", "Kelvora支付"}, {"mch_id", "13"}, {"device_info", "APP-001"},
                                     {"notify_url", "http://x/n?a=1&b=2"}, {"out_trade_no", "3000000000"},
                                     {"spbill_create_ip", "10.0.0.1"}}),
                  "appid=wx1&body=Kelvora支付&device_info=APP-001&mch_id=13&nonce_str=N&notify_url=http://x/n?a=1&b=2&"
                  "out_trade_no=3000000000&spbill_create_ip=10.0.0.1&total_fee=53&trade_type=APP&" + key},
             Case{Value::dictionary({{"timestamp", "1"}, {"prepayid", "wx2"}, {"partnerid", "13"}, {"package", "Sign=WXPay"},
                                     {"noncestr", "AB"}, {"appid", "wx1"}, {"sign", "S"}, {"key", "K"}}),
                  "appid=wx1&noncestr=AB&package=Sign=WXPay&partnerid=13&prepayid=wx2&timestamp=1&" + key},
             Case{Value::dictionary({{"a10", "x"}, {"a2", "y"}, {"b", ""}}), "a2=y&a10=x&" + key},
             Case{Value::dictionary(), key},
         }) {
        auto signer = handler();
        EXPECT_EQ(signer->signingText(c.parameters), c.text);
        // The signature must equal md5sum run separately over the expected text.
        EXPECT_EQ(signer->createMd5Sign(c.parameters), tools.md5sum(c.text));
    }
}

TEST_F(WechatPayTest, RequestBodyEscapesValuesAndKeepsEmptyOnes) {
    Value parameters = Value::dictionary({{"appid", appid}, {"device_info", ""}, {"notify_url", "http://x/n?a=1&b=<2>"},
                                          {"body", "Kelvora支付"}});
    auto signer = handler();
    std::string body = signer->genPackage(parameters);
    // The body has to begin with "<xml>" and a newline at position 0.
    EXPECT_EQ(body.rfind("<xml>\n", 0), 0u);
    // An empty value still gets its element in the body, even though it is left out of the signing
    // text.
    EXPECT_THAT(body, HasSubstr("<device_info></device_info>\n"));
    // Ampersand and angle brackets in element text are escaped as entities.
    EXPECT_THAT(body, HasSubstr("<notify_url>http://x/n?a=1&amp;b=&lt;2&gt;</notify_url>\n"));
    Value read = kit::XmlFields::parse(body);
    EXPECT_EQ(read["notify_url"], Value("http://x/n?a=1&b=<2>"));
    EXPECT_EQ(read["body"], Value("Kelvora支付"));
    // The signature is taken over the unescaped values, and the empty device_info takes no part in
    // it.
    EXPECT_EQ(read["sign"].stringValue(),
              tools.md5sum(std::string("appid=") + appid + "&body=Kelvora支付&notify_url=http://x/n?a=1&b=<2>&key=" + apiKey));
    EXPECT_EQ(body.substr(body.size() - 7), "\n</xml>");
}

TEST_F(WechatPayTest, ReplyParserKeepsEachElementsWholeText) {
    struct Case {
        std::string document;
        Value fields;
    };
    // The parser's rules, case by case. CDATA sections and plain text inside one element join into
    // one string, and entities are decoded. An empty element gives "". A repeated element keeps
    // its last value. An unterminated element is dropped while complete ones stay. Text that is
    // not XML, or no text at all, gives an empty dictionary.
    for (const Case& c : {
             Case{"<xml>\n<return_code><![CDATA[SUCCESS]]></return_code>\n<prepay_id><![CDATA[wx1]]></prepay_id>\n</xml>",
                  Value::dictionary({{"return_code", "SUCCESS"}, {"prepay_id", "wx1"}})},
             Case{"<xml><a><![CDATA[one ]]><![CDATA[two]]> three</a><b>&amp;&lt;\n</b><c/></xml>",
                  Value::dictionary({{"a", "one two three"}, {"b", "&<\n"}, {"c", ""}})},
             Case{"<xml><a>1</a><a>2</a></xml>", Value::dictionary({{"a", "2"}})},
             Case{"<xml><a>1</a><b>2", Value::dictionary({{"a", "1"}})},
             Case{"服务器内部错误", Value::dictionary()},
             Case{"", Value::dictionary()},
         }) {
        // A fresh parser is used for each document, so no fields are left over from the one
        // before.
        XMLHelper parser;
        parser.startParse(c.document);
        EXPECT_EQ(parser.getDict(), c.fields) << c.document;
    }
}

TEST_F(WechatPayTest, UnifiedOrderGivesASignedPaymentRequestAndTheProviderRecordsIt) {
    // The order has to exist on the shop server before the provider side records a unified order
    // for it.
    awaitingOrder("3000000000", "0.53");
    auto payment = handler();
    std::optional<Value> request = unifiedOrder(*payment, shopPayload("3000000000", "0.53"));
    std::string log = payment->getDebugifo();
    ASSERT_TRUE(request) << log;
    EXPECT_EQ(payment->getLasterrCode(), payRequsestHandler::NoError);

    Value recorded = server.database().queryOne("SELECT prepay_id, out_trade_no, total_fee, notify_url, state FROM wxpay_orders");
    EXPECT_EQ(recorded["out_trade_no"], Value("3000000000"));
    // A total of 0.53 is recorded as 53, the amount in cents: 0.53 × 100.
    EXPECT_EQ(recorded["total_fee"].integerValue(), 53);
    EXPECT_EQ(recorded["notify_url"], Value(server.baseAddress() + "pay/notify"));
    EXPECT_EQ(recorded["state"], Value("NOTPAY"));

    const Value& pay = *request;
    // The payment request must have exactly these keys, and they come back in this sorted order.
    EXPECT_EQ(pay.keys(), (std::vector<std::string>{"appid", "noncestr", "package", "partnerid", "prepayid", "sign", "timestamp"}));
    EXPECT_EQ(pay["prepayid"], recorded["prepay_id"]);
    EXPECT_EQ(pay["package"], Value("Sign=WXPay"));
    EXPECT_EQ(pay["partnerid"], Value(mchid));
    EXPECT_EQ(pay["noncestr"].stringValue().size(), 32u);
    EXPECT_EQ(pay["timestamp"].stringValue().find_first_not_of("0123456789"), std::string::npos);
    // The second-step signing text is rebuilt by hand in sorted key order, and the request's sign
    // must be its MD5.
    std::string text = "appid=" + pay["appid"].stringValue() + "&noncestr=" + pay["noncestr"].stringValue() +
                       "&package=Sign=WXPay&partnerid=" + mchid + "&prepayid=" + pay["prepayid"].stringValue() +
                       "&timestamp=" + pay["timestamp"].stringValue() + "&key=" + apiKey;
    EXPECT_EQ(pay["sign"].stringValue(), tools.md5sum(text));

    // Each search starts where the last one matched, so a step that is missing or out of order
    // fails the assertion. MD5 lines come before the request, after the reply and after the prepay
    // id.
    std::size_t at = 0;
    for (const char* step : {"MD5签名字符串：", "API链接:", "发送的xml:", "服务器返回：", "MD5签名字符串：",
                             "获取预支付交易标示成功！", "MD5签名字符串：", "第二步签名成功"}) {
        at = log.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << "\n" << log;
    }
    expectNoSecrets(log, {pay["sign"].stringValue()});
    // The log masks the key as "key=***", and neither the key nor the signature appears in it.
    EXPECT_THAT(log, HasSubstr("key=***"));
}

TEST_F(WechatPayTest, EveryFailureEndsWithoutPrepayAndWithoutSecrets) {
    Value goodReply = Value::dictionary({{"return_code", "SUCCESS"}, {"result_code", "SUCCESS"}, {"prepay_id", "wx9"}});
    // rightSign is the correct signature of the good reply, and lower is the same text in lower
    // case. Both wrong-sign cases must be rejected, and neither value may appear in any log.
    std::string rightSign = kit::ParameterSignature::sign(goodReply, apiKey);
    Value wrongSigned = goodReply.copy();
    wrongSigned.set("sign", "0123456789ABCDEF0123456789ABCDEF");
    Value lowerSigned = goodReply.copy();
    std::string lower = rightSign;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    lowerSigned.set("sign", lower);

    // key and order default to the fixture's key and a generic payload, and are only set in the
    // cases that need them.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int errcode;
        const char* line;
        std::string key = apiKey;
        Value order = payload();
    };
    // The last two cases end without a payment request while the error code stays NoError; only
    // their log line tells them apart. The already-paid case relies on an existing SUCCESS row for
    // the same out_trade_no.
    std::vector<Case> cases = {
        {"request signed with another key", [] {}, payRequsestHandler::ReplyNotSuccess, "接口返回错误",
         "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"},
        {"reply with a wrong sign", [&] { answerWith(200, kit::XmlFields::cdataDocument(wrongSigned)); },
         payRequsestHandler::ReplySignMismatch, "服务器返回签名验证错误"},
        {"reply signed in lower case", [&] { answerWith(200, kit::XmlFields::cdataDocument(lowerSigned)); },
         payRequsestHandler::ReplySignMismatch, "服务器返回签名验证错误"},
        {"order already paid", [&] {
             awaitingOrder("3000000000");
             server.database().run("INSERT INTO wxpay_orders (prepay_id, out_trade_no, total_fee, state) "
                                   "VALUES ('wx0', '3000000000', 53, 'SUCCESS')");
         }, payRequsestHandler::OrderPaid, "订单已支付", apiKey, shopPayload("3000000000")},
        {"HTTP 500", [&] { answerWith(500, "服务器内部错误"); }, payRequsestHandler::ReplyNotSuccess, "接口返回错误"},
        {"time-out", [&] { neverAnswer(); }, payRequsestHandler::ReplyNotSuccess, "接口返回错误"},
        {"refused connection", [&] { kit::Config::shared().set("wxpay.endpoint", closedAddress()); },
         payRequsestHandler::ReplyNotSuccess, "接口返回错误"},
        {"plain http off the loopback", [&] { kit::Config::shared().set("wxpay.endpoint", "http://example.com/pay/unifiedorder"); },
         payRequsestHandler::ReplyNotSuccess, "接口返回错误"},
        {"amount with three places", [] {}, payRequsestHandler::NoError, "订单金额或订单号有误", apiKey,
         payload("3000000000", "0.535")},
        {"order id that is not digits", [] {}, payRequsestHandler::NoError, "订单金额或订单号有误", apiKey,
         payload("30 OR 1=1", "0.53")},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The endpoint is reset for every case, because earlier arrangements point it at /pay/test
        // or at a closed port.
        useEndpoint("pay/unifiedorder");
        // The arrangement runs before the handler is made, so the endpoint and route are in place
        // when the order is sent.
        c.arrange();
        auto payment = handler(c.key);
        EXPECT_FALSE(unifiedOrder(*payment, c.order));
        EXPECT_EQ(payment->getLasterrCode(), c.errcode);
        std::string log = payment->getDebugifo();
        EXPECT_THAT(log, HasSubstr(c.line));
        EXPECT_THAT(log, HasSubstr("获取prepayid失败！\n"));
        // Both the handler's log and the fixture's log lines are searched for the right sign, its
        // lower-case form and the case's key.
        expectNoSecrets(log + allLogLines(), {rightSign, lower, c.key});
        // getDebugifo hands over the log and clears it, so a second call returns empty.
        EXPECT_TRUE(payment->getDebugifo().empty()) << "handing the log over empties it";
    }
}
