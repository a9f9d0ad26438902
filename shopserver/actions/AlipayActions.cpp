// Alipay's stand-in, on the shop server's own port, as WeChat Pay's is: the payment that the
// Alipay application makes of a merchant's signed order string ("/alipay/pay") and the trade
// query a merchant asks before it trusts a notification ("/alipay/query"). Alipay's own RSA key
// lives in the server's data folder, never with the application, so nothing a client holds can
// sign what Alipay says.
//
// A payment is taken only for an order string signed with the merchant's key (its public half is
// the setting alipay.publickey), of the configured partner, of a positive amount in yuan, whose
// values hold no "&" or "=" (they would make the notification's signed text ambiguous), whose
// notify_url is the shop's own, and that names an unpaid order of the shop at exactly its amount
// with no trade paid for it yet: a refused try records nothing. The trade is then recorded
// TRADE_SUCCESS and stays paid: its notification, signed with Alipay's key, goes to the shop's
// notify route (in process), and is delivered again until the shop acknowledges it (see
// PaymentOutbox); a trade the shop can never take is refunded and closed. The stand-in never
// writes the shop's tables: the shop's notify route marks its own order paid.
// Answers are forms: code "10000" on a payment made, with merchant_state "acknowledged" or
// "pending" (the shop has not answered yet), "40004" with sub_code and sub_msg otherwise; the
// query's answer is signed as a notification is.

#include "shopserver/actions/AlipayActions.h"

#include <variant>

#include "kit/foundation/AlipayNotice.h"
#include "kit/foundation/AlipayOrderString.h"
#include "kit/foundation/AlipaySignature.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Date.h"
#include "shopserver/LocalRoute.h"
#include "shopserver/Database.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/ShopServer.h"
#include "shopserver/actions/Money.h"
#include "shopserver/actions/NotifyAddress.h"
#include "shopserver/actions/PayableOrder.h"
#include "shopserver/actions/PaymentNotifier.h"
#include "shopserver/actions/PaymentOutbox.h"
#include "shopserver/actions/RandomText.h"

namespace shop {

namespace {

using kit::AlipayOrderString;

constexpr const char* kForm = "application/x-www-form-urlencoded; charset=utf-8";
constexpr const char* kPaid = "TRADE_SUCCESS";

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

// Why Alipay cannot take a payment for the shop's order now; nil when it can.
kit::Value shopOrderRefusal(Database& db, const AlipayOrderString::Fields& fields, long long fen) {
    switch (PayableOrder::check(db, AlipayOrderString::field(fields, "out_trade_no"), fen)) {
        case PayableOrder::Fault::None: return {};
        case PayableOrder::Fault::Missing: return refusal("ACQ.TRADE_NOT_EXIST", "商户订单不存在");
        case PayableOrder::Fault::Closed: return refusal("ACQ.TRADE_HAS_CLOSE", "交易已关闭");
        case PayableOrder::Fault::Paid: return refusal("ACQ.TRADE_HAS_SUCCESS", "交易已被支付");
        case PayableOrder::Fault::OtherAmount: return refusal("ACQ.INVALID_PARAMETER", "total_fee 与订单金额不符");
    }
    return {};
}

// What the notice repeats of the order string, kept with the trade for every later delivery.
std::string orderDetails(const AlipayOrderString::Fields& fields) {
    kit::Value details = kit::Value::dictionary();
    for (const char* key : {"subject", "body", "payment_type", "partner"}) details.set(key, AlipayOrderString::field(fields, key));
    return kit::AlipayNotice::formBody(details);
}

// Records the trade as paid, in one transaction with the checks of the shop's order and of an
// earlier trade for it; the trade number, or the refusal.
std::variant<std::string, kit::Value> recordTrade(Database& db, const AlipayOrderString::Fields& fields,
                                                  const NoticeSchedule& schedule) {
    std::string tradeNo = kit::Date::format(kit::Date::now(), "yyyyMMdd") + RandomText::digits(20);
    std::string outTradeNo = AlipayOrderString::field(fields, "out_trade_no");
    std::string totalFee = AlipayOrderString::field(fields, "total_fee");
    kit::Value refused;
    db.transaction([&] {
        if (!db.queryOne("SELECT trade_no FROM alipay_trades WHERE out_trade_no = ? AND state = ?", {outTradeNo, kPaid})
                 .isNil()) {
            refused = refusal("ACQ.TRADE_HAS_SUCCESS", "交易已被支付");
            return;
        }
        refused = shopOrderRefusal(db, fields, *Money::exactFenOf(totalFee));
        if (!refused.isNil()) return;
        db.run("INSERT INTO alipay_trades (trade_no, out_trade_no, total_fee, state, merchant_state, next_notify_at, "
               "order_details) VALUES (?, ?, ?, ?, 'pending', ?, ?)",
               {tradeNo, outTradeNo, totalFee, kPaid, PaymentOutbox::firstDue(schedule), orderDetails(fields)});
    });
    if (!refused.isNil()) return refused;
    return tradeNo;
}

kit::Value paidNotice(const kit::Value& trade, const std::string& key) {
    double now = kit::Date::now();
    kit::Value order = kit::AlipayNotice::parseForm(trade["order_details"].stringValue());
    kit::Value fields = kit::Value::dictionary({
        {"notify_time", kit::Date::format(now, "yyyy-MM-dd HH:mm:ss")},
        {"notify_type", "trade_status_sync"},
        {"notify_id", RandomText::digits(32)},
        {"out_trade_no", trade["out_trade_no"].stringValue()},
        {"subject", order["subject"].stringValue()},
        {"body", order["body"].stringValue()},
        {"payment_type", order["payment_type"].stringValue()},
        {"trade_no", trade["trade_no"].stringValue()},
        {"trade_status", kPaid},
        {"seller_id", order["partner"].stringValue()},
        {"total_fee", trade["total_fee"].stringValue()},
        {"gmt_payment", kit::Date::format(now, "yyyy-MM-dd HH:mm:ss")},
    });
    return kit::AlipayNotice::sign(std::move(fields), key);
}

// The shop's notify route, called in process: the notice never waits for a client's turn.
NoticeAnswer merchantTook(ShopServer& server, const kit::Value& trade) {
    kit::Value notice = paidNotice(trade, server.alipayProviderKey());
    if (notice.isNil()) return NoticeAnswer::Unanswered;
    std::optional<BoundedPost::Answer> reply =
        LocalRoute::post(server, server.resources(), "/pay/notify", kit::AlipayNotice::formBody(notice),
                         "application/x-www-form-urlencoded");
    if (!reply || reply->status != 200) return NoticeAnswer::Unanswered;
    return reply->body == kit::AlipayNotice::taken ? NoticeAnswer::Taken : NoticeAnswer::Refused;
}

Reply paidAnswer(const std::string& tradeNo, MerchantState state) {
    if (state == MerchantState::Refunded) {
        return answer(refusal("ACQ.TRADE_REFUNDED", "商户未能接受这笔支付，款项已原路退回"));
    }
    return answer(kit::Value::dictionary({{"code", "10000"},
                                          {"msg", "Success"},
                                          {"trade_no", tradeNo},
                                          {"merchant_state", PaymentOutbox::text(state)}}));
}

// The Alipay application pays the merchant's signed order string (the request's body).
Reply pay(Request& request) {
    const std::string& orderString = request.body();
    AlipayOrderString::Fields fields = AlipayOrderString::parse(orderString);
    std::string fault = orderFault(orderString, fields, request.server());
    if (!fault.empty()) return answer(refusal("ACQ.INVALID_PARAMETER", fault));
    PaymentNotifier& notifier = request.server().paymentNotifier();
    auto recorded = recordTrade(request.db(), fields, notifier.schedule());
    if (auto* refused = std::get_if<kit::Value>(&recorded)) return answer(*refused);
    const std::string& tradeNo = std::get<std::string>(recorded);
    return paidAnswer(tradeNo, notifier.deliver(alipayOutbox(), tradeNo));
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

const PaymentOutbox& alipayOutbox() {
    static const PaymentOutbox outbox(
        {"alipay_trades", "trade_no", kPaid, "TRADE_CLOSED"}, merchantTook, [](const kit::Value& trade) {
            return NotifiedPayment{"alipay", trade["out_trade_no"].stringValue(), trade["trade_no"].stringValue(),
                                   Money::exactFenOf(trade["total_fee"].stringValue()).value_or(0)};
        });
    return outbox;
}

void registerAlipayActions(Registry& registry) {
    registry.addRoute("POST", "/alipay/pay", pay);
    registry.addRoute("POST", "/alipay/query", query);
}

}  // namespace shop
