/*
 * Builds the pay-alipay and pay-wechat script actions: each finds the current navigation stack,
 * makes a fresh small order, registers a one-shot observer for the payment result and sends the
 * order through the checkout's dispatch. The result notification either pushes the success page or
 * shows the failure alert.
 */
#include "app/PaymentScriptActions.h"

#include <memory>

#include "core/Notifications.h"
#include "core/Utility.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Window.h"
#include "ordering/PaySuccesViewController.h"
#include "ordering/PaymentDispatch.h"

namespace kelvora {

namespace {

// Numbers of the script's orders: the stand-in provider refuses to take one order twice.
long long gNextOrder = 900001;
// The owner of the observation of the payment under way; a new payment replaces it.
std::shared_ptr<int> gResultObserver;

kit::Value scriptOrder() {
    // Each call takes the next number, so the first order is "900001" with serial "KV900001", the
    // second "900002".
    std::string id = std::to_string(gNextOrder++);
    std::string shop = kit::Config::shared().get("shop.endpoint");
    // The provider reports to the shop endpoint with "?c=pay.notify" appended.
    return kit::Value::dictionary({{"order_id", id}, {"order_sn", "KV" + id}, {"total", "0.01"},
                                   {"success_callback", shop + "?c=pay.notify"}});
}

std::shared_ptr<kit::NavigationController> currentStack(kit::Window& window) {
    auto root = window.rootViewController();
    auto tabs = std::dynamic_pointer_cast<kit::TabBarController>(root);
    // With a tab bar at the root the selected tab is used; any other root must itself be a
    // navigation stack, else null.
    auto shown = tabs ? tabs->selectedViewController() : root;
    return std::dynamic_pointer_cast<kit::NavigationController>(shown);
}

// Observes the one result of the payment, as the checkout does.
void openResultPage(const std::weak_ptr<kit::NavigationController>& weakStack, const std::string& orderId) {
    // A fresh token per payment; the assignment drops the previous one.
    gResultObserver = std::make_shared<int>(0);
    auto& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(gResultObserver, ORDER_PAY_NOTIFICATION, [weakStack, orderId](const kit::Notification& note) {
        // Removes itself first, so the handler acts on one result only.
        kit::NotificationCenter::defaultCenter().removeObserver(gResultObserver.get());
        gResultObserver.reset();
        std::string result = note.object.stringValue();
        auto stack = weakStack.lock();
        // Only these two results count as paid; anything else alerts and pushes nothing.
        if (result != "alipaySuccess" && result != "WXSuccess") return Utility::topAlertView("支付失败");
        auto page = kit::Storyboard::main()->instantiate(PaySuccesViewController::sceneName);
        // A closed stack or a missing scene leaves the result unshown.
        if (!stack || !page) return;
        page->setValueForKey("orderID", orderId);
        page->setHidesBottomBarWhenPushed(true);
        stack->pushViewController(page, true);
    });
}

PaymentScriptActions::Action payWith(kit::Window& window, void (*send)(const kit::Value&)) {
    // The window is held by reference and must outlive the action.
    return [&window, send](std::string& reason) {
        auto stack = currentStack(window);
        if (!stack) {
            reason = "no navigation stack to show the result on";
            return false;
        }
        kit::Value order = scriptOrder();
        // Observing before sending catches a result even if it arrives during send().
        openResultPage(stack, order["order_id"].stringValue());
        send(order);
        return true;
    };
}

}  // namespace

std::map<std::string, PaymentScriptActions::Action> PaymentScriptActions::actions(kit::Window& window) {
    return {{"pay-alipay", payWith(window, &PaymentDispatch::sendAlipay)}, {"pay-wechat", payWith(window, &PaymentDispatch::sendWXPay)}};
}

}  // namespace kelvora
