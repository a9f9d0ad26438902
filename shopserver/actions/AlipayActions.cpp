// Alipay's stand-in, on the shop server's own port, as WeChat Pay's is: the payment that the
// Alipay application makes of a merchant's signed order string ("/alipay/pay") and the trade
// query a merchant asks before it trusts a notification ("/alipay/query"). Alipay's own RSA key
// lives in the server's data folder, never with the application, so nothing a client holds can
// sign what Alipay says.
//
// A payment is taken only for an order string signed with the merchant's key (its public half is
// the setting alipay.publickey), of the configured partner, of a positive amount in yuan, whose
// values hold no "&" or "=" (they would make the notification's signed text ambiguous) and whose
// notify_url is the shop's own. The trade is recorded TRADE_SUCCESS, and its notification, signed
// with Alipay's key, is posted to the shop within a bounded time; the payment counts only when
// the shop answers "success", and the trade is closed otherwise. The stand-in never writes the
// shop's tables: the shop's notify route marks its own order paid.
// Answers are forms: code "10000" on success, "40004" with sub_code and sub_msg otherwise; the
// query's answer is signed as a notification is.

#include <openssl/rand.h>

#include "kit/foundation/AlipayNotice.h"
#include "kit/foundation/AlipayOrderString.h"
#include "kit/foundation/AlipaySignature.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Date.h"
#include "shopserver/BoundedPost.h"
#include "shopserver/Database.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/ShopServer.h"
#include "shopserver/actions/Money.h"
#include "shopserver/actions/NotifyAddress.h"

namespace shop {

namespace {

using kit::AlipayOrderString;

constexpr const char* kForm = "application/x-www-form-urlencoded; charset=utf-8";
constexpr const char* kPaid = "TRADE_SUCCESS";

std::string randomDigits(std::size_t count) {
    kit::Bytes random(count);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) throw std::runtime_error("no random bytes");
    std::string digits;
    for (unsigned char byte : random) digits += static_cast<char>('0' + byte % 10);
    return digits;
}

Reply answer(const kit::Value& fields) { return Reply::raw(200, kForm, kit::AlipayNotice::formBody(fields)); }

kit::Value refusal(const std::string& subCode, const std::string& message) {
    return kit::Value::dictionary(
        {{"code", "40004"}, {"msg", "Business Failed"}, {"sub_code", subCode}, {"sub_msg", message}});
}

bool valuesAreUnambiguous(const AlipayOrderString::Fields& fields) {
    for (const auto& [key, value] : fields) {
        if (key != "sign" && value.find_first_of("&=") != std::string::npos) return false;
    }
    return true;
}

// What is wrong with an order string; empty when Alipay takes it.
std::string orderFault(const std::string& orderString, const AlipayOrderString::Fields& fields, const ShopServer& server) {
    const kit::Config& settings = kit::Config::shared();
    if (!AlipayOrderString::looksSigned(fields) ||
        !kit::AlipaySignature::holds(orderString, settings.get("alipay.publickey"))) {
        return "签名错误";
    }
    std::string partner = settings.get("alipay.partner");
    if (partner.empty() || AlipayOrderString::field(fields, "partner") != partner) return "合作伙伴身份错误";
    if (!valuesAreUnambiguous(fields)) return "订单信息含有不允许的字符";
    if (!NotifyAddress::isShops(AlipayOrderString::field(fields, "notify_url"), server)) return "notify_url 不是商户的通知地址";
    std::optional<long long> fen = Money::exactFenOf(AlipayOrderString::field(fields, "total_fee"));
    if (!fen || *fen <= 0) return "total_fee 有误";
    return {};
}

// Records the trade as paid; empty when the order was paid before.
std::string recordTrade(Database& db, const AlipayOrderString::Fields& fields) {
    std::string tradeNo = kit::Date::format(kit::Date::now(), "yyyyMMdd") + randomDigits(20);
    std::string outTradeNo = AlipayOrderString::field(fields, "out_trade_no");
    bool paidBefore = false;
    db.transaction([&] {
        paidBefore = !db.queryOne("SELECT trade_no FROM alipay_trades WHERE out_trade_no = ? AND state = ?",
                                  {outTradeNo, kPaid}).isNil();
        if (paidBefore) return;
        db.run("INSERT INTO alipay_trades (trade_no, out_trade_no, total_fee, state) VALUES (?, ?, ?, ?)",
               {tradeNo, outTradeNo, AlipayOrderString::field(fields, "total_fee"), kPaid});
    });
    return paidBefore ? std::string() : tradeNo;
}

kit::Value paidNotice(const AlipayOrderString::Fields& order, const std::string& tradeNo, const std::string& key) {
    double now = kit::Date::now();
    kit::Value fields = kit::Value::dictionary({
        {"notify_time", kit::Date::format(now, "yyyy-MM-dd HH:mm:ss")},
        {"notify_type", "trade_status_sync"},
        {"notify_id", randomDigits(32)},
        {"out_trade_no", AlipayOrderString::field(order, "out_trade_no")},
        {"subject", AlipayOrderString::field(order, "subject")},
        {"body", AlipayOrderString::field(order, "body")},
        {"payment_type", AlipayOrderString::field(order, "payment_type")},
        {"trade_no", tradeNo},
        {"trade_status", kPaid},
        {"seller_id", AlipayOrderString::field(order, "partner")},
        {"total_fee", AlipayOrderString::field(order, "total_fee")},
        {"gmt_payment", kit::Date::format(now, "yyyy-MM-dd HH:mm:ss")},
    });
    return kit::AlipayNotice::sign(std::move(fields), key);
}

bool merchantTook(const std::string& notifyUrl, const kit::Value& notice) {
    if (notice.isNil()) return false;
    std::optional<BoundedPost::Answer> reply =
        BoundedPost().send(notifyUrl, kit::AlipayNotice::formBody(notice), "application/x-www-form-urlencoded");
    return reply && reply->status == 200 && reply->body == kit::AlipayNotice::taken;
}

// The Alipay application pays the merchant's signed order string (the request's body).
Reply pay(Request& request) {
    const std::string& orderString = request.body();
    AlipayOrderString::Fields fields = AlipayOrderString::parse(orderString);
    std::string fault = orderFault(orderString, fields, request.server());
    if (!fault.empty()) return answer(refusal("ACQ.INVALID_PARAMETER", fault));
    std::string tradeNo = recordTrade(request.db(), fields);
    if (tradeNo.empty()) return answer(refusal("ACQ.TRADE_HAS_SUCCESS", "交易已被支付"));
    kit::Value notice = paidNotice(fields, tradeNo, request.server().alipayProviderKey());
    if (!merchantTook(AlipayOrderString::field(fields, "notify_url"), notice)) {
        request.db().run("UPDATE alipay_trades SET state = 'TRADE_CLOSED' WHERE trade_no = ?", {tradeNo});
        return answer(refusal("ACQ.MERCHANT_NOT_ACKNOWLEDGED", "商户未确认支付"));
    }
    return answer(kit::Value::dictionary({{"code", "10000"}, {"msg", "Success"}, {"trade_no", tradeNo}}));
}

// The merchant asks for the state of a trade it was told of; the answer carries Alipay's sign.
Reply query(Request& request) {
    std::string tradeNo = kit::AlipayNotice::parseForm(request.body())["trade_no"].stringValue();
    kit::Value trade = request.db().queryOne(
        "SELECT trade_no, out_trade_no, total_fee, state FROM alipay_trades WHERE trade_no = ?", {tradeNo});
    kit::Value fields = trade.isNil() ? refusal("ACQ.TRADE_NOT_EXIST", "交易不存在")
                                      : kit::Value::dictionary({{"code", "10000"},
                                                                {"msg", "Success"},
                                                                {"trade_no", trade["trade_no"].stringValue()},
                                                                {"out_trade_no", trade["out_trade_no"].stringValue()},
                                                                {"total_fee", trade["total_fee"].stringValue()},
                                                                {"trade_status", trade["state"].stringValue()}});
    kit::Value signedFields = kit::AlipayNotice::sign(fields, request.server().alipayProviderKey());
    return answer(signedFields.isNil() ? refusal("ACQ.SYSTEM_ERROR", "系统繁忙") : signedFields);
}

}  // namespace

void registerAlipayActions(Registry& registry) {
    registry.addRoute("POST", "/alipay/pay", pay);
    registry.addRoute("POST", "/alipay/query", query);
}

}  // namespace shop
