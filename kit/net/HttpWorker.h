#pragma once
// The client's one network thread: a libcurl multi handle that runs every submitted transfer
// (connections kept alive and reused by GETs, at most a few per host at once, the rest queued)
// and hands each finished response to its done function, on this thread.

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/net/CurlTransfer.h"

typedef void CURLM;

namespace kit {

class HttpWorker {
public:
    using Done = std::function<void(HttpResponse)>;

    explicit HttpWorker(int maxConnectionsPerHost);
    // Stops the thread; transfers still running are abandoned and their done is not called.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // Thread-safe. cancelled (may be null) aborts the transfer when it turns true.
    void submit(HttpRequest request, TransferLimits limits, std::shared_ptr<std::atomic<bool>> cancelled, Done done);

private:
    struct Job {
        HttpRequest request;
        TransferLimits limits;
        std::shared_ptr<std::atomic<bool>> cancelled;
        Done done;
    };
    struct Running {
        std::unique_ptr<CurlTransfer> transfer;
        Done done;
    };

    void run();
    void waitForActivity();
    void startQueued();
    void collectFinished();
    CURL* takeHandle();

    CURLM* _multi;
    std::mutex _mutex;
    std::deque<Job> _queue;
    bool _stopping = false;
    std::vector<CURL*> _idleHandles;
    std::vector<Running> _running;
    std::thread _thread;
};

}  // namespace kit
