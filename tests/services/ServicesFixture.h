#pragma once
// Shared by the services tests: a manual clock, fresh services and application, the log captured,
// and an application delegate that routes return URLs the way the shop application does
// (social service first, the WeChat client when the URL mentions "pay", else the Alipay client).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/Log.h"
#include "kit/foundation/ManualClockScope.h"
#include "kit/services/ServiceLog.h"
#include "kit/services/Services.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Application.h"
#include "kit/ui/Window.h"

namespace servicestest {

class ReturnRouter : public kit::ApplicationDelegate, public kit::WechatApiDelegate {
public:
    bool openURL(kit::Application&, const std::string& url, const std::string& sourceApplication,
                 const kit::Value&) override {
        openedURLs.push_back(url);
        sources.push_back(sourceApplication);
        bool handled = kit::Services::social()->handleOpenURL(url, this);
        if (url.find("pay") != std::string::npos) handled = kit::Services::wechat()->handleOpenURL(url, this);
        if (!handled) {
            kit::Services::alipay()->processOrderWithPaymentResult(
                url, [this](const kit::Value& result) { standbyResults.push_back(result); });
        }
        return true;
    }
    void onResp(const kit::WechatBaseResp& response) override {
        if (auto pay = dynamic_cast<const kit::WechatPayResp*>(&response)) payCodes.push_back(pay->errCode);
    }

    std::vector<std::string> openedURLs;
    std::vector<std::string> sources;
    std::vector<kit::Value> standbyResults;
    std::vector<int> payCodes;
};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::Services::reset();
        kit::Application::shared().reset();
        kit::Log::setSink([this](const std::string& line) { logLines.push_back(line); });
        window = kit::make<kit::Window>(kit::Rect{0, 0, 320, 568});
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        kit::ModalAlert::dismissAllWithoutAnswer();
        kit::Log::setSink(nullptr);
        kit::Application::shared().reset();
        kit::Services::reset();
    }

    // Makes the router the application's delegate.
    std::shared_ptr<ReturnRouter> routeReturns() {
        auto router = std::make_shared<ReturnRouter>();
        kit::Application::shared().setDelegate(router);
        return router;
    }

    std::string allLogText() const {
        std::string text;
        for (const std::string& line : logLines) text += line + "\n";
        return text;
    }

    // The confirm screen in front: its title and message, "" when none shows.
    std::string promptText() const {
        auto alert = kit::AlertAnswer::frontmost();
        return alert ? alert->title().value_or("") + "|" + alert->message() : "";
    }

    kit::ManualClockScope clock;
    std::vector<std::string> logLines;
    std::shared_ptr<kit::Window> window;
};

}  // namespace servicestest
