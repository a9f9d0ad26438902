#pragma once
// The shop's notify route as a test needs it: held until released (a slow shop, for every notice or
// for those a test picks), refusing or failing to answer a number of notices first (a shop that
// fails for a while),
// running a change of the test's just before a notice reaches the shop, or losing the shop's
// answers. Every notice that passes goes on to the real route, in process as the providers'
// stand-ins call it. The state is shared with the route, which may outlive the gate.
//
// A held notice never holds a stop: the server's stop joins the threads that deliver notices, so a
// notice still held when the server stops delivering is let go unanswered (the shop took nothing,
// as a shop that stopped), and so is one held past a bound, as a failure of the test. The gate
// lets everything through once it goes, on every path out of a test.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "shopserver/actions/PaymentNotifier.h"
#include "shopserver/ShopServer.h"

namespace shoptest {

class NotifyGate {
public:
    explicit NotifyGate(shop::ShopServer& server) : _state(std::make_shared<State>(server.paymentNotifier())) {
        _state->real = *server.registry().route("POST", "/pay/notify");
        server.registry().addRoute("POST", "/pay/notify", [state = _state](shop::Request& request) {
            return state->pass(request);
        });
    }
    ~NotifyGate() {
        change([](State& s) {
            s.held = false;
            s.picked = nullptr;
            s.refusals = s.failures = s.lostAnswers = 0;
            s.before = nullptr;  // it may name the test's locals
        });
    }
    NotifyGate(const NotifyGate&) = delete;
    NotifyGate& operator=(const NotifyGate&) = delete;

    void hold() { change([](State& s) { s.held = true; }); }
    // Holds only the notices whose body the test picks, until release().
    void holdWhere(std::function<bool(const std::string& body)> picked) {
        change([&](State& s) {
            s.held = true;
            s.picked = std::move(picked);
        });
    }
    void release() { change([](State& s) { s.held = false; }); }
    void refuseFirst(int notices) { change([=](State& s) { s.refusals = notices; }); }
    // The shop does not answer the next notices (an error, nothing taken).
    void failFirst(int notices) { change([=](State& s) { s.failures = notices; }); }
    // The shop takes the next notices, but its answers are lost on the way back.
    void loseAnswers(int notices) { change([=](State& s) { s.lostAnswers = notices; }); }
    void beforeNotice(std::function<void()> work) { change([&](State& s) { s.before = std::move(work); }); }
    int arrived() {
        std::lock_guard lock(_state->mutex);
        return _state->arrived;
    }

private:
    struct State {
        explicit State(shop::PaymentNotifier& notifier) : notifier(notifier) {}

        shop::PaymentNotifier& notifier;
        std::mutex mutex;
        std::condition_variable released;
        shop::Handler real;
        bool held = false;
        int refusals = 0;
        int failures = 0;
        int lostAnswers = 0;
        int arrived = 0;
        std::function<void()> before;
        std::function<bool(const std::string&)> picked;

        shop::Reply pass(shop::Request& request) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex);
                ++arrived;
                bool holds = !picked || picked(request.body());
                if (!waitForRelease(lock, holds)) return shop::Reply::raw(500, "text/plain", "");
                if (refusals > 0) {
                    --refusals;
                    return shop::Reply::raw(200, "text/plain", "fail");
                }
                if (failures > 0) {
                    --failures;
                    return shop::Reply::raw(500, "text/plain", "");
                }
                work = std::move(before);
                before = nullptr;
            }
            if (work) work();
            shop::Reply reply = real(request);
            std::lock_guard lock(mutex);
            if (lostAnswers == 0) return reply;
            --lostAnswers;
            return shop::Reply::raw(500, "text/plain", "");
        }

        // Waits until the notice may pass; false when it is let go unanswered instead: the server
        // stops delivering, or the test held it too long.
        bool waitForRelease(std::unique_lock<std::mutex>& lock, bool holds) {
            auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (held && holds) {
                if (!notifier.isRunning()) return false;
                if (std::chrono::steady_clock::now() > giveUp) {
                    ADD_FAILURE() << "a notice was held for 60 s: the test never released its gate";
                    return false;
                }
                released.wait_for(lock, std::chrono::milliseconds(10));
            }
            return true;
        }
    };

    void change(const std::function<void(State&)>& edit) {
        {
            std::lock_guard lock(_state->mutex);
            edit(*_state);
        }
        _state->released.notify_all();
    }

    std::shared_ptr<State> _state;
};

// Waits for the condition, checking it again every few milliseconds, and answers whether it came
// true before the test gives up.
inline bool eventually(const std::function<bool()>& condition) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace shoptest
