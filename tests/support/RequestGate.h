#pragma once
// RequestGate: holds server requests, each named by the test, until the test lets that one
// through; unlike ActionProbe's hold, requests are let through one by one, in any order.
//
//   gate->pass(name);         // on the server's thread: waits until let(name)
//   gate->hasArrived(name);   // on the test's
//   gate->let(name);
//
// A request is never held for ever: one still waiting after 60 s (a test that ended before it let
// the request go, whose server now stops) goes on, as a failure of the test.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

class RequestGate {
public:
    void let(const std::string& name) {
        std::lock_guard lock(_mutex);
        _open.insert(name);
        _changed.notify_all();
    }
    bool hasArrived(const std::string& name) {
        std::lock_guard lock(_mutex);
        return _arrived.contains(name);
    }
    void pass(const std::string& name) {
        std::unique_lock lock(_mutex);
        _arrived.insert(name);
        if (!_changed.wait_for(lock, std::chrono::seconds(60), [&] { return _open.contains(name); })) {
            ADD_FAILURE() << "the request " << name << " was held for 60 s: the test never let it go";
        }
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::set<std::string> _open;
    std::set<std::string> _arrived;
};
