#pragma once
// payRequsestHandler: one WeChat Pay payment as a merchant server would start it. It builds the
// unified order from the payment payload, signs it with the merchant API key (MD5), posts it as
// XML to the unified-order address (setting wxpay.endpoint), checks the reply and its signature,
// and signs the payment request for the WeChat client around the prepay id. Every step is written
// to a diagnostic log, which the caller shows when the order fails: it never holds the API key or
// a signature (they show as "***"). The unified order is posted off the main loop and answered on
// it; the handler keeps itself alive until it has answered, so it is made only by create(), owned
// by a shared_ptr.
//
//   auto handler = payRequsestHandler::create();
//   handler->init(appid, mchid);
//   handler->setKey(key);
//   handler->sendPay_demo(payload, [handler](std::optional<kit::Value> request) {
//       std::string log = handler->getDebugifo();
//   });

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

class payRequsestHandler : public std::enable_shared_from_this<payRequsestHandler> {
public:
    using Prepay = std::function<void(std::optional<std::string> prepayId)>;
    using PayRequest = std::function<void(std::optional<kit::Value> request)>;

    // last_errcode values.
    static constexpr int NoError = 0;
    static constexpr int ReplySignMismatch = 1;
    static constexpr int ReplyNotSuccess = 2;
    static constexpr int OrderPaid = 3;  // WeChat Pay holds the order paid already (ORDERPAID)

    static std::shared_ptr<payRequsestHandler> create();

    bool init(const std::string& appid, const std::string& mch_id);
    void setKey(const std::string& key) { _spkey = key; }

    // 32 upper-case hexadecimal digits over the sorted non-empty entries but sign and key.
    std::string createMd5Sign(const kit::Value& parameters);
    // The request body: the parameters as XML elements (values escaped) and the signature.
    std::string genPackage(const kit::Value& parameters);
    void sendPrepay(const kit::Value& parameters, Prepay done);
    // The signed payment request {appid, noncestr, package, partnerid, prepayid, timestamp, sign},
    // or nothing when the order failed (the log tells the step).
    void sendPay_demo(const kit::Value& payload, PayRequest done);

    // The diagnostic log so far; the log starts again empty.
    std::string getDebugifo();
    int getLasterrCode() const { return _lastErrcode; }
    const std::string& payUrl() const { return _payUrl; }

    // The signing text of the parameters, as signed ("...&key=" and the API key).
    std::string signingText(const kit::Value& parameters) const;
    // A random nonce: 32 upper-case hexadecimal digits from OpenSSL's generator.
    static std::string randomNonce();

private:
    payRequsestHandler() = default;
    std::optional<kit::Value> unifiedOrderParameters(const kit::Value& payload);
    std::optional<std::string> prepayOfReply(const std::optional<std::string>& reply);
    kit::Value paymentRequest(const std::string& prepayId);
    void debug(const std::string& line) { _debugInfo += line; }
    // Text for the log with the API key and signatures masked.
    std::string masked(std::string text) const;

    std::string _appid;
    std::string _mchid;
    std::string _spkey;
    std::string _payUrl;
    std::string _debugInfo;
    int _lastErrcode = NoError;
};

}  // namespace kelvora
