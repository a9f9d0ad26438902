/*
 * Runs every transfer on one thread around a libcurl multi handle. submit queues a job under the
 * mutex and wakes the multi handle. Each turn of run does four things in order: it moves queued
 * jobs into running transfers, lets curl perform, hands finished responses to their done
 * functions, and then waits for a socket or a wake-up. Easy handles of finished transfers go to a
 * small idle pool for later jobs. Other threads share only the queue and the stopping flag; the
 * running list and the idle pool belong to the worker thread until the destructor joins it.
 */
#include "kit/net/HttpWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace kit {

namespace {

constexpr std::chrono::microseconds kSpinBeforeSleep{200};
constexpr std::size_t kIdleHandlesKept = 16;
}

HttpWorker::HttpWorker(int maxConnectionsPerHost) {
    curl_easy_cleanup(CurlTransfer::newHandle());  // libcurl initialised before the multi handle
    _multi = curl_multi_init();
    curl_multi_setopt(_multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(maxConnectionsPerHost));
    _thread = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    // Breaks the worker out of curl_multi_poll so it sees _stopping at the top of its loop; only
    // then does the join return.
    curl_multi_wakeup(_multi);
    _thread.join();
    // After the join no other thread touches these lists, so they are emptied without the lock;
    // running transfers are dropped and their done is never called.
    for (auto& running : _running) curl_multi_remove_handle(_multi, running.transfer->handle());
    _running.clear();
    for (CURL* handle : _idleHandles) curl_easy_cleanup(handle);
    curl_multi_cleanup(_multi);
}

void HttpWorker::submit(HttpRequest request, TransferLimits limits, std::shared_ptr<std::atomic<bool>> cancelled,
                        Done done) {
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(Job{std::move(request), std::move(limits), std::move(cancelled), std::move(done)});
    }
    // The wake-up comes after the lock is released, so a poll in progress returns and the next
    // startQueued picks up the job.
    curl_multi_wakeup(_multi);
}

void HttpWorker::run() {
    while (true) {
        {
            std::lock_guard lock(_mutex);
            if (_stopping) return;
        }
        startQueued();
        int stillRunning = 0;
        curl_multi_perform(_multi, &stillRunning);
        collectFinished();
        waitForActivity();
    }
}

// Sleeps in curl until a socket or a wake-up needs us. Replies and new requests often come within
// microseconds, and waking from a sleep costs tens of them, so it looks briefly before sleeping.
void HttpWorker::waitForActivity() {
    auto spinEnd = std::chrono::steady_clock::now() + kSpinBeforeSleep;
    while (std::chrono::steady_clock::now() < spinEnd) {
        int ready = 0;
        curl_multi_poll(_multi, nullptr, 0, 0, &ready);
        if (ready > 0) return;
        {
            std::lock_guard lock(_mutex);
            if (_stopping || !_queue.empty()) return;
        }
        std::this_thread::yield();
    }
    // Nothing came during the spin, so it sleeps until a socket or a wake-up needs it, or for at
    // most one second.
    curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
}

CURL* HttpWorker::takeHandle() {
    if (_idleHandles.empty()) return CurlTransfer::newHandle();
    CURL* handle = _idleHandles.back();
    _idleHandles.pop_back();
    return handle;
}

void HttpWorker::startQueued() {
    std::deque<Job> jobs;
    {
        std::lock_guard lock(_mutex);
        // Swapping the whole queue out keeps the lock short; the transfers are built and added
        // after it is released.
        jobs.swap(_queue);
    }
    for (auto& job : jobs) {
        auto transfer = std::make_unique<CurlTransfer>(takeHandle(), std::move(job.request), std::move(job.limits),
                                                       std::move(job.cancelled));
        curl_multi_add_handle(_multi, transfer->handle());
        _running.push_back(Running{std::move(transfer), std::move(job.done)});
    }
}

void HttpWorker::collectFinished() {
    int pending = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &pending)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* handle = message->easy_handle;
        CURLcode code = message->data.result;
        auto it = std::find_if(_running.begin(), _running.end(),
                               [handle](const Running& r) { return r.transfer->handle() == handle; });
        if (it == _running.end()) continue;
        // The handle leaves the multi handle before the transfer finishes and gives it back, so
        // that it can sit idle and be reused.
        curl_multi_remove_handle(_multi, handle);
        Running finished = std::move(*it);
        _running.erase(it);
        HttpResponse response = finished.transfer->finish(code);
        CURL* reusable = finished.transfer->releaseHandle();
        // At most 16 idle handles are kept. For example, a 17th handle that finishes while 16 are
        // waiting is cleaned up.
        if (_idleHandles.size() < kIdleHandlesKept) {
            _idleHandles.push_back(reusable);
        } else {
            curl_easy_cleanup(reusable);
        }
        // done runs on the worker thread, after the handle is back in the pool or freed.
        if (finished.done) finished.done(std::move(response));
    }
}

}  // namespace kit
