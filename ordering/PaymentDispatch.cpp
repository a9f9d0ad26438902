#include "ordering/PaymentDispatch.h"

#include <optional>

#include "core/PayResult.h"
#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/ServicePrompt.h"
#include "kit/services/Services.h"
#include "ordering/Order.h"
#include "ordering/PayAmount.h"
#include "ordering/RSADataSigner.h"
#include "ordering/payRequsestHandler.h"

namespace kelvora {

namespace {

constexpr const char* kAlipayScheme = "zephrin";
constexpr const char* kPayingText = "支付中...";
const char* const kMissingPartner = "缺少partner或者seller。";
const char* const kWechatMissing = "请检查微信是否已安装";
const char* const kAmountRefused = "订单金额有误，无法支付。";
const char* const kOrderRefused = "订单信息有误，无法支付。";
const char* const kKeyMissing = "缺少支付密钥，无法支付。";
const char* const kKeyUnusable = "支付密钥无法使用，无法支付。";

std::optional<std::string> textOf(const kit::Value& payload, const char* key) {
    kit::Value value = payload[key];
    if (value.isAbsent()) return std::nullopt;
    return value.stringValue();
}

Order alipayOrder(const kit::Value& payload, const PayAmount& amount) {
    const kit::Config& config = kit::Config::shared();
    Order order;
    order.partner = config.get("alipay.partner");
    order.seller = config.get("alipay.seller");
    order.tradeNO = textOf(payload, "order_id");
    order.productName = "Kelvora支付";
    order.productDescription = "订单号: " + textOf(payload, "order_sn").value_or("");
    order.amount = amount.yuanText();
    order.notifyURL = textOf(payload, "success_callback");
    order.service = "mobile.securitypay.pay";
    order.paymentType = "1";
    order.inputCharset = "utf-8";
    order.itBPay = "30m";
    order.showUrl = config.get("alipay.showurl");
    return order;
}

bool canBeQuoted(const Order& order) {
    for (const auto& [key, value] : order.fields()) {
        if (!Order::validText(value)) return false;
    }
    return true;
}

// While a payment application waits on its provider, the shopper sees the shared HUD.
void showProviderWaits() {
    static const auto owner = std::make_shared<int>(0);
    auto& center = kit::NotificationCenter::defaultCenter();
    center.removeObserver(owner.get(), kit::ServicePrompt::ProviderWaitNotification);
    center.addObserver(owner, kit::ServicePrompt::ProviderWaitNotification, [](const kit::Notification& note) {
        if (note.object.boolValue()) ZTNetRequest::request().showHUD(kPayingText);
        else ZTNetRequest::request().hideHUD();
    });
}

// The WeChat unified order on its way, if any: one at a time, so that a second tap while the
// first waits orders nothing more.
std::weak_ptr<payRequsestHandler> gUnifiedOrder;

// Tells why the payment cannot start, then lets the caller lead on.
void refuse(const std::string& why, const PaymentDispatch::CannotStart& cannotStart) {
    Utility::topAlertView(why);
    if (cannotStart) cannotStart();
}

// WeChat Pay holds the order paid already: told as being confirmed, as a lost answer is.
void tellAlreadyPaid() {
    kit::WechatPayResp unconfirmed;
    unconfirmed.errCode = kit::WXErrCodeUnconfirmed;
    PayResult::postWechat(unconfirmed);
}

kit::WechatPayReq wechatRequest(const kit::Value& request) {
    kit::WechatPayReq pay;
    pay.openId = request["appid"].stringValue();
    pay.partnerId = request["partnerid"].stringValue();
    pay.prepayId = request["prepayid"].stringValue();
    pay.nonceStr = request["noncestr"].stringValue();
    pay.timeStamp = static_cast<unsigned>(request["timestamp"].integerValue());
    pay.package = request["package"].stringValue();
    pay.sign = request["sign"].stringValue();
    return pay;
}

}  // namespace

void PaymentDispatch::sendAlipay(const kit::Value& payload, const CannotStart& cannotStart) {
    const kit::Config& config = kit::Config::shared();
    if (config.get("alipay.partner").empty() || config.get("alipay.seller").empty()) {
        return refuse(kMissingPartner, cannotStart);
    }
    std::optional<PayAmount> amount = PayAmount::parse(payload["total"]);
    if (!amount) return refuse(kAmountRefused, cannotStart);
    Order order = alipayOrder(payload, *amount);
    if (!canBeQuoted(order)) return refuse(kOrderRefused, cannotStart);
    kit::Log::print("orderSpec = out_trade_no ", order.tradeNO.value_or(""), ", total_fee ", *order.amount);
    std::string key = config.get("alipay.privatekey");
    if (key.empty()) return refuse(kKeyMissing, cannotStart);
    std::string text = order.description();
    std::optional<std::string> signature = makeRSADataSigner(key)->signString(text);
    if (!signature) return refuse(kKeyUnusable, cannotStart);
    std::string orderString = text + "&sign=\"" + *signature + "\"&sign_type=\"RSA\"";
    showProviderWaits();
    kit::Services::alipay()->payOrder(orderString, kAlipayScheme, &PayResult::postAlipay);
}

void PaymentDispatch::sendWXPay(const kit::Value& payload, const CannotStart& cannotStart) {
    auto wechat = kit::Services::wechat();
    if (!wechat->isWXAppInstalled() || !wechat->isWXAppSupportApi()) return refuse(kWechatMissing, cannotStart);
    const kit::Config& config = kit::Config::shared();
    std::string appid = config.get("wechat.appid"), mchid = config.get("wxpay.mchid"), key = config.get("wxpay.key");
    if (appid.empty() || mchid.empty() || key.empty()) return refuse(kKeyMissing, cannotStart);
    if (!PayAmount::parse(payload["total"])) return refuse(kAmountRefused, cannotStart);
    if (!gUnifiedOrder.expired()) return;
    auto handler = payRequsestHandler::create();
    handler->init(appid, mchid);
    handler->setKey(key);
    gUnifiedOrder = handler;
    showProviderWaits();
    ZTNetRequest::request().showHUD(kPayingText);
    handler->sendPay_demo(payload, [handler, wechat, cannotStart](std::optional<kit::Value> request) {
        ZTNetRequest::request().hideHUD();
        std::string debugLog = handler->getDebugifo();
        kit::Log::write(debugLog + "\n\n");
        if (request) {
            wechat->sendReq(wechatRequest(*request));
        } else if (handler->getLasterrCode() == payRequsestHandler::OrderPaid) {
            tellAlreadyPaid();
        } else {
            refuse(debugLog, cannotStart);
        }
    });
}

}  // namespace kelvora
