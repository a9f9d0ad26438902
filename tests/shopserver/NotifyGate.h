#pragma once
// The shop's notify route as a test needs it: held until released (a slow shop, for every notice or
// for those a test picks), refusing or failing to answer a number of notices first (a shop that
// fails for a while),
// running a change of the test's just before a notice reaches the shop, or losing the shop's
// answers. Every notice that passes goes on to the real route, in process as the providers'
// stand-ins call it. The state is shared with the route, which may outlive the gate.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "shopserver/ShopServer.h"

namespace shoptest {

class NotifyGate {
public:
    explicit NotifyGate(shop::ShopServer& server) : _state(std::make_shared<State>()) {
        _state->real = *server.registry().route("POST", "/pay/notify");
        server.registry().addRoute("POST", "/pay/notify", [state = _state](shop::Request& request) {
            return state->pass(request);
        });
    }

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
                released.wait(lock, [&] { return !held || !holds; });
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
