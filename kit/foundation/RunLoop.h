#pragma once
// kit::RunLoop: the one main loop. Everything the screens do runs on it; work from other threads
// reaches it with post(). Timers run on the loop's clock, which tests replace with a manual one so
// that nothing in a test sleeps: advancing the manual clock fires what has come due, in order.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kit {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;  // seconds, monotonic
};

class RealClock : public Clock {
public:
    double now() const override;
};

// Read from worker threads too (anything that asks the loop for the time), hence atomic.
class ManualClock : public Clock {
public:
    double now() const override { return _now.load(); }
    void set(double seconds) { _now.store(seconds); }
private:
    std::atomic<double> _now{1000.0};
};

class RunLoop;

// A timer on the main loop. Holding the handle does not keep it alive past invalidate(): an
// invalid timer never fires again and has released its block. A default-constructed handle is
// invalid and every call on it is safe. A repeating timer's interval is at least 0.1 ms.
class Timer {
public:
    void invalidate();
    bool isValid() const;
    double fireDate() const;
    void setFireDate(double seconds);  // absolute, on the loop's clock; infinity parks it
    double interval() const;
    bool repeats() const;
    void fire();  // runs the block now; a one-shot timer becomes invalid, a repeating one keeps its date

private:
    friend class RunLoop;
    struct State;
    std::shared_ptr<State> _state;
};

class RunLoop {
public:
    // The loop of the thread that first asked for it (see setMainThread).
    static RunLoop& main();

    // Replaces the clock (tests pass a ManualClock); the loop does not own it. nullptr: real clock.
    void setClock(Clock* clock);
    Clock& clock() const;
    double now() const { return clock().now(); }
    ManualClock* manualClock() const;  // the clock when it is manual, else nullptr

    // Thread-safe: runs fn on the main loop at its next turn, in posting order.
    void post(std::function<void()> fn);
    // Runs fn after the delay on the loop's clock.
    Timer after(double seconds, std::function<void()> fn);
    Timer schedule(double interval, bool repeats, std::function<void(Timer&)> fn);
    // Runs work on one of a few background threads (started in the order asked), then posts
    // done(result) back to the main loop. done is not called when work throws (the failure is
    // logged), nor after a reset() that came between.
    template <class R>
    void background(std::function<R()> work, std::function<void(R)> done);
    void background(std::function<void()> work, std::function<void()> done = {});

    // One turn: runs the posted work and the due timers, then the end-of-turn observers
    // (layout, drawing). Returns true when anything ran.
    bool runOnce();
    // Turns the loop until pred() holds or timeout seconds of real time pass; with a real clock,
    // it sleeps until the next timer or post, looking at pred() every few milliseconds meanwhile
    // (it may watch other threads). Returns pred().
    bool runUntil(const std::function<bool()>& pred, double timeoutSeconds = 5.0);
    // Advances a manual clock by seconds in steps, firing every timer at its due time, and runs
    // what was posted in between. With a real clock it turns the loop for that long.
    void advance(double seconds);
    // Runs until nothing is posted or due now.
    void drain();

    // Work elsewhere that will post back here (a transfer, background work) keeps the loop from
    // counting as idle while the returned handle lives; the handle is dropped once the result has
    // run or been thrown away. Thread-safe.
    std::shared_ptr<void> expectWork();
    // Nothing posted, no timer due on the loop's clock and no expected work outstanding: nothing
    // more happens until the clock moves. Tests wait for it before checking that something did not.
    bool isIdle() const;

    // Observers called at the end of every turn that ran something (layout passes, redraws).
    int addTurnObserver(std::function<void()> fn);
    void removeTurnObserver(int id);

    // Drops every posted task, timer and observer and restores the real clock (between tests).
    // Background work started before it still finishes, but its done is never called.
    void reset();

    bool isMainThread() const;
    void setMainThread();  // makes the calling thread the main one
    int timerCount() const;  // valid, scheduled timers
    int turnObserverCount() const;

private:
    friend class Timer;
    RunLoop();
    struct Impl;
    std::shared_ptr<Impl> _impl;
};

template <class R>
void RunLoop::background(std::function<R()> work, std::function<void(R)> done) {
    auto result = std::make_shared<std::optional<R>>();
    background(std::function<void()>([work = std::move(work), result] { result->emplace(work()); }),
               std::function<void()>([done = std::move(done), result] {
                   if (done && result->has_value()) done(std::move(**result));
               }));
}

}  // namespace kit
