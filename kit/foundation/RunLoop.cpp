#include "kit/foundation/RunLoop.h"

#include "kit/foundation/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace kit {

namespace {

constexpr std::chrono::microseconds kSpinBeforeSleep{200};
// How long runUntil sleeps at most before looking at its predicate again.
constexpr std::chrono::milliseconds kPredicatePoll{10};

// A repeating timer shorter than this would spin the loop (and a manual advance) forever.
constexpr double kMinimumRepeatInterval = 0.0001;
// Work that keeps re-posting itself must not hang drain() or advance().
constexpr int kTurnLimit = 100000;

using TimerBlock = std::shared_ptr<std::function<void(Timer&)>>;

RealClock& realClock() {
    static RealClock clock;
    return clock;
}

// Background work shares a few threads; at exit queued work is dropped and running work waited for.
ThreadPool& backgroundPool() {
    static ThreadPool pool(ThreadPool::defaultSize());
    return pool;
}

void logFailure(const char* what, const char* detail) {
    std::fprintf(stderr, "kit::RunLoop: %s: %s\n", what, detail);
}

std::chrono::steady_clock::time_point realTimeAfter(double seconds) {
    double bounded = std::clamp(std::isnan(seconds) ? 0.0 : seconds, 0.0, 1.0e6);
    auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(bounded));
    return std::chrono::steady_clock::now() + delay;
}

// The next date of a repeating timer after it fired; dates missed while the loop was busy are skipped.
double nextFireDate(double fireDate, double interval, double now) {
    double next = fireDate + interval;
    if (next <= now) next = fireDate + interval * (std::floor((now - fireDate) / interval) + 1.0);
    return next;
}

}  // namespace

double RealClock::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Mutable fields are guarded by the owning loop's mutex.
struct Timer::State {
    std::weak_ptr<RunLoop::Impl> loop;
    TimerBlock block;
    double interval = 0;
    bool repeats = false;
    double fireDate = 0;
    bool valid = true;
    std::uint64_t order = 0;  // ties on the fire date go in scheduling order

    struct Guard {
        std::shared_ptr<RunLoop::Impl> loop;
        std::unique_lock<std::mutex> lock;
    };
    Guard guard() const;
};

struct RunLoop::Impl {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> posts;
    std::vector<std::shared_ptr<Timer::State>> timers;
    std::map<int, std::shared_ptr<std::function<void()>>> turnObservers;
    int nextObserverId = 1;
    std::uint64_t nextTimerOrder = 0;
    std::uint64_t changes = 0;  // bumped by posts and schedule changes: wakes a waiting loop
    int expectedWork = 0;       // live handles of expectWork()
    std::atomic<Clock*> clock{nullptr};
    std::atomic<std::uint64_t> generation{0};
    std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};

    Clock& currentClock() const {
        Clock* installed = clock.load();
        return installed ? *installed : realClock();
    }

    void post(std::function<void()> fn) {
        {
            std::lock_guard lock(mutex);
            posts.push_back(std::move(fn));
            ++changes;
        }
        wake.notify_all();
    }

    void scheduleChanged() {
        {
            std::lock_guard lock(mutex);
            ++changes;
        }
        wake.notify_all();
    }

    // Marks a timer invalid and unschedules it; the caller destroys the returned block unlocked,
    // since the block's captures may run code that reaches the loop again.
    TimerBlock retireLocked(Timer::State& state) {
        state.valid = false;
        TimerBlock block = std::move(state.block);
        std::erase_if(timers, [&](const auto& timer) { return timer.get() == &state; });
        return block;
    }

    std::optional<double> earliestFireDateLocked() const {
        std::optional<double> earliest;
        for (const auto& timer : timers)
            if (timer->valid && (!earliest || timer->fireDate < *earliest)) earliest = timer->fireDate;
        return earliest;
    }

    std::vector<std::shared_ptr<Timer::State>> dueTimers(double now) const {
        std::vector<std::shared_ptr<Timer::State>> due;
        std::lock_guard lock(mutex);
        for (const auto& timer : timers)
            if (timer->valid && timer->fireDate <= now) due.push_back(timer);
        std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
            return a->fireDate != b->fireDate ? a->fireDate < b->fireDate : a->order < b->order;
        });
        return due;
    }

    // Runs what was posted before the turn began, one at a time so that a task that throws
    // leaves the rest queued. Stops early when a task resets the loop.
    bool runPosted() {
        std::uint64_t startGeneration = generation.load();
        std::size_t count;
        {
            std::lock_guard lock(mutex);
            count = posts.size();
        }
        bool ran = false;
        for (std::size_t i = 0; i < count && generation.load() == startGeneration; ++i) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex);
                if (posts.empty()) break;
                task = std::move(posts.front());
                posts.pop_front();
            }
            ran = true;
            if (task) task();
        }
        return ran;
    }

    bool fireDueTimers() {
        double now = currentClock().now();
        bool ran = false;
        for (const auto& timer : dueTimers(now)) {
            {
                std::lock_guard lock(mutex);
                // An earlier block may have moved or invalidated it.
                if (!timer->valid || timer->fireDate > now) continue;
                if (timer->repeats) timer->fireDate = nextFireDate(timer->fireDate, timer->interval, now);
            }
            Timer handle;
            handle._state = timer;
            handle.fire();
            ran = true;
        }
        return ran;
    }

    void notifyTurnObservers() {
        std::vector<std::pair<int, std::shared_ptr<std::function<void()>>>> snapshot;
        {
            std::lock_guard lock(mutex);
            snapshot.assign(turnObservers.begin(), turnObservers.end());
        }
        for (const auto& [id, observer] : snapshot) {
            {
                std::lock_guard lock(mutex);
                auto found = turnObservers.find(id);
                if (found == turnObservers.end() || found->second != observer) continue;
            }
            (*observer)();
        }
    }

    // Sleeps until something is posted or scheduled, the next timer on a real clock comes due,
    // or the deadline passes. A manual clock does not move while we sleep, so its timers don't count.
    void waitForWork(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex);
        if (!posts.empty()) return;
        // Work from another thread (a reply) often follows within microseconds; waking from a
        // sleep costs tens of them, so look a few times before going to sleep.
        std::uint64_t before = changes;
        auto spinEnd = std::min(deadline, std::chrono::steady_clock::now() + kSpinBeforeSleep);
        while (std::chrono::steady_clock::now() < spinEnd) {
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
            if (changes != before || !posts.empty()) return;
        }
        auto wakeAt = deadline;
        if (!dynamic_cast<ManualClock*>(clock.load())) {
            if (auto next = earliestFireDateLocked())
                wakeAt = std::min(wakeAt, realTimeAfter(*next - currentClock().now()));
        }
        std::uint64_t seen = changes;
        wake.wait_until(lock, wakeAt, [&] { return changes != seen || !posts.empty(); });
    }
};

Timer::State::Guard Timer::State::guard() const {
    Guard guard{loop.lock(), {}};
    if (guard.loop) guard.lock = std::unique_lock(guard.loop->mutex);
    return guard;
}

// ---- Timer

void Timer::invalidate() {
    if (!_state) return;
    TimerBlock dropped;
    {
        auto guard = _state->guard();
        if (guard.loop) {
            dropped = guard.loop->retireLocked(*_state);
        } else {
            _state->valid = false;
            dropped = std::move(_state->block);
        }
    }
}

bool Timer::isValid() const {
    if (!_state) return false;
    auto guard = _state->guard();
    return _state->valid;
}

double Timer::fireDate() const {
    if (!_state) return 0;
    auto guard = _state->guard();
    return _state->fireDate;
}

void Timer::setFireDate(double seconds) {
    if (!_state || std::isnan(seconds)) return;
    std::shared_ptr<RunLoop::Impl> loop;
    {
        auto guard = _state->guard();
        if (!_state->valid) return;
        _state->fireDate = seconds;
        loop = guard.loop;
    }
    if (loop) loop->scheduleChanged();
}

double Timer::interval() const {
    return _state ? _state->interval : 0;
}

bool Timer::repeats() const {
    return _state && _state->repeats;
}

void Timer::fire() {
    if (!_state) return;
    TimerBlock block;
    {
        auto guard = _state->guard();
        if (!_state->valid) return;
        block = _state->block;  // our own reference: the block may invalidate its timer
    }
    // A one-shot timer is spent even when its block throws.
    struct SpendOneShot {
        Timer& timer;
        ~SpendOneShot() {
            if (!timer.repeats()) timer.invalidate();
        }
    } spend{*this};
    Timer handle = *this;
    if (block && *block) (*block)(handle);
}

// ---- RunLoop

RunLoop::RunLoop() : _impl(std::make_shared<Impl>()) {}

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

void RunLoop::setClock(Clock* clock) {
    {
        std::lock_guard lock(_impl->mutex);
        Clock& next = clock ? *clock : realClock();
        // Pending timers keep the time they had left.
        double shift = next.now() - _impl->currentClock().now();
        for (auto& timer : _impl->timers) timer->fireDate += shift;
        _impl->clock.store(clock);
        ++_impl->changes;
    }
    _impl->wake.notify_all();
}

Clock& RunLoop::clock() const {
    return _impl->currentClock();
}

ManualClock* RunLoop::manualClock() const {
    return dynamic_cast<ManualClock*>(_impl->clock.load());
}

void RunLoop::post(std::function<void()> fn) {
    _impl->post(std::move(fn));
}

Timer RunLoop::after(double seconds, std::function<void()> fn) {
    return schedule(seconds, false, [fn = std::move(fn)](Timer&) {
        if (fn) fn();
    });
}

Timer RunLoop::schedule(double interval, bool repeats, std::function<void(Timer&)> fn) {
    if (!(interval > 0)) interval = 0;
    if (repeats) interval = std::max(interval, kMinimumRepeatInterval);
    auto state = std::make_shared<Timer::State>();
    state->loop = _impl;
    state->block = std::make_shared<std::function<void(Timer&)>>(std::move(fn));
    state->interval = interval;
    state->repeats = repeats;
    {
        std::lock_guard lock(_impl->mutex);
        state->fireDate = _impl->currentClock().now() + interval;
        state->order = _impl->nextTimerOrder++;
        _impl->timers.push_back(state);
        ++_impl->changes;
    }
    _impl->wake.notify_all();
    Timer timer;
    timer._state = std::move(state);
    return timer;
}

void RunLoop::background(std::function<void()> work, std::function<void()> done) {
    auto impl = _impl;
    std::uint64_t generation = impl->generation.load();
    backgroundPool().enqueue([impl, generation, expected = expectWork(), work = std::move(work), done = std::move(done)]() mutable {
        try {
            if (work) work();
        } catch (const std::exception& error) {
            logFailure("background work failed", error.what());
            return;
        } catch (...) {
            logFailure("background work failed", "unknown exception");
            return;
        }
        // The work travels back too, so that what it captured is released on the main loop.
        impl->post([impl, generation, expected = std::move(expected), work = std::move(work), done = std::move(done)] {
            if (done && impl->generation.load() == generation) done();
        });
    });
}

bool RunLoop::runOnce() {
    bool ran = _impl->runPosted();
    ran = _impl->fireDueTimers() || ran;
    if (ran) _impl->notifyTurnObservers();
    return ran;
}

bool RunLoop::runUntil(const std::function<bool()>& pred, double timeoutSeconds) {
    auto deadline = realTimeAfter(timeoutSeconds);
    while (true) {
        if (pred()) return true;
        bool ran = runOnce();
        if (pred()) return true;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        // pred may watch another thread (a server's count) that posts nothing: look again soon.
        if (!ran) _impl->waitForWork(std::min(deadline, now + kPredicatePoll));
    }
}

void RunLoop::advance(double seconds) {
    ManualClock* manual = manualClock();
    if (!manual) {
        runUntil([] { return false; }, seconds);
        return;
    }
    double end = manual->now() + std::max(0.0, seconds);
    drain();
    for (int step = 0; step < kTurnLimit; ++step) {
        manual = manualClock();
        if (!manual) return;  // the work reset the loop
        std::optional<double> next;
        {
            std::lock_guard lock(_impl->mutex);
            next = _impl->earliestFireDateLocked();
        }
        if (!next || *next > end) break;
        if (*next > manual->now()) manual->set(*next);
        drain();
    }
    if ((manual = manualClock()) && end > manual->now()) manual->set(end);
    drain();
}

void RunLoop::drain() {
    for (int turn = 0; runOnce(); ++turn) {
        if (turn == kTurnLimit) {
            logFailure("drain", "work keeps coming; stopped");
            return;
        }
    }
}

std::shared_ptr<void> RunLoop::expectWork() {
    std::weak_ptr<Impl> weak = _impl;
    {
        std::lock_guard lock(_impl->mutex);
        ++_impl->expectedWork;
    }
    return std::shared_ptr<void>(nullptr, [weak](void*) {
        auto impl = weak.lock();
        if (!impl) return;
        {
            std::lock_guard lock(impl->mutex);
            --impl->expectedWork;
        }
        impl->scheduleChanged();  // a loop waiting for idleness looks again
    });
}

bool RunLoop::isIdle() const {
    double now = clock().now();
    std::lock_guard lock(_impl->mutex);
    if (!_impl->posts.empty() || _impl->expectedWork > 0) return false;
    auto next = _impl->earliestFireDateLocked();
    return !next || *next > now;
}

int RunLoop::addTurnObserver(std::function<void()> fn) {
    std::lock_guard lock(_impl->mutex);
    int id = _impl->nextObserverId++;
    _impl->turnObservers[id] = std::make_shared<std::function<void()>>(std::move(fn));
    return id;
}

void RunLoop::removeTurnObserver(int id) {
    std::shared_ptr<std::function<void()>> dropped;
    std::lock_guard lock(_impl->mutex);
    auto found = _impl->turnObservers.find(id);
    if (found == _impl->turnObservers.end()) return;
    dropped = std::move(found->second);
    _impl->turnObservers.erase(found);
}

void RunLoop::reset() {
    // Declared before the lock: what the dropped work captured is released after unlocking.
    std::deque<std::function<void()>> posts;
    std::vector<std::shared_ptr<Timer::State>> timers;
    std::vector<TimerBlock> blocks;
    std::map<int, std::shared_ptr<std::function<void()>>> observers;
    {
        std::lock_guard lock(_impl->mutex);
        ++_impl->generation;
        posts.swap(_impl->posts);
        timers.swap(_impl->timers);
        for (auto& timer : timers) {
            timer->valid = false;
            blocks.push_back(std::move(timer->block));
        }
        observers.swap(_impl->turnObservers);
        _impl->clock.store(nullptr);
        ++_impl->changes;
    }
    _impl->wake.notify_all();
}

bool RunLoop::isMainThread() const {
    return _impl->mainThread.load() == std::this_thread::get_id();
}

void RunLoop::setMainThread() {
    _impl->mainThread.store(std::this_thread::get_id());
}

int RunLoop::timerCount() const {
    std::lock_guard lock(_impl->mutex);
    return static_cast<int>(std::count_if(_impl->timers.begin(), _impl->timers.end(),
                                          [](const auto& timer) { return timer->valid; }));
}

int RunLoop::turnObserverCount() const {
    std::lock_guard lock(_impl->mutex);
    return static_cast<int>(_impl->turnObservers.size());
}

}  // namespace kit
