/*
 * Tests kit::RunLoop, the main-thread loop that runs posted tasks, timers, turn observers and
 * background work. A manual clock makes time move only through advance or an explicit set. advance
 * runs timers in date order, along with any work they post, inside the window. runOnce, drain and
 * runUntil run posted tasks, and runUntil waits in real time for posts from other threads. reset
 * drops all pending state. record() logs "name@tenths of the clock" so that an event's time can be
 * checked as text.
 */
#include "kit/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "kit/foundation/ManualClockScope.h"

namespace {

using kit::RunLoop;
using kit::Timer;

class RunLoopTest : public ::testing::Test {
protected:
    // Every test uses the same process-wide loop. The scope gives it a manual clock reading 1000
    // s, which is why the times below start at 1000.
    RunLoop& loop = RunLoop::main();
    kit::ManualClockScope scope{1000.0};
    std::vector<std::string> events;

    std::function<void()> record(std::string name) {
        // The clock is written in tenths of a second: an event at 1001.2 s is logged as "@10012".
        return [this, name] { events.push_back(name + "@" + std::to_string(std::llround(loop.now() * 10))); };
    }
};

TEST_F(RunLoopTest, TimersFireAtTheirDatesInOrderAndTiesInSchedulingOrder) {
    loop.after(3, record("c"));
    loop.after(1, record("a"));
    loop.after(2, record("b1"));
    loop.after(2, record("b2"));
    // A zero delay fires on the first advance, and the two 2 s timers fire in the order they were
    // scheduled.
    loop.after(0, record("now"));

    loop.advance(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"now@10000"}));
    loop.advance(2.0);
    // advance(2.0) moves the clock from 1000.5 to 1002.5, firing a at 1001 and both b timers at
    // 1002. c, due at 1003, stays pending, so timerCount is 1.
    EXPECT_EQ(events, (std::vector<std::string>{"now@10000", "a@10010", "b1@10020", "b2@10020"}));
    EXPECT_DOUBLE_EQ(loop.now(), 1002.5);
    EXPECT_EQ(loop.timerCount(), 1);
    loop.advance(0.5);
    EXPECT_EQ(events.back(), "c@10030");
    EXPECT_EQ(loop.timerCount(), 0);
}

TEST_F(RunLoopTest, RepeatingTimerFiresEachIntervalUntilItInvalidatesItselfInItsBlock) {
    std::vector<double> fired;
    Timer timer = loop.schedule(1.0, true, [&](Timer& self) {
        fired.push_back(loop.now());
        EXPECT_TRUE(self.isValid());
        // The timer stops itself from inside its own block on the third firing, at 1003.
        if (fired.size() == 3) self.invalidate();
    });
    EXPECT_TRUE(timer.repeats());
    EXPECT_DOUBLE_EQ(timer.interval(), 1.0);

    loop.advance(2.5);
    EXPECT_EQ(fired, (std::vector<double>{1001, 1002}));
    // After firing at 1001 and 1002, the next fire date is one interval later.
    EXPECT_DOUBLE_EQ(timer.fireDate(), 1003);
    loop.advance(10);
    EXPECT_EQ(fired, (std::vector<double>{1001, 1002, 1003}));
    EXPECT_FALSE(timer.isValid());
    EXPECT_EQ(loop.timerCount(), 0);
}

TEST_F(RunLoopTest, MovedFireDateParksAndResumesATimer) {
    int turns = 0;
    Timer carousel = loop.schedule(2.0, true, [&](Timer&) { ++turns; });
    loop.advance(2);
    EXPECT_EQ(turns, 1);

    // An infinite fire date parks the timer: it stays valid but never comes due.
    carousel.setFireDate(std::numeric_limits<double>::infinity());  // paused while dragged
    loop.advance(100);
    EXPECT_EQ(turns, 1);
    EXPECT_TRUE(carousel.isValid());

    carousel.setFireDate(loop.now() + 0.5);  // resumed
    loop.advance(4.5);
    // Resumed at now + 0.5 with a 2 s interval, the timer fires at +0.5, +2.5 and +4.5 within
    // advance(4.5), which takes turns from 1 to 4.
    EXPECT_EQ(turns, 4);  // +0.5, +2.5, +4.5

    int oneShot = 0;
    Timer later = loop.after(5, [&] { ++oneShot; });
    // Moving a one-shot timer earlier makes it fire at the new date. Once fired it is invalid, and
    // a later setFireDate does not bring it back.
    later.setFireDate(loop.now() + 1);
    loop.advance(1);
    EXPECT_EQ(oneShot, 1);
    EXPECT_FALSE(later.isValid());
    later.setFireDate(loop.now() + 1);  // spent: moving it does not revive it
    loop.advance(2);
    EXPECT_EQ(oneShot, 1);
}

TEST_F(RunLoopTest, WorkScheduledWhileAdvancingRunsWithinTheWindowInOrder) {
    loop.after(1, [&] {
        record("first")();
        loop.post(record("posted"));
        // During advance(3) from 1000, first runs at 1001 and its post runs straight after it,
        // before second at 1001.2. chained, due at 1001.5, falls inside the window; beyond, due at
        // 1006, does not.
        loop.after(0.5, record("chained"));
        loop.after(5, record("beyond"));
    });
    loop.after(1.2, record("second"));
    loop.advance(3);
    EXPECT_EQ(events,
              (std::vector<std::string>{"first@10010", "posted@10010", "second@10012", "chained@10015"}));
    EXPECT_DOUBLE_EQ(loop.now(), 1003);
}

TEST_F(RunLoopTest, TimerHandlesAreSafeWhenEmptyAndFireRunsTheBlockNow) {
    // A default-constructed Timer refers to no timer, so every call on it does nothing and its
    // getters return false or 0.
    Timer empty;
    empty.invalidate();
    empty.fire();
    empty.setFireDate(5);
    EXPECT_FALSE(empty.isValid());
    EXPECT_FALSE(empty.repeats());
    EXPECT_EQ(empty.fireDate(), 0);

    int repeating = 0;
    Timer ticker = loop.schedule(10, true, [&](Timer&) { ++repeating; });
    // fire() runs a repeating timer's block at once but keeps its schedule, so advance(20) later
    // fires it at 1010 and 1020, for 3 runs in all.
    ticker.fire();
    EXPECT_EQ(repeating, 1);
    EXPECT_TRUE(ticker.isValid());
    EXPECT_DOUBLE_EQ(ticker.fireDate(), 1010);  // its schedule is kept

    int once = 0;
    Timer single = loop.after(10, [&] { ++once; });
    // fire() on a one-shot runs it and invalidates it, so a second fire() and the later advance do
    // nothing.
    single.fire();
    single.fire();
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(single.isValid());
    loop.advance(20);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeating, 3);
}

TEST_F(RunLoopTest, InvalidTimersReleaseWhatTheirBlockCaptured) {
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    // captured is held by three blocks: one cancelled, one fired by advance at 1, and one fired at
    // 0. Once all three are done, the weak pointer must have expired, so no timer keeps its block
    // alive.
    Timer cancelled = loop.after(1, [captured] {});
    Timer spent = loop.after(1, [keep = std::make_shared<int>(1)] {});
    loop.after(0, [captured] {});
    captured.reset();

    cancelled.invalidate();
    loop.advance(1);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(spent.isValid());
}

TEST_F(RunLoopTest, ZeroIntervalRepeatingTimerCannotHangAdvance) {
    int count = 0;
    // A repeating timer with no interval would be due again at the same instant. The test bounds
    // its firings within 0.01 s to at most 101.
    loop.schedule(0, true, [&](Timer&) { ++count; });
    loop.advance(0.01);
    EXPECT_GT(count, 0);
    EXPECT_LE(count, 101);
}

TEST_F(RunLoopTest, PostsRunInOrderAndTurnObserversFollowEachBusyTurn) {
    int turns = 0;
    int observer = loop.addTurnObserver([&] { ++turns; });
    // runOnce returns false when there is nothing to do, and such an idle turn does not notify
    // turn observers.
    EXPECT_FALSE(loop.runOnce());
    EXPECT_EQ(turns, 0);

    loop.post(record("a"));
    loop.post([&] {
        record("b")();
        // A task posted during a turn waits for the next turn, so this first runOnce logs only a
        // and b.
        loop.post(record("next turn"));
    });
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(events, (std::vector<std::string>{"a@10000", "b@10000"}));
    EXPECT_EQ(turns, 1);
    // drain runs the one remaining turn, which notifies the observer a second time.
    loop.drain();
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(turns, 2);

    int removesItself = 0;
    int id = 0;
    id = loop.addTurnObserver([&] {
        ++removesItself;
        loop.removeTurnObserver(id);
    });
    loop.removeTurnObserver(observer);
    loop.post([] {});
    loop.post([] {});
    loop.drain();
    loop.post([] {});
    loop.drain();
    EXPECT_EQ(removesItself, 1);
    EXPECT_EQ(turns, 2);
}

TEST_F(RunLoopTest, AThrowingTaskLeavesTheRestQueued) {
    loop.post(record("a"));
    loop.post([] { throw std::runtime_error("broken"); });
    loop.post(record("c"));
    // The exception escapes runOnce, and c stays queued. The throwing task is not run again, so
    // drain adds only c.
    EXPECT_THROW(loop.runOnce(), std::runtime_error);
    EXPECT_EQ(events, (std::vector<std::string>{"a@10000"}));
    loop.drain();
    EXPECT_EQ(events, (std::vector<std::string>{"a@10000", "c@10000"}));
}

TEST_F(RunLoopTest, PostsFromManyThreadsAllArriveInEachThreadsOrderOnTheMainThread) {
    constexpr int kThreads = 8;
    constexpr int kPosts = 2000;
    std::vector<int> lastSeen(kThreads, -1);
    int received = 0;
    bool ordered = true;
    bool onMain = true;
    std::vector<std::thread> threads;
    // Eight threads post 2000 tasks each. Every task checks that it runs on the main thread and
    // directly after its thread's previous post.
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i) {
                loop.post([&, t, i] {
                    ordered = ordered && lastSeen[t] == i - 1;
                    onMain = onMain && loop.isMainThread();
                    lastSeen[t] = i;
                    ++received;
                });
            }
        });
    }
    // runUntil waits in real time, up to 60 s, until the condition holds. Threads are joined only
    // afterwards, while the loop is draining their posts.
    EXPECT_TRUE(loop.runUntil([&] { return received == kThreads * kPosts; }, 60));
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(received, kThreads * kPosts);
    EXPECT_TRUE(ordered);
    EXPECT_TRUE(onMain);
}

TEST_F(RunLoopTest, BackgroundWorkRunsOffTheMainThreadAndItsResultComesBackOnIt) {
    std::atomic<bool> workOnMain{true};
    int result = 0;
    bool doneOnMain = false;
    loop.background<int>(
        [&] {
            workOnMain = loop.isMainThread();
            return 42;
        },
        [&](int value) {
            result = value;
            doneOnMain = loop.isMainThread();
        });
    bool voidDone = false;
    loop.background([] {}, [&] { voidDone = true; });
    EXPECT_TRUE(loop.runUntil([&] { return result == 42 && voidDone; }, 60));
    EXPECT_FALSE(workOnMain);
    EXPECT_TRUE(doneOnMain);
    EXPECT_DOUBLE_EQ(loop.now(), 1000);  // real waiting leaves the manual clock alone
}

TEST_F(RunLoopTest, BackgroundWorkThatThrowsNeverCallsDone) {
    bool called = false;
    auto sentinel = std::make_shared<int>(0);
    std::weak_ptr<int> watch = sentinel;
    // The work throws, so done is never called. sentinel is copied into this work and moved into
    // the next one, so watch expires only after both blocks are released.
    loop.background<int>([sentinel]() -> int { throw std::runtime_error("no network"); },
                         [&](int) { called = true; });
    loop.background([keep = std::move(sentinel)] {}, {});
    EXPECT_TRUE(loop.runUntil([&] { return watch.expired(); }, 60));
    loop.drain();
    EXPECT_FALSE(called);
}

TEST_F(RunLoopTest, IdleOnlyOnceNothingIsPostedDueOrStillToCome) {
    EXPECT_TRUE(loop.isIdle());
    loop.after(2, [] {});
    // Idle means no posted task, no due timer and no work still to come. A timer that is not yet
    // due on the manual clock does not count.
    EXPECT_TRUE(loop.isIdle()) << "a timer not yet due on the manual clock";
    loop.post([] {});
    EXPECT_FALSE(loop.isIdle());
    loop.drain();
    EXPECT_TRUE(loop.isIdle());
    // Setting the manual clock to the timer's date makes it due, so the loop is no longer idle.
    scope.clock().set(loop.now() + 2);
    EXPECT_FALSE(loop.isIdle()) << "the timer is due";
    loop.drain();

    // The handle from expectWork keeps the loop busy until it is destroyed. Here it is moved into
    // a task posted from another thread and ends when that task runs on the main thread.
    auto expected = loop.expectWork();
    EXPECT_FALSE(loop.isIdle());
    std::thread worker([expected = std::move(expected), this]() mutable {
        loop.post([expected = std::move(expected)] {});  // the result travels back with the handle
    });
    EXPECT_TRUE(loop.runUntil([&] { return loop.isIdle(); }, 60));
    worker.join();

    std::atomic<bool> released{false};
    // Background work counts as work still to come until its result has been dealt with on the
    // main thread.
    loop.background([&] { released = true; }, {});
    EXPECT_FALSE(loop.isIdle()) << "background work whose result is still to come";
    EXPECT_TRUE(loop.runUntil([&] { return loop.isIdle(); }, 60));
    EXPECT_TRUE(released);
}

TEST_F(RunLoopTest, RunUntilWaitsInRealTimeForPostsButNotForManualTimers) {
    bool timerFired = false;
    loop.after(0.001, [&] { timerFired = true; });
    // runUntil waits in real time but does not move the manual clock, so a 1 ms timer never fires,
    // and the call gives up after 0.02 s with false.
    EXPECT_FALSE(loop.runUntil([&] { return timerFired; }, 0.02));
    EXPECT_FALSE(timerFired);

    bool arrived = false;
    std::thread reply([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.post([&] { arrived = true; });
    });
    EXPECT_TRUE(loop.runUntil([&] { return arrived; }, 60));
    reply.join();
}

TEST_F(RunLoopTest, ResetDropsEverythingAndSilencesEarlierBackgroundWork) {
    bool ran = false;
    int turns = 0;
    Timer timer = loop.after(1, [&] { ran = true; });
    loop.post([&] { ran = true; });
    loop.addTurnObserver([&] { ++turns; });
    std::promise<void> release;
    auto gate = release.get_future().share();
    auto sentinel = std::make_shared<int>(0);
    std::weak_ptr<int> watch = sentinel;
    loop.background([gate, keep = std::move(sentinel)] { gate.wait(); }, [&] { ran = true; });

    // reset drops the timer, the post, the turn observer and the manual clock. It also silences
    // the background work already running, whose done block must never run.
    loop.reset();
    EXPECT_EQ(loop.manualClock(), nullptr);
    EXPECT_FALSE(timer.isValid());
    EXPECT_EQ(loop.timerCount(), 0);
    // The gate holds the work until after reset. Once released, the work finishes and its captures
    // are freed, while done stays unrun.
    release.set_value();
    EXPECT_TRUE(loop.runUntil([&] { return watch.expired(); }, 60));
    loop.drain();
    EXPECT_FALSE(ran);
    EXPECT_EQ(turns, 0);
}

TEST_F(RunLoopTest, ChangingTheClockKeepsTheTimeLeftOnTimers) {
    bool fired = false;
    Timer timer = loop.after(5, [&] { fired = true; });
    kit::ManualClock other;
    other.set(0);
    // The timer had 5 s left on the old clock, so on the new clock, which reads 0, its fire date
    // becomes 5.
    loop.setClock(&other);
    EXPECT_EQ(loop.manualClock(), &other);
    EXPECT_DOUBLE_EQ(timer.fireDate(), 5);
    loop.advance(4.9);
    EXPECT_FALSE(fired);
    loop.advance(0.1);
    EXPECT_TRUE(fired);
    // The fixture's own clock is put back before the test ends.
    loop.setClock(&scope.clock());
}

TEST(RunLoopRealClockTest, TimersFireOnTheRealClockWhileRunUntilSleeps) {
    RunLoop& loop = RunLoop::main();
    // reset also removes any manual clock, so this test runs on the real clock, and the 10 ms
    // timer fires while runUntil sleeps. The final reset clears the loop for later tests.
    loop.reset();
    bool fired = false;
    loop.after(0.01, [&] { fired = true; });
    EXPECT_TRUE(loop.runUntil([&] { return fired; }, 60));
    loop.reset();
}

}  // namespace
