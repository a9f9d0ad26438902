/*
 * Holds one replaceable instance per outside service in a process-wide registry. Each accessor
 * returns the installed service, creating the in-process local implementation on first use. Each
 * setter installs another implementation. reset empties every slot and the service log, so the
 * next access starts from fresh local services.
 */
#include "kit/services/Services.h"

#include "kit/services/LocalAlipayService.h"
#include "kit/services/LocalAnalyticsService.h"
#include "kit/services/LocalChatService.h"
#include "kit/services/LocalPushService.h"
#include "kit/services/LocalSocialService.h"
#include "kit/services/LocalVideoCloudService.h"
#include "kit/services/LocalWechatService.h"
#include "kit/services/ServiceLog.h"

namespace kit {
namespace {

// One slot per service: made on first use, replaceable. Main thread only, like the services.
template <class Interface, class Local>
class Slot {
public:
    // Null means not made yet or reset; the local kind is created then and kept, so repeated calls
    // return the same object until set or reset.
    std::shared_ptr<Interface> get() {
        if (!_service) _service = std::make_shared<Local>();
        return _service;
    }
    // Setting null does not remove the service for good: the next get makes a fresh local one.
    void set(std::shared_ptr<Interface> service) { _service = std::move(service); }

private:
    std::shared_ptr<Interface> _service;
};

struct Registry {
    Slot<PushService, LocalPushService> push;
    Slot<AnalyticsService, LocalAnalyticsService> analytics;
    Slot<SocialService, LocalSocialService> social;
    Slot<ChatService, LocalChatService> chat;
    Slot<VideoCloudService, LocalVideoCloudService> videoCloud;
    Slot<AlipayService, LocalAlipayService> alipay;
    Slot<WechatService, LocalWechatService> wechat;
};

Registry& registry() {
    static Registry* shared = new Registry;  // never destroyed: screens may reach services at exit
    return *shared;
}

}  // namespace

std::shared_ptr<PushService> Services::push() { return registry().push.get(); }
std::shared_ptr<AnalyticsService> Services::analytics() { return registry().analytics.get(); }
std::shared_ptr<SocialService> Services::social() { return registry().social.get(); }
std::shared_ptr<ChatService> Services::chat() { return registry().chat.get(); }
std::shared_ptr<VideoCloudService> Services::videoCloud() { return registry().videoCloud.get(); }
std::shared_ptr<AlipayService> Services::alipay() { return registry().alipay.get(); }
// Callers get shared ownership, so a service replaced later stays alive for whoever still holds
// it.
std::shared_ptr<WechatService> Services::wechat() { return registry().wechat.get(); }

void Services::setPush(std::shared_ptr<PushService> service) { registry().push.set(std::move(service)); }
void Services::setAnalytics(std::shared_ptr<AnalyticsService> service) { registry().analytics.set(std::move(service)); }
void Services::setSocial(std::shared_ptr<SocialService> service) { registry().social.set(std::move(service)); }
void Services::setChat(std::shared_ptr<ChatService> service) { registry().chat.set(std::move(service)); }
void Services::setVideoCloud(std::shared_ptr<VideoCloudService> service) {
    registry().videoCloud.set(std::move(service));
}
void Services::setAlipay(std::shared_ptr<AlipayService> service) { registry().alipay.set(std::move(service)); }
void Services::setWechat(std::shared_ptr<WechatService> service) { registry().wechat.set(std::move(service)); }

// Example: after setWechat with a fake, wechat() returns the fake; after reset it returns a newly
// made LocalWechatService and the log is empty.
void Services::reset() {
    Registry& all = registry();
    all.push.set(nullptr);
    all.analytics.set(nullptr);
    all.social.set(nullptr);
    all.chat.set(nullptr);
    all.videoCloud.set(nullptr);
    all.alipay.set(nullptr);
    all.wechat.set(nullptr);
    // Calls recorded before the reset are dropped together with the services.
    ServiceLog::shared().clear();
}

}  // namespace kit
