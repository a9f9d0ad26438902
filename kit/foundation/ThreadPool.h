#pragma once
// kit::ThreadPool: a fixed ceiling of worker threads and a queue, for work that must not start a
// thread each (a screen of a hundred pictures decodes on a few threads, in the order asked).
// Threads start as work arrives, up to the ceiling, and stay until shutdown. Tasks must not throw.
//
// Shutdown waits for the tasks already running and joins every thread; what is still queued is
// dropped (its captures released on the calling thread) or, when the pool was made to, run first.
// Work enqueued afterwards is dropped.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kit {

class ThreadPool {
public:
    enum class AtShutdown { DropQueued, RunQueued };

    explicit ThreadPool(std::size_t maxThreads, AtShutdown atShutdown = AtShutdown::DropQueued);
    ~ThreadPool() { shutdown(); }
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The hardware threads, at most 4: decoding beside a main loop, not a batch job.
    static std::size_t defaultSize();

    void enqueue(std::function<void()> task);
    void shutdown();

    std::size_t maxThreads() const { return _maxThreads; }
    std::size_t queued() const;       // waiting, not yet running
    std::size_t threadCount() const;  // started so far

private:
    void work();

    const std::size_t _maxThreads;
    const AtShutdown _atShutdown;
    mutable std::mutex _mutex;
    std::condition_variable _ready;
    std::deque<std::function<void()>> _queue;
    std::vector<std::thread> _threads;
    std::size_t _idle = 0;
    bool _stopping = false;
};

}  // namespace kit
