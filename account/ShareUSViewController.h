#pragma once
// ShareUSViewController: sharing the application itself. It shows the shop's QR picture of the
// application's address (share.qrcode, loaded as a picture) and fetches the application's share
// record (share.index, type "kelvora"); its three buttons then post that record to WeChat moments,
// WeChat chat or Sina Weibo through the social share service, with no alert afterwards. Until the
// record has arrived the buttons do nothing.
//
// The WeChat configuration takes the application identifier and the application secret of the
// settings; the secret may be left empty (the client needs none) and is never logged.

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "kit/foundation/Value.h"
#include "kit/services/SocialTypes.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"

namespace kelvora {

class ShareUSViewController : public BaseViewController {
public:
    std::string typeName() const override { return "ShareUSViewController"; }
    void viewDidLoad() override;

    // The address of the QR picture: the shop endpoint with c=share.qrcode, client and token.
    static std::string codeAddress();

    void wechatTimelineClick() { shareWithType(kit::SocialPlatform::WechatTimeline); }
    void wechatClick() { shareWithType(kit::SocialPlatform::WechatSession); }
    void sinaClick() { shareWithType(kit::SocialPlatform::Sina); }
    void shareWithType(kit::SocialPlatform platform);

    const std::shared_ptr<kit::ImageView>& codeImage() const { return _codeImage; }
    const kit::Value& sourceDic() const { return _sourceDic; }
    const std::shared_ptr<kit::Button>& wechatTimelineButton() const { return _wechatTimelineButton; }
    const std::shared_ptr<kit::Button>& wechatButton() const { return _wechatButton; }
    const std::shared_ptr<kit::Button>& sinaButton() const { return _sinaButton; }

private:
    void addCode();
    void addPlatformButtons(double top);
    std::shared_ptr<kit::Button> addPlatformButton(double centreX, double top, const char* image, const char* title,
                                                   void (ShareUSViewController::*click)());
    void loadShareRecord();

    std::shared_ptr<kit::ImageView> _codeImage;
    kit::Value _sourceDic;
    std::shared_ptr<kit::Button> _wechatTimelineButton;
    std::shared_ptr<kit::Button> _wechatButton;
    std::shared_ptr<kit::Button> _sinaButton;
};

}  // namespace kelvora
