/*
 * Exercises ThreadPool through a Gate whose tasks block until the test opens it, so a known number
 * of tasks can be frozen on the workers while queue length, concurrency and shutdown are checked.
 * The first test checks a ceiling of three threads. The second checks that shutdown drops queued
 * work at once, waits for running work and drops later enqueues. The third checks that
 * RunLoop::background uses at most defaultSize threads and answers on the main thread.
 */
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

// Upper bound for every wait, so a broken pool fails the test rather than hanging it.
constexpr auto kPatience = std::chrono::seconds(60);

// Tasks that hold at a gate until the test opens it, counting how many run at once; and
// captures that tell the gate when they are released.
class Gate {
public:
    struct Counts {
        int running = 0;
        int finished = 0;
        int released = 0;
        int mostAtOnce = 0;
    };

    std::function<void()> task() {
        return [this] {
            std::unique_lock lock(_mutex);
            // running is raised before the task blocks, so mostAtOnce records the peak number of
            // tasks held at the gate together.
            _counts.mostAtOnce = std::max(_counts.mostAtOnce, ++_counts.running);
            _changed.notify_all();
            _changed.wait(lock, [this] { return _open; });
            --_counts.running;
            ++_counts.finished;
            _changed.notify_all();
        };
    }
    // The pointer holds nothing; its deleter runs when the last copy dies. A lambda that captures
    // it therefore reports through released the moment the pool destroys that lambda, whether or
    // not it ran.
    std::shared_ptr<void> capture() {
        return std::shared_ptr<void>(nullptr, [this](void*) {
            std::lock_guard lock(_mutex);
            ++_counts.released;
            _changed.notify_all();
        });
    }
    // Waits until pred holds; false after the patience runs out.
    bool await(const std::function<bool(const Counts&)>& pred) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, kPatience, [&] { return pred(_counts); });
    }
    void open() {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    Counts counts() {
        std::lock_guard lock(_mutex);
        return _counts;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    Counts _counts;
    bool _open = false;
};

TEST(ThreadPoolTest, RunsEveryTaskButNeverMoreThanItsCeilingAtOnce) {
    constexpr int kTasks = 24;
    kit::ThreadPool pool(3);
    Gate gate;
    for (int i = 0; i < kTasks; ++i) pool.enqueue(gate.task());
    EXPECT_EQ(pool.threadCount(), 3u);
    // Once three tasks are held, all three workers are busy and none of the other 21 can have been
    // taken, so queued() must be exactly 24 - 3.
    ASSERT_TRUE(gate.await([](const Gate::Counts& c) { return c.running >= 3; }));
    EXPECT_EQ(pool.queued(), static_cast<std::size_t>(kTasks - 3));
    gate.open();
    EXPECT_TRUE(gate.await([](const Gate::Counts& c) { return c.finished == kTasks; }));
    EXPECT_EQ(gate.counts().mostAtOnce, 3);
}

TEST(ThreadPoolTest, ShutdownDropsQueuedWorkWaitsForRunningWorkAndRefusesMore) {
    Gate gate;  // outlives the pool: work the pool still holds at its end refers to it
    kit::ThreadPool pool(2);
    pool.enqueue(gate.task());
    pool.enqueue(gate.task());
    ASSERT_TRUE(gate.await([](const Gate::Counts& c) { return c.running == 2; }));
    auto ran = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < 10; ++i) pool.enqueue([capture = gate.capture(), ran] { ++*ran; });

    // shutdown blocks until running work ends, so it runs on its own thread while the gate stays
    // closed.
    auto stopped = std::async(std::launch::async, [&] { pool.shutdown(); });
    // A failed check below returns early; the running work must still be let go, or waiting
    // on the shutdown at the end of the test would hang instead of failing.
    struct OpenAtExit {
        Gate& gate;
        ~OpenAtExit() { gate.open(); }
    } openAtExit{gate};
    ASSERT_TRUE(gate.await([](const Gate::Counts& c) { return c.released == 10; }))
        << "queued work is released at once, while running work still holds";
    // A zero wait that times out shows shutdown is still waiting on the two gated tasks.
    EXPECT_EQ(stopped.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    gate.open();
    ASSERT_EQ(stopped.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(gate.counts().finished, 2);
    EXPECT_EQ(*ran, 0);

    pool.enqueue([capture = gate.capture(), ran] { ++*ran; });
    EXPECT_EQ(gate.counts().released, 11) << "work after shutdown is dropped at once";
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
