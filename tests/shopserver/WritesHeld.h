#pragma once
// Requests that read, then write, held between the two: the test holds the server's write lock
// while they arrive, and lets them write only once the given number of them wait for it. Every one
// of them has then read the state from before any of their writes, as requests that race do.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "shopserver/ShopServer.h"

namespace shoptest {

// Runs `held` (the test's own writes, if any) under the lock, then `send` on a thread, and ends
// the lock once `writers` requests wait for it; returns when `send` has returned.
inline void writesHeldUntilWaiting(shop::ShopServer& server, int writers, const std::function<void()>& send,
                                   const std::function<void()>& held = {}) {
    std::thread sender;
    server.database().transaction([&] {
        if (held) held();
        sender = std::thread(send);
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (server.writersWaiting() < writers && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::yield();
        }
        EXPECT_EQ(server.writersWaiting(), writers) << "every request has read and waits to write";
    });
    sender.join();
}

}  // namespace shoptest
