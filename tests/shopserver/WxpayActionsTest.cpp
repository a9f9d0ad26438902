// WeChat Pay's stand-in on the shop server: the unified order checks the merchant's request and
// its MD5 signature and records the prepaid order; the payment of a prepay marks it and the
// shop's order paid. The signing texts here are written out and hashed by md5sum.

#include <gtest/gtest.h>

#include <cstdio>

#include "kit/foundation/Config.h"
#include "kit/foundation/XmlFields.h"
#include "shopserver/Database.h"
#include "tests/shopserver/ShopServerFixture.h"

using kit::Value;

namespace {

constexpr const char* kKey = "qwertyuiopasdfghjklzxcvbnmqwerty";

std::string md5sum(const std::string& text) {
    std::string command = "printf '%s' '" + text + "' | md5sum";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[64];
        if (std::fgets(buffer, sizeof buffer, pipe)) out = buffer;
        pclose(pipe);
    }
    out = out.substr(0, 32);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Fields in key order; the signing text is written out here, not computed by the server's code.
std::string signedDocument(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string text, document = "<xml>";
    for (const auto& [key, value] : fields) {
        if (!value.empty()) text += key + "=" + value + "&";
        document += "<" + key + ">" + kit::XmlFields::escape(value) + "</" + key + ">";
    }
    return document + "<sign>" + md5sum(text + "key=" + kKey) + "</sign></xml>";
}

std::vector<std::pair<std::string, std::string>> orderFields(const std::string& tradeNo = "77", const std::string& fee = "53") {
    return {{"appid", "wx4c1f97e2d05b6a38"}, {"body", "Kelvora支付"}, {"device_info", "APP-001"},
            {"mch_id", "1318026401"}, {"nonce_str", "N1"}, {"notify_url", "http://127.0.0.1/n"},
            {"out_trade_no", tradeNo}, {"spbill_create_ip", "10.0.0.1"}, {"total_fee", fee}, {"trade_type", "APP"}};
}

class WxpayActionsTest : public shoptest::ShopServerFixture {
protected:
    void SetUp() override {
        ShopServerFixture::SetUp();
        kit::Config::shared().set("wechat.appid", "wx4c1f97e2d05b6a38");
        kit::Config::shared().set("wxpay.mchid", "1318026401");
        kit::Config::shared().set("wxpay.key", kKey);
    }
    Value post(const std::string& path, const std::string& body) {
        auto result = client->Post(path.c_str(), body, "text/xml");
        EXPECT_TRUE(result);
        EXPECT_EQ(result ? result->status : 0, 200);
        return result ? kit::XmlFields::parse(result->body) : Value();
    }
};

}  // namespace

TEST_F(WxpayActionsTest, RequestsThatAreNotTheMerchantsSignedOrdersFail) {
    auto with = [](const std::string& key, const std::string& value) {
        auto fields = orderFields();
        for (auto& field : fields) {
            if (field.first == key) field.second = value;
        }
        return fields;
    };
    std::string badSign = signedDocument(orderFields());
    badSign.replace(badSign.find("<sign>") + 6, 1, badSign[badSign.find("<sign>") + 6] == 'A' ? "B" : "A");
    struct Case {
        const char* what;
        std::string body;
        const char* message;
    };
    for (const Case& c : {Case{"not xml", "appid=1", "缺少参数appid"},
                          Case{"no amount", signedDocument(with("total_fee", "")), "缺少参数total_fee"},
                          Case{"another application", signedDocument(with("appid", "wx0")), "商户号与appid不匹配"},
                          Case{"wrong sign", badSign, "签名错误"},
                          Case{"yuan instead of fen", signedDocument(with("total_fee", "0.53")), "total_fee 应为正整数（分）"},
                          Case{"nothing to pay", signedDocument(with("total_fee", "0")), "total_fee 应为正整数（分）"},
                          Case{"not an app", signedDocument(with("trade_type", "JSAPI")), "交易类型错误"}}) {
        Value reply = post("/pay/unifiedorder", c.body);
        EXPECT_EQ(reply["return_code"], Value("FAIL")) << c.what;
        EXPECT_EQ(reply["return_msg"], Value(c.message)) << c.what;
    }
    EXPECT_TRUE(server->database().query("SELECT * FROM wxpay_orders").items().empty());
}

TEST_F(WxpayActionsTest, APrepaidOrderIsPaidOnceAndMarksTheShopsOrder) {
    server->database().exec("INSERT INTO users (id, mobile, password_hash) VALUES (7, '13800000007', 'x');"
                            "INSERT INTO orders (id, user_id, order_sn, amount) VALUES (77, 7, 'KV77', '0.53');");
    Value reply = post("/pay/unifiedorder", signedDocument(orderFields()));
    ASSERT_EQ(reply["return_code"], Value("SUCCESS"));
    EXPECT_EQ(reply["result_code"], Value("SUCCESS"));
    std::string text;
    for (const std::string& key : reply.keys()) {
        if (key != "sign" && !reply[key].stringValue().empty()) text += key + "=" + reply[key].stringValue() + "&";
    }
    EXPECT_EQ(reply["sign"], Value(md5sum(text + "key=" + kKey))) << "the reply is signed for the merchant";
    std::string prepayId = reply["prepay_id"].stringValue();
    EXPECT_EQ(server->database().queryOne("SELECT state FROM wxpay_orders WHERE prepay_id = ?", {prepayId})["state"],
              Value("NOTPAY"));

    std::vector<std::pair<std::string, std::string>> payment = {
        {"appid", "wx4c1f97e2d05b6a38"}, {"noncestr", "N2"}, {"package", "Sign=WXPay"},
        {"partnerid", "1318026401"}, {"prepayid", prepayId}, {"timestamp", "1412000000"}};
    std::string forgedBody = signedDocument(payment);
    forgedBody.replace(forgedBody.find("1412000000"), 10, "1412000001");
    EXPECT_EQ(post("/pay/apppay", forgedBody)["return_code"], Value("FAIL"));
    EXPECT_EQ(post("/pay/apppay", signedDocument(payment))["return_code"], Value("SUCCESS"));
    EXPECT_EQ(post("/pay/apppay", signedDocument(payment))["return_msg"], Value("该订单已支付"));
    EXPECT_EQ(server->database().queryOne("SELECT state FROM orders WHERE id = 77")["state"].intValue(), 20);

    Value again = post("/pay/unifiedorder", signedDocument(orderFields()));
    EXPECT_EQ(again["return_code"], Value("SUCCESS"));
    EXPECT_EQ(again["result_code"], Value("FAIL"));
    EXPECT_EQ(again["err_code"], Value("ORDERPAID"));
}
