/*
 * Replaces one action's handler in the server registry with a wrapper that records each request's
 * parameters, parks matching requests on a condition variable until a release, then returns a
 * substituted reply or calls the saved handler. The wrapper holds the state through a shared_ptr,
 * so it stays valid after the probe is destroyed.
 */
#include "tests/support/ActionProbe.h"

#include <gtest/gtest.h>

#include <chrono>

#include "shopserver/Request.h"

ActionProbe::ActionProbe(shop::ShopServer& server, const std::string& action) {
    // The action must already be registered before a probe wraps it.
    shop::Handler original = server.registry().action(action)->handler;
    auto state = _state;
    server.registry().addAction(action, [original, state](shop::Request& q) {
        kit::Value params = q.params().copy();
        std::unique_lock lock(state->mutex);
        state->requests.push_back(params);
        if (state->hold && state->hold(params)) {
            // Waiting on the release counter rather than on the hold means a hold set again after
            // release() still frees earlier waiters.
            long long seen = state->releases;
            // Others go on meanwhile.
            if (!state->released.wait_for(lock, std::chrono::seconds(60), [&] { return state->releases != seen; })) {
                ADD_FAILURE() << "a request was held for 60 s: the test never released it";
            }
        }
        Answer answer = state->answer;
        // Unlocked first, so a slow action never blocks other requests or probe calls.
        lock.unlock();
        if (answer) {
            if (auto replaced = answer(params)) return *replaced;
        }
        return original(q);
    });
}

ActionProbe::~ActionProbe() { release(); }

std::vector<kit::Value> ActionProbe::requests() const {
    std::lock_guard lock(_state->mutex);
    return _state->requests;
}

std::size_t ActionProbe::count() const {
    std::lock_guard lock(_state->mutex);
    return _state->requests.size();
}

kit::Value ActionProbe::last() const {
    std::lock_guard lock(_state->mutex);
    return _state->requests.empty() ? kit::Value() : _state->requests.back();
}

void ActionProbe::holdWhen(Match match) {
    std::lock_guard lock(_state->mutex);
    _state->hold = std::move(match);
}

void ActionProbe::release() {
    std::lock_guard lock(_state->mutex);
    // Cleared, so later requests pass straight through until holdWhen is called again.
    _state->hold = nullptr;
    ++_state->releases;
    _state->released.notify_all();
}

void ActionProbe::answerWith(Answer answer) {
    std::lock_guard lock(_state->mutex);
    _state->answer = std::move(answer);
}
