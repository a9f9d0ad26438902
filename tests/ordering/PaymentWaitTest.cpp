// A payment provider that keeps its answer holds no screen: while Alipay's payment, WeChat Pay's
// unified order or WeChat Pay's payment waits, the main loop turns (a timer fires, a tap is
// taken), the shared HUD spins, and the payment ends as usual once the provider answers. Every
// step of main-loop work the test drives is timed; the longest is written out, never asserted.

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/AppDelegate.h"
#include "core/Notifications.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/services/Services.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Application.h"
#include "kit/ui/ProgressHUD.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "ordering/PaymentDispatch.h"
#include "shopserver/Database.h"
#include "tests/ordering/WechatPayFixture.h"
#include "tests/support/RequestGate.h"

using namespace kelvora;
using kit::Value;

namespace {

class PaymentWaitTest : public WechatPayFixture {
protected:
    PaymentWaitTest() {
        payAsTheShop();
        kit::NotificationCenter::defaultCenter().addObserver(
            results, ORDER_PAY_NOTIFICATION,
            [results = results](const kit::Notification& note) { results->push_back(note.object.stringValue()); });
    }
    // Every held route is let go on teardown, so a request still parked in the gate is released
    // rather than left waiting.
    ~PaymentWaitTest() override {
        for (const std::string& path : _held) gate->let(path);
    }

    // The provider's route answers as it does, once the test lets it.
    void hold(const std::string& path) {
        // Holding wraps the route's current handler, so it works only on a path the server already
        // serves.
        std::optional<shop::Handler> real = server.registry().route("POST", path);
        ASSERT_TRUE(real) << path;
        _held.push_back(path);
        // The wrapper reports arrival to the gate and waits there until let(path), then runs the
        // real handler, so the provider answers as usual, only later.
        server.registry().addRoute("POST", path, [gate = gate, real = *real, path](shop::Request& request) {
            gate->pass(path);
            return real(request);
        });
    }
    // Runs main-loop work and keeps how long the longest piece took.
    template <class Work>
    auto timed(Work&& work) {
        auto start = std::chrono::steady_clock::now();
        auto done = [&] {
            longestStepMs = std::max(longestStepMs, std::chrono::duration<double, std::milli>(
                                                        std::chrono::steady_clock::now() - start).count());
        };
        // if constexpr picks the void branch for work without a result, so the one helper times
        // both plain calls and calls whose value the caller needs.
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            done();
        } else {
            auto result = work();
            done();
            return result;
        }
    }
    // Turns the loop one timed turn at a time until pred holds.
    bool turnUntil(const std::function<bool()>& pred) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            // A false runOnce is taken as a turn that did no work; the 1 ms sleep then keeps the
            // loop from spinning while the server thread works.
            if (!timed([] { return kit::RunLoop::main().runOnce(); })) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool confirmPayment() {
        if (!turnUntil([] { return kit::AlertAnswer::frontmost() != nullptr; })) return false;
        auto hud = ZTNetRequest::request().hud();
        // The spinner must not be showing over the confirm screen, or taps would land on the HUD
        // instead of the buttons.
        EXPECT_FALSE(hud && hud->isShowing()) << "the confirm screen is not under the spinner";
        return timed([] { return kit::AlertAnswer::byTitle("确认支付"); });
    }
    // A second payment asked for while the first waits on its provider is refused and leaves the
    // first as it was.
    void askAgainWhileWaiting(const std::string& heldRoute) {
        // Each held route gets the second request for its stage: a direct Alipay payOrder that
        // must answer 5000, a WeChat sendReq that must return false, or a whole new WeChat payment
        // for order 2999999999.
        if (heldRoute == "/alipay/pay") {
            auto answers = std::make_shared<std::vector<Value>>();
            kit::Services::alipay()->payOrder("partner=\"2088\"", "zephrin", [answers](const Value& r) { answers->push_back(r); });
            ASSERT_TRUE(turnUntil([&] { return !answers->empty(); }));
            EXPECT_EQ((*answers)[0]["resultStatus"], Value("5000"));
        } else if (heldRoute == "/pay/apppay") {
            kit::WechatPayReq again;
            again.openId = appid;
            EXPECT_FALSE(kit::Services::wechat()->sendReq(again));
        } else {
            awaitingOrder("2999999999");
            timed([&] { PaymentDispatch::sendWXPay(shopPayload("2999999999")); });
        }
    }
    static bool hudSpins() {
        auto hud = ZTNetRequest::request().hud();
        // The HUD counts as spinning only when it is showing, its indicator animates and its label
        // reads 支付中... .
        return hud && hud->isShowing() && hud->indicator()->isAnimating() && hud->labelText() == "支付中...";
    }
    long long orderState(const std::string& order) {
        return server.database().queryOne("SELECT state FROM orders WHERE id = ?", {order})["state"].integerValue();
    }

    // A shared_ptr, so each route wrapper copies it and the gate stays alive for as long as any
    // wrapper does.
    std::shared_ptr<RequestGate> gate = std::make_shared<RequestGate>();
    std::shared_ptr<std::vector<std::string>> results = std::make_shared<std::vector<std::string>>();
    double longestStepMs = 0;

private:
    std::vector<std::string> _held;
};

}  // namespace

TEST_F(PaymentWaitTest, AProviderThatKeepsItsAnswerHoldsNoScreen) {
    struct Case {
        const char* what;
        const char* heldRoute;
        void (*send)(const Value&);
        // True when the confirm screen comes before the held request, as for both payment routes.
        // The unified order is held before any confirm screen exists, so it is confirmed after
        // let.
        bool confirmedBeforeTheWait;
        const char* paid;
    };
    const Case cases[] = {
        {"Alipay's payment", "/alipay/pay", &PaymentDispatch::sendAlipay, true, "alipaySuccess"},
        {"WeChat Pay's unified order", "/pay/unifiedorder", &PaymentDispatch::sendWXPay, false, "WXSuccess"},
        {"WeChat Pay's payment", "/pay/apppay", &PaymentDispatch::sendWXPay, true, "WXSuccess"},
    };
    long long order = 3000000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from zero, so the printed figure belongs to that case alone.
        longestStepMs = 0;
        results->clear();
        const std::string id = std::to_string(++order);
        awaitingOrder(id);
        hold(c.heldRoute);
        timed([&] { c.send(shopPayload(id)); });
        if (c.confirmedBeforeTheWait) {
            ASSERT_TRUE(confirmPayment());
        }
        ASSERT_TRUE(turnUntil([&] { return gate->hasArrived(c.heldRoute); }));

        // The provider holds its answer: the screens go on.
        EXPECT_TRUE(hudSpins());
        bool fired = false;
        kit::RunLoop::main().after(0.5, [&fired] { fired = true; });
        // The half-second advance must fire the 0.5 s timer while the provider still holds its
        // answer.
        timed([&] { advance(0.5); });
        EXPECT_TRUE(fired) << "a timer fires";
        auto taken = timed([&] { return kit::Touch::tap(*window, window->bounds().center()); });
        ASSERT_TRUE(taken) << "a tap is taken";
        // The tap lands on the HUD, so it cannot reach the payment screen beneath.
        EXPECT_TRUE(taken->isDescendantOf(ZTNetRequest::request().hud().get())) << "by the HUD, which keeps taps off the payment";
        EXPECT_TRUE(results->empty()) << "nothing is concluded while the provider has not answered";
        askAgainWhileWaiting(c.heldRoute);

        gate->let(c.heldRoute);
        if (!c.confirmedBeforeTheWait) {
            ASSERT_TRUE(confirmPayment());
        }
        ASSERT_TRUE(turnUntil([&] { return !results->empty(); }));
        EXPECT_EQ(*results, std::vector<std::string>{c.paid});
        EXPECT_EQ(orderState(id), 20);
        EXPECT_FALSE(ZTNetRequest::request().hud()->isShowing());
        // Waiting for idle lets the third case's second sendWXPay run as far as it will before its
        // unified orders are counted.
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(server.database().queryOne("SELECT COUNT(*) AS n FROM wxpay_orders WHERE out_trade_no = '2999999999'")["n"].intValue(), 0)
            << "a second unified order waits for the first";
        EXPECT_EQ(*results, std::vector<std::string>{c.paid}) << "a second payment changes nothing of the first";
        // The figure is recorded as a test property and printed; no assertion depends on it.
        RecordProperty(std::string("longest_step_ms ") + c.what, std::to_string(longestStepMs));
        std::printf("longest main-loop step while %s waits: %.1f ms\n", c.what, longestStepMs);
    }
}
