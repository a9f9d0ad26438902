#pragma once
// The WeChat client: tells whether WeChat is installed and supports the interface, sends a
// payment request to WeChat, and turns the URL by which WeChat returns into a response for the
// delegate.

#include <string>

#include "kit/services/WechatMessages.h"

namespace kit {

class WechatService {
public:
    virtual ~WechatService() = default;

    virtual bool isWXAppInstalled() const = 0;
    virtual bool isWXAppSupportApi() const = 0;
    // False when the request could not be handed to WeChat (not installed).
    virtual bool sendReq(const WechatPayReq& request) = 0;
    // True when the URL came from WeChat's payment; the delegate (may be null) then gets onResp.
    virtual bool handleOpenURL(const std::string& url, WechatApiDelegate* delegate) = 0;
};

}  // namespace kit
