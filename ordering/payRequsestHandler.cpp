/*
 * sendPay_demo drives the whole payment. unifiedOrderParameters checks the payload and builds the
 * order fields. sendPrepay turns them into signed XML through genPackage and posts it with
 * WXUtil::httpSend. When the reply comes back, prepayOfReply parses it and verifies its signature,
 * and paymentRequest signs the second-step request around the prepay id. _lastErrcode and
 * _debugInfo are written along the way, and init resets both. setKey must come before any signing,
 * because _spkey enters both the signing text and the masking.
 */
#include "ordering/payRequsestHandler.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <regex>

#include "kit/foundation/Config.h"
#include "kit/foundation/Digest.h"
#include "kit/foundation/ParameterSignature.h"
#include "kit/foundation/XmlFields.h"
#include "ordering/PayAmount.h"
#include "ordering/WXUtil.h"
#include "ordering/XMLHelper.h"

namespace kelvora {

namespace {

constexpr const char* kSuccess = "SUCCESS";

bool allDigits(const std::string& text) {
    // Empty text is not all digits, so a missing order_id fails; "00123" passes, while "12a" and
    // "-5" do not.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::shared_ptr<payRequsestHandler> payRequsestHandler::create() {
    // Uses new rather than make_shared because the constructor is private.
    return std::shared_ptr<payRequsestHandler>(new payRequsestHandler());
}

bool payRequsestHandler::init(const std::string& appid, const std::string& mch_id) {
    _appid = appid;
    _mchid = mch_id;
    _payUrl = kit::Config::shared().get("wxpay.endpoint");
    _debugInfo.clear();
    // Clears the log and the error code, so a reused handler starts fresh; init always returns
    // true.
    _lastErrcode = NoError;
    return true;
}

std::string payRequsestHandler::signingText(const kit::Value& parameters) const {
    return kit::ParameterSignature::signingText(parameters, _spkey);
}

std::string payRequsestHandler::createMd5Sign(const kit::Value& parameters) {
    std::string text = signingText(parameters);
    // The signing text ends with the API key; masked() turns it into *** before the text reaches
    // the log.
    debug("MD5签名字符串：\n" + masked(text) + "\n\n");
    return WXUtil::md5(text);
}

std::string payRequsestHandler::genPackage(const kit::Value& parameters) {
    std::string sign = createMd5Sign(parameters);
    std::string body = "<xml>\n";
    // Elements follow the order of parameters.keys(); any incoming sign entry is skipped, and the
    // freshly computed one is appended last.
    for (const std::string& key : parameters.keys()) {
        if (key == "sign") continue;
        body += "<" + key + ">" + kit::XmlFields::escape(parameters[key].stringValue()) + "</" + key + ">\n";
    }
    return body + "<sign>" + sign + "</sign>\n</xml>";
}

void payRequsestHandler::sendPrepay(const kit::Value& parameters, Prepay done) {
    std::string body = genPackage(parameters);
    debug("API链接:" + _payUrl + "\n");
    debug("发送的xml:" + masked(body) + "\n");
    WXUtil::httpSend(_payUrl, "POST", body,
                     [self = shared_from_this(), done = std::move(done)](const std::optional<std::string>& reply) {
                         done(self->prepayOfReply(reply));
                     });
}

std::optional<std::string> payRequsestHandler::prepayOfReply(const std::optional<std::string>& reply) {
    // A missing reply is parsed as empty text, so it fails the return_code check below and is
    // recorded as ReplyNotSuccess.
    debug("服务器返回：\n" + masked(reply.value_or("")) + "\n\n");
    XMLHelper parser;
    parser.startParse(reply.value_or(""));
    kit::Value answer = parser.getDict();
    if (answer["return_code"].stringValue() != kSuccess) {
        _lastErrcode = ReplyNotSuccess;
        debug("接口返回错误！！！\n");
        return std::nullopt;
    }
    // The reply is verified by re-signing its own fields with the merchant key; the signing leaves
    // sign out, so that entry can stay in answer.
    std::string computed = createMd5Sign(answer);
    if (computed != answer["sign"].stringValue()) {
        _lastErrcode = ReplySignMismatch;
        debug("gen_sign=***\n   _sign=***\n");
        debug("服务器返回签名验证错误！！！\n");
        return std::nullopt;
    }
    // A failed result other than ORDERPAID returns nothing and leaves _lastErrcode as it was,
    // which is NoError right after init.
    if (answer["result_code"].stringValue() != kSuccess) {
        if (answer["err_code"].stringValue() == "ORDERPAID") {
            _lastErrcode = OrderPaid;
            debug("订单已支付！\n");
        }
        return std::nullopt;
    }
    debug("获取预支付交易标示成功！\n");
    return answer["prepay_id"].stringValue();
}

std::optional<kit::Value> payRequsestHandler::unifiedOrderParameters(const kit::Value& payload) {
    std::optional<PayAmount> amount = PayAmount::parse(payload["total"]);
    std::string orderId = payload["order_id"].stringValue();
    if (!amount || !allDigits(orderId)) {
        debug("订单金额或订单号有误！\n");
        return std::nullopt;
    }
    // Only the nonce, notify_url, out_trade_no, total_fee and spbill_create_ip vary. The ip comes
    // from the wxpay.ip setting, and total_fee is amount->fen() written as decimal text.
    return kit::Value::dictionary({
        {"appid", _appid},
        {"mch_id", _mchid},
        {"device_info", "APP-001"},
        {"nonce_str", randomNonce()},
        {"trade_type", "APP"},
        {"body", "Kelvora支付"},
        {"notify_url", payload["success_callback"].stringValue()},
        {"out_trade_no", orderId},
        {"spbill_create_ip", kit::Config::shared().get("wxpay.ip")},
        {"total_fee", std::to_string(amount->fen())},
    });
}

kit::Value payRequsestHandler::paymentRequest(const std::string& prepayId) {
    kit::Value request = kit::Value::dictionary({
        {"appid", _appid},
        {"noncestr", randomNonce()},
        {"package", "Sign=WXPay"},
        {"partnerid", _mchid},
        {"timestamp", std::to_string(static_cast<long long>(std::time(nullptr)))},
        {"prepayid", prepayId},
    });
    // sign is added only after the other six fields are signed, so it is never part of its own
    // signing text.
    request.set("sign", createMd5Sign(request));
    debug("第二步签名成功，sign＝***\n");
    return request;
}

void payRequsestHandler::sendPay_demo(const kit::Value& payload, PayRequest done) {
    // Every failure, whether an early one or one from the reply, reaches done through finish with
    // nothing; a prepay id becomes the signed request.
    auto finish = [self = shared_from_this(), done = std::move(done)](std::optional<std::string> prepayId) {
        if (!prepayId) {
            self->debug("获取prepayid失败！\n");
            return done(std::nullopt);
        }
        done(self->paymentRequest(*prepayId));
    };
    std::optional<kit::Value> parameters = unifiedOrderParameters(payload);
    // A bad payload ends at once: done runs before sendPay_demo returns, and nothing is posted.
    if (!parameters) return finish(std::nullopt);
    sendPrepay(*parameters, std::move(finish));
}

std::string payRequsestHandler::getDebugifo() {
    // Clearing after the move leaves _debugInfo empty, whatever state the move left behind.
    std::string log = std::move(_debugInfo);
    _debugInfo.clear();
    return log;
}

std::string payRequsestHandler::randomNonce() {
    unsigned char bytes[16];
    // If OpenSSL cannot supply the bytes, the nonce is an empty string.
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    // 16 bytes give 32 hexadecimal digits, which are then upper-cased.
    std::string hex = kit::Digest::hex(kit::Bytes(bytes, bytes + sizeof bytes));
    std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return hex;
}

std::string payRequsestHandler::masked(std::string text) const {
    // Built once. The first pattern cannot match a CDATA value, because it stops at '<', so the
    // second pattern masks that form.
    static const std::regex signElement(R"(<sign>[^<]*</sign>)");
    text = std::regex_replace(text, signElement, "<sign>***</sign>");
    static const std::regex signCdata(R"(<sign><!\[CDATA\[[^\]]*\]\]></sign>)");
    text = std::regex_replace(text, signCdata, "<sign>***</sign>");
    // An empty key skips the search; an empty string would otherwise be found at every position.
    if (!_spkey.empty()) {
        for (std::size_t at = text.find(_spkey); at != std::string::npos; at = text.find(_spkey, at)) {
            text.replace(at, _spkey.size(), "***");
        }
    }
    return text;
}

}  // namespace kelvora
