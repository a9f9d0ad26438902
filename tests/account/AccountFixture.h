#pragma once
// The world of the account screens' tests: the storyboard "Main" registered, a server token
// obtained from token.index (as at launch), the social stand-in and the server sharing a token
// secret, and helpers to open the login presentation, type into fields and read SMS codes from
// the server's outbox.

#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "account/LoginViewController.h"
#include "app/MainStoryboard.h"
#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/ModalAlert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/PhotoLibrary.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

class AccountFixture : public ShopFixture {
protected:
    static constexpr const char* socialSecret = "shared-social-secret";

    AccountFixture() {
        kelvora::registerMainStoryboard();
        kit::Config::shared().set("social.token.secret", socialSecret);
        server.setSocialTokenSecret(socialSecret);
        server.smsCodes().setClock([clock = smsClock] { return clock->load(); });
        kit::PhotoLibrary::shared().reset();
        bool answered = false;
        kelvora::ZTNetRequest::request().getToken([&](kit::Value) { answered = true; });
        EXPECT_TRUE(waitFor([&] { return answered; }));
        token = kit::UserDefaults::standard().stringForKey("UserToken");
    }

    // The login presentation over the window's root screen, settled.
    std::shared_ptr<kelvora::LoginViewController> openLogin() {
        kelvora::Utility::showLogin();
        advance(1);
        auto stack = std::dynamic_pointer_cast<kit::NavigationController>(window->rootViewController()->presentedViewController());
        if (!stack) return nullptr;
        return std::dynamic_pointer_cast<kelvora::LoginViewController>(stack->viewControllers().front());
    }

    void typeInto(kit::TextField& field, const std::string& text) {
        ASSERT_TRUE(kit::Touch::tap(field));
        ASSERT_TRUE(kit::Touch::type(*window, text));
    }

    // Lets the screens settle (animations, HUDs) after what happened.
    void settle() {
        waitFor([] { return false; }, 0.1);
        advance(2);
    }

    // Waits (long: the server hashes passwords) until the condition holds, then settles.
    bool answered(const std::function<bool()>& condition) {
        bool held = waitFor(condition, 30);
        settle();
        return held;
    }

    // A reply arrived that logged the user in or was shown as an alert.
    bool loggedInOrRefused() {
        return answered([&] { return loggedIn() || !lastAlert().isNil(); });
    }

    // The last code the server's outbox holds for the number ("" when none).
    std::string lastCode(const std::string& mobile) {
        return shop::SmsCodeStore::lastCodeIn(server.smsCodes().outboxPath(), mobile);
    }

    std::string alertMessage() { return lastAlert()["message"].stringValue(); }

    bool loggedIn() { return kit::UserDefaults::standard().stringForKey("LoginFlag") == "YES"; }

    std::string token;
    // The server's clock for SMS codes (read on the server's threads).
    std::shared_ptr<std::atomic<double>> smsClock = std::make_shared<std::atomic<double>>(1'800'000'000);
};
