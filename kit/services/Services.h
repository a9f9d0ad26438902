#pragma once
// kit::Services: where the application reaches its outside services. Each starts as its
// in-process implementation (LocalPushService ...); tests may put another in its place, and
// reset() puts fresh in-process ones back and empties the ServiceLog.

#include <memory>

#include "kit/services/AlipayService.h"
#include "kit/services/AnalyticsService.h"
#include "kit/services/ChatService.h"
#include "kit/services/PushService.h"
#include "kit/services/SocialService.h"
#include "kit/services/VideoCloudService.h"
#include "kit/services/WechatService.h"

namespace kit {

class Services {
public:
    static std::shared_ptr<PushService> push();
    static std::shared_ptr<AnalyticsService> analytics();
    static std::shared_ptr<SocialService> social();
    static std::shared_ptr<ChatService> chat();
    static std::shared_ptr<VideoCloudService> videoCloud();
    static std::shared_ptr<AlipayService> alipay();
    static std::shared_ptr<WechatService> wechat();

    // A null pointer puts a fresh in-process implementation back.
    static void setPush(std::shared_ptr<PushService> service);
    static void setAnalytics(std::shared_ptr<AnalyticsService> service);
    static void setSocial(std::shared_ptr<SocialService> service);
    static void setChat(std::shared_ptr<ChatService> service);
    static void setVideoCloud(std::shared_ptr<VideoCloudService> service);
    static void setAlipay(std::shared_ptr<AlipayService> service);
    static void setWechat(std::shared_ptr<WechatService> service);

    static void reset();

    // The current service as its in-process class (null when a test replaced it by another kind).
    template <class Local, class Interface>
    static std::shared_ptr<Local> local(const std::shared_ptr<Interface>& service) {
        return std::dynamic_pointer_cast<Local>(service);
    }
};

}  // namespace kit
