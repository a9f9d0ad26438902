#include "kit/foundation/ThreadPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "kit/foundation/ManualClockScope.h"
#include "kit/foundation/RunLoop.h"

namespace {

constexpr auto kPatience = std::chrono::seconds(60);

// Tasks that hold at a gate until the test opens it, counting how many run at once.
class Gate {
public:
    std::function<void()> task() {
        return [this] {
            std::unique_lock lock(_mutex);
            _mostAtOnce = std::max(_mostAtOnce, ++_running);
            _changed.notify_all();
            _changed.wait(lock, [this] { return _open; });
            --_running;
            ++_finished;
            _changed.notify_all();
        };
    }
    // Waits until pred(running, finished) holds; false after the patience runs out.
    bool await(const std::function<bool(int, int)>& pred) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, kPatience, [&] { return pred(_running, _finished); });
    }
    void open() {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    int mostAtOnce() {
        std::lock_guard lock(_mutex);
        return _mostAtOnce;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    int _running = 0;
    int _finished = 0;
    int _mostAtOnce = 0;
    bool _open = false;
};

TEST(ThreadPoolTest, RunsEveryTaskButNeverMoreThanItsCeilingAtOnce) {
    constexpr int kTasks = 24;
    kit::ThreadPool pool(3);
    Gate gate;
    for (int i = 0; i < kTasks; ++i) pool.enqueue(gate.task());
    // Every task is either running or still queued: a pool without a ceiling would run them all.
    ASSERT_TRUE(gate.await([&](int running, int) { return running + static_cast<int>(pool.queued()) == kTasks; }));
    EXPECT_EQ(pool.queued(), static_cast<std::size_t>(kTasks - 3));
    gate.open();
    EXPECT_TRUE(gate.await([&](int, int finished) { return finished == kTasks; }));
    EXPECT_EQ(gate.mostAtOnce(), 3);
}

TEST(ThreadPoolTest, ShutdownDropsQueuedWorkWaitsForRunningWorkAndRefusesMore) {
    kit::ThreadPool pool(2);
    Gate gate;
    pool.enqueue(gate.task());
    pool.enqueue(gate.task());
    ASSERT_TRUE(gate.await([](int running, int) { return running == 2; }));
    auto ran = std::make_shared<std::atomic<int>>(0);
    std::vector<std::weak_ptr<int>> captures;
    for (int i = 0; i < 10; ++i) {
        auto capture = std::make_shared<int>(i);
        captures.push_back(capture);
        pool.enqueue([capture, ran] { ++*ran; });
    }

    auto stopped = std::async(std::launch::async, [&] { pool.shutdown(); });
    ASSERT_TRUE(gate.await([&](int, int) {
        return std::all_of(captures.begin(), captures.end(), [](const auto& c) { return c.expired(); });
    })) << "queued work is released at once, while running work still holds";
    EXPECT_EQ(stopped.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    gate.open();
    ASSERT_EQ(stopped.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(gate.await([](int, int finished) { return finished == 2; }), true);
    EXPECT_EQ(*ran, 0);

    auto late = std::make_shared<int>(0);
    std::weak_ptr<int> lateWatch = late;
    pool.enqueue([late = std::move(late), ran] { ++*ran; });
    EXPECT_TRUE(lateWatch.expired());
    EXPECT_EQ(*ran, 0);
}

TEST(ThreadPoolTest, BackgroundWorkSharesAFewThreadsAndAnswersOnTheMainLoop) {
    constexpr int kTasks = 64;
    kit::RunLoop& loop = kit::RunLoop::main();
    kit::ManualClockScope scope{1000.0};
    std::mutex mutex;
    std::set<std::thread::id> workers;
    int answered = 0;
    bool allOnMain = true;
    for (int i = 0; i < kTasks; ++i) {
        loop.background<int>(
            [&, i] {
                std::lock_guard lock(mutex);
                workers.insert(std::this_thread::get_id());
                return i;
            },
            [&](int) {
                ++answered;
                allOnMain = allOnMain && loop.isMainThread();
            });
    }
    EXPECT_TRUE(loop.runUntil([&] { return answered == kTasks; }, 60));
    EXPECT_TRUE(allOnMain);
    std::lock_guard lock(mutex);
    EXPECT_LE(workers.size(), kit::ThreadPool::defaultSize());
}

}  // namespace
