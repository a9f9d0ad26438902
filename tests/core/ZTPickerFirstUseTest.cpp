// The shared date sheet asked for the first time from many threads at once: every thread gets the
// one sheet. A program of its own, so that nothing in the process has made the sheet before.

#include "core/ZTPicker.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

using kelvora::ZTPicker;

TEST(ZTPickerFirstUseTest, ThreadsAskingAtOnceBeforeAnyoneMadeItShareOneSheet) {
    constexpr std::size_t kThreads = 8;
    std::vector<std::shared_ptr<ZTPicker>> seen(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < kThreads; ++i) {
        threads.emplace_back([&seen, &start, i] {
            start.arrive_and_wait();
            seen[i] = ZTPicker::loadGuide();
        });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_NE(seen[0], nullptr);
    for (const auto& each : seen) EXPECT_EQ(each, seen[0]);
    EXPECT_EQ(ZTPicker::loadGuide(), seen[0]);
}
