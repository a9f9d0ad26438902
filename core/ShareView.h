#pragma once
// ShareView: the share sheet. A bottom panel with three platforms (WeChat moments, WeChat chat,
// Sina Weibo). The caller makes it once, adds it to its navigation controller's view, names the
// screen the share service presents over, and before each show() sets the share.index parameters
// ({"c": "share.index", "id", "type"}). A platform tap hides the sheet, fetches the share record
// ({url, title, description, image}) and posts it to that platform; the outcome shows as
// "分享成功" or "分享失败".
//
// The presenting screen is held weakly: the screen keeps the sheet, so a strong hold back would
// keep a closed screen alive.

#include <memory>
#include <string>

#include "core/BaseView.h"
#include "kit/foundation/Value.h"
#include "kit/services/SocialTypes.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"

namespace kit {
class ViewController;
}

namespace kelvora {

class ShareView : public BaseView {
public:
    static constexpr const char* successText = "分享成功";
    static constexpr const char* failureText = "分享失败";
    // Share texts longer than this many UTF-16 units are cut.
    static constexpr std::size_t longestUncutText = 99;
    static constexpr std::size_t cutLength = 100;

    explicit ShareView(kit::Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "ShareView"; }

    const kit::Value& srouceDic() const { return _srouceDic; }
    void setSrouceDic(kit::Value parameters) { _srouceDic = std::move(parameters); }
    std::shared_ptr<kit::ViewController> presentingController() const { return _presentingController.lock(); }
    void setPresentingController(const std::shared_ptr<kit::ViewController>& screen) {
        _presentingController = screen;
    }

    void wechatTimelineClick();
    void wechatClick();
    void sinaClick();
    void closeClick();
    // Hides the sheet and shares the record of srouceDic to the one platform.
    void shareWithType(kit::SocialPlatform platform);

    // The text a share record posts: its title followed by its description, cut to 100 UTF-16
    // units and "..." when longer than 99, never inside a character. No title: no text.
    static std::string shareText(const kit::Value& record);

    std::shared_ptr<kit::Button> wechatTimelineButton() const { return _wechatTimelineButton; }
    std::shared_ptr<kit::Button> wechatButton() const { return _wechatButton; }
    std::shared_ptr<kit::Button> sinaButton() const { return _sinaButton; }
    std::shared_ptr<kit::Button> closeButton() const { return _closeButton; }

private:
    void initSubView();
    void addTitleAndClose(double scale);
    std::shared_ptr<kit::Button> addPlatformButton(double x, double y, const char* image, const char* label,
                                                   void (ShareView::*click)());
    void postRecord(kit::SocialPlatform platform, const kit::Value& record);

    kit::Value _srouceDic;
    std::weak_ptr<kit::ViewController> _presentingController;
    std::shared_ptr<kit::Button> _wechatTimelineButton;
    std::shared_ptr<kit::Button> _wechatButton;
    std::shared_ptr<kit::Button> _sinaButton;
    std::shared_ptr<kit::Button> _closeButton;
};

}  // namespace kelvora
