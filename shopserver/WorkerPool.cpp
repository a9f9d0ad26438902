/*
 * Runs queued functions on threads started lazily, up to _maxThreads. The queue, the idle count
 * and the stopping flag all sit under _mutex, and workers sleep on _ready. shutdown wakes the
 * workers, which drain the queue before the pool joins them.
 */
#include "shopserver/WorkerPool.h"

namespace shop {

void WorkerPool::enqueue(std::function<void()> work) {
    {
        std::lock_guard lock(_mutex);
        // Work enqueued after shutdown is dropped.
        if (_stopping) return;
        _queue.push_back(std::move(work));
        // A thread is added only when the queued work outnumbers the idle workers: with 2 idle and
        // 3 queued, one more thread starts.
        if (_idle < _queue.size() && _threads.size() < _maxThreads) {
            _threads.emplace_back([this] { this->work(); });
        }
    }
    _ready.notify_one();
}

void WorkerPool::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        threads.swap(_threads);
    }
    _ready.notify_all();
    for (std::thread& thread : threads) thread.join();
}

void WorkerPool::work() {
    std::unique_lock lock(_mutex);
    while (true) {
        ++_idle;
        _ready.wait(lock, [this] { return _stopping || !_queue.empty(); });
        --_idle;
        if (_queue.empty()) return;  // stopping with nothing left to run
        std::function<void()> next = std::move(_queue.front());
        _queue.pop_front();
        // The lock is released while the work runs, so enqueue and the other workers are not held
        // up.
        lock.unlock();
        next();
        lock.lock();
    }
}

}  // namespace shop
