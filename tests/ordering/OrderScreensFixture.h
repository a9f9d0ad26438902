#pragma once
// The order screens against the local shop server: a logged-in user with the seed's orders
// (1 unpaid, 2 paid, 3 shipped, 4 received with two goods, 5 received and commented, 6 cancelled),
// the ordering scenes, and a navigation stack in the window to open them on.

#include "core/AppDelegate.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Application.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "ordering/OrderingScenes.h"
#include "shopserver/Database.h"
#include "shopserver/actions/SeedOrders.h"
#include "tests/ordering/WechatPayFixture.h"

class OrderScreensFixture : public WechatPayFixture {
protected:
    OrderScreensFixture() {
        kit::Application::shared().setDelegate(std::make_shared<kelvora::AppDelegate>());
        kelvora::registerOrderingScenes();
        logIn();
        shop::SeedOrders::giveTo(server, userId);
        navigation = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        window->setRootViewController(navigation);
    }

    // The scene pushed on the stack, prepared first, once its first request has been answered.
    template <class T>
    std::shared_ptr<T> open(const std::string& scene, const std::function<void(kit::ViewController&)>& prepare = {}) {
        auto screen = kit::Storyboard::main()->instantiateAs<T>(scene);
        if (!screen) return nullptr;
        if (prepare) prepare(*screen);
        long long before = serverRequests();
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(waitForServerRequests(before + 1));
        return screen;
    }
    // The state of the order in the database; -1 when it is gone.
    long long state(int orderId) {
        kit::Value row = server.database().queryOne("SELECT state FROM orders WHERE id = ?", {orderId});
        return row.isNil() ? -1 : row["state"].integerValue();
    }
    // Answers the frontmost alert or sheet by a button, then lets a request it sends come back (the
    // loop is not idle while a transfer is out).
    void answer(const std::string& button) {
        ASSERT_TRUE(waitFor([] { return kit::AlertAnswer::frontmost() != nullptr; }));
        ASSERT_TRUE(kit::AlertAnswer::byTitle(button)) << lastAlert().description();
        ASSERT_TRUE(waitForIdle());
        advance(1);
    }
    // Answers the frontmost alert or sheet by a button that sends nothing, and checks that it did not.
    void answerWithoutRequest(const std::string& button) {
        ASSERT_TRUE(waitFor([] { return kit::AlertAnswer::frontmost() != nullptr; }));
        long long before = serverRequests();
        ASSERT_TRUE(kit::AlertAnswer::byTitle(button)) << lastAlert().description();
        ASSERT_TRUE(waitForIdle());
        advance(1);
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(serverRequests(), before) << button << " sent a request";
    }
    std::shared_ptr<kit::ViewController> top() { return navigation->topViewController(); }

    std::shared_ptr<kit::NavigationController> navigation;
};
