#pragma once
// The HTTP server's workers: threads started as connections need them, up to a ceiling, and kept
// once started. A server that answers a few requests starts a few threads; one under load grows
// to the ceiling, where further connections wait their turn in order.

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace shop {

class WorkerPool : public httplib::TaskQueue {
public:
    explicit WorkerPool(std::size_t maxThreads) : _maxThreads(maxThreads) {}
    ~WorkerPool() override { shutdown(); }

    void enqueue(std::function<void()> work) override;
    void shutdown() override;  // runs what is queued, then joins every thread

private:
    void work();

    std::size_t _maxThreads;
    std::mutex _mutex;
    std::condition_variable _ready;
    std::deque<std::function<void()>> _queue;
    std::vector<std::thread> _threads;
    std::size_t _idle = 0;
    bool _stopping = false;
};

}  // namespace shop
