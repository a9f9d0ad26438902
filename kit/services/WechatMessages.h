#pragma once
// The messages exchanged with WeChat: the payment request the application sends, the responses
// WeChat returns, and the delegate that receives them.

#include <string>

namespace kit {

struct WechatPayReq {
    std::string openId;     // the application id ("wx" followed by 16 hexadecimal digits)
    std::string partnerId;  // the merchant id
    std::string prepayId;
    std::string nonceStr;
    unsigned timeStamp = 0;  // whole seconds since 1970
    std::string package;
    std::string sign;
};

// Error codes of a response.
enum WechatErrCode : int {
    WXSuccess = 0,
    WXErrCodeCommon = -1,
    WXErrCodeUserCancel = -2,
    WXErrCodeSentFail = -3,
    WXErrCodeAuthDeny = -4,
    WXErrCodeUnsupport = -5,
    // The payment went to WeChat Pay and its answer was lost, or WeChat Pay holds the order paid
    // already: it may have been made, the merchant's order tells.
    WXErrCodeUnconfirmed = -6,
};

struct WechatBaseResp {
    virtual ~WechatBaseResp() = default;
    int errCode = WXSuccess;
    std::string errStr;  // why, in words the payer may read (a refund: that the money went back)
};

struct WechatPayResp : WechatBaseResp {
    std::string returnKey;
};

class WechatApiDelegate {
public:
    virtual ~WechatApiDelegate() = default;
    // A payment response is a WechatPayResp (test with dynamic_cast).
    virtual void onResp(const WechatBaseResp& response) { (void)response; }
};

}  // namespace kit
