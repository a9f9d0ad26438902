/*
 * Runs tasks on worker threads that share one mutex-guarded deque: enqueue() adds a task and may
 * start a worker, work() takes tasks from the front until stopping, and shutdown() sets the flag,
 * wakes every worker and joins it. With RunQueued the queue is kept, and workers return only once
 * it is empty.
 */
#include "kit/foundation/ThreadPool.h"

#include <algorithm>

namespace kit {

ThreadPool::ThreadPool(std::size_t maxThreads, AtShutdown atShutdown)
    : _maxThreads(std::max<std::size_t>(maxThreads, 1)), _atShutdown(atShutdown) {}

std::size_t ThreadPool::defaultSize() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

void ThreadPool::enqueue(std::function<void()> task) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _queue.push_back(std::move(task));
        // Example: with 2 idle workers and 3 queued tasks, 2 < 3 starts a third worker, if the
        // ceiling allows it.
        if (_idle < _queue.size() && _threads.size() < _maxThreads) {
            _threads.emplace_back([this] { work(); });
        }
    }
    _ready.notify_one();
}

void ThreadPool::shutdown() {
    std::deque<std::function<void()>> dropped;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        if (_atShutdown == AtShutdown::DropQueued) dropped.swap(_queue);
        // Swapped out, so the destructor's later shutdown() finds no thread to join a second time.
        threads.swap(_threads);
    }
    _ready.notify_all();
    dropped.clear();  // unlocked: a task's captures may reach the pool or a loop as they go
    for (std::thread& thread : threads) thread.join();
}

std::size_t ThreadPool::queued() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

std::size_t ThreadPool::threadCount() const {
    std::lock_guard lock(_mutex);
    return _threads.size();
}

void ThreadPool::work() {
    std::unique_lock lock(_mutex);
    while (true) {
        // _idle counts the workers waiting here; enqueue() compares it with the queue length.
        ++_idle;
        _ready.wait(lock, [this] { return _stopping || !_queue.empty(); });
        --_idle;
        if (_queue.empty()) return;  // stopping, with nothing left to run
        std::function<void()> next = std::move(_queue.front());
        _queue.pop_front();
        lock.unlock();
        next();
        next = nullptr;  // the task's captures go before the next task is taken
        lock.lock();
    }
}

}  // namespace kit
