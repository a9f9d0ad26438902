#pragma once
// The HTTP server's workers: threads started as connections need them, up to a ceiling, and kept
// once started. A server that answers a few requests starts a few threads; one under load grows
// to the ceiling, where further connections wait their turn in order. At shutdown the connections
// still waiting are served (and closed) before the threads end.

#include <httplib.h>

#include <functional>

#include "kit/foundation/ThreadPool.h"

namespace shop {

class WorkerPool : public httplib::TaskQueue {
public:
    explicit WorkerPool(std::size_t maxThreads) : _pool(maxThreads, kit::ThreadPool::AtShutdown::RunQueued) {}

    void enqueue(std::function<void()> work) override { _pool.enqueue(std::move(work)); }
    void shutdown() override { _pool.shutdown(); }

private:
    kit::ThreadPool _pool;
};

}  // namespace shop
