/*
 * Puts the asynchronous and blocking HTTP calls on top of HttpWorker and CurlTransfer. Each
 * asynchronous call takes a snapshot of the settings, creates a cancel flag that it shares with
 * the returned HttpTask, and submits the request to a worker that is created on first use. The
 * worker's completion posts the response to the main run loop, where the flag is checked again
 * before any handler runs. A run-loop work token travels with each callback until it runs.
 */
#include "kit/net/HttpClient.h"

#include "kit/foundation/RunLoop.h"
#include "kit/net/CurlTransfer.h"
#include "kit/net/HttpWorker.h"

namespace kit {

namespace {

// The response travels to the main loop without copying its body. `expected` keeps the loop from
// counting as idle until the handler has run (or the post was dropped).
void deliver(const std::shared_ptr<std::atomic<bool>>& cancelled, const HttpClient::ResponseHandler& handler,
             std::shared_ptr<void> expected, HttpResponse response) {
    auto shared = std::make_shared<HttpResponse>(std::move(response));
    RunLoop::main().post([cancelled, handler, shared, expected = std::move(expected)] {
        // Checked on the main loop, so a cancel made after the worker has finished still
        // suppresses the handler.
        if (cancelled->load() || !handler) return;
        // The handler gets a non-const reference into the shared response, so it can move the body
        // out instead of copying it.
        handler(*shared);
    });
}

}  // namespace

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

// The main loop is made first so that it outlives a client kept in a static.
HttpClient::HttpClient() { RunLoop::main(); }

HttpClient::~HttpClient() = default;

void HttpClient::stop() {
    std::unique_ptr<HttpWorker> stopping;
    {
        std::lock_guard lock(_mutex);
        // The old worker is destroyed when stopping goes out of scope, after the lock is released,
        // so other calls that take _mutex are not blocked while it shuts down.
        stopping = std::move(_worker);
    }
}

HttpWorker& HttpClient::worker() {
    std::lock_guard lock(_mutex);
    // Created on first use, so a client that never sends starts no thread, and a later request
    // after stop() starts a new worker.
    if (!_worker) _worker = std::make_unique<HttpWorker>(kDefaultConnectionsPerHost);
    return *_worker;
}

TransferLimits HttpClient::limits() const {
    std::lock_guard lock(_mutex);
    // A copy taken under the lock, so a transfer keeps the settings that held when it started even
    // if they change later.
    return TransferLimits{_defaultTimeout, _maxResponseBytes, _caFile};
}

HttpTask HttpClient::send(HttpRequest request, ResponseHandler handler) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // Taken before submitting, so the main loop counts as busy from this point until the handler's
    // post has run or been dropped.
    auto expected = RunLoop::main().expectWork();
    worker().submit(std::move(request), limits(), cancelled,
                    [cancelled, handler = std::move(handler), expected](HttpResponse response) {
                        deliver(cancelled, handler, expected, std::move(response));
                    });
    return HttpTask(cancelled);
}

HttpTask HttpClient::get(const std::string& url, const Value& parameters, ResponseHandler handler) {
    return send(HttpRequest::get(url, parameters), std::move(handler));
}

HttpTask HttpClient::postMultipart(const std::string& url, const Value& parameters, std::vector<FilePart> files,
                                   ResponseHandler handler) {
    return send(HttpRequest::multipartPost(url, parameters, std::move(files)), std::move(handler));
}

HttpTask HttpClient::postRaw(const std::string& url, std::string body, const std::string& contentType,
                             ResponseHandler handler) {
    return send(HttpRequest::rawPost(url, std::move(body), contentType), std::move(handler));
}

HttpTask HttpClient::uploadBatch(std::vector<HttpRequest> requests, ProgressHandler progress,
                                 BatchHandler completion) {
    struct Batch {
        std::vector<HttpResponse> responses;
        std::size_t done = 0;
        // One flag for the whole batch, so cancelling the task cancels every transfer in it.
        std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    };
    auto batch = std::make_shared<Batch>();
    // Sized in advance so each response lands at its request's index; this is what keeps
    // completion in request order even though transfers finish in any order.
    batch->responses.resize(requests.size());
    std::size_t total = requests.size();
    // With no requests there is no work token, and completion gets the empty vector on the next
    // turn of the loop.
    if (total == 0) {
        RunLoop::main().post([batch, completion] {
            if (!batch->cancelled->load() && completion) completion(batch->responses);
        });
        return HttpTask(batch->cancelled);
    }
    for (std::size_t index = 0; index < total; ++index) {
        worker().submit(std::move(requests[index]), limits(), batch->cancelled,
                        [batch, index, total, progress, completion,
                         expected = RunLoop::main().expectWork()](HttpResponse response) {
                            auto shared = std::make_shared<HttpResponse>(std::move(response));
                            RunLoop::main().post([batch, index, total, progress, completion, shared, expected] {
                                if (batch->cancelled->load()) return;
                                batch->responses[index] = std::move(*shared);
                                // done and responses are only touched on the main loop, so they
                                // need no lock. With 3 requests, progress runs as (1,3), (2,3),
                                // (3,3), and completion follows the third.
                                ++batch->done;
                                if (progress) progress(batch->done, total);
                                if (batch->done == total && completion) completion(batch->responses);
                            });
                        });
    }
    return HttpTask(batch->cancelled);
}

HttpResponse HttpClient::perform(HttpRequest request) const {
    // Runs on the calling thread and takes no cancel flag, so only the time-out or the size cap
    // can cut the transfer short.
    return CurlTransfer::performNow(std::move(request), limits());
}

HttpResponse HttpClient::getBlocking(const std::string& url, double timeoutSeconds) const {
    HttpRequest request = HttpRequest::get(url);
    // A value above 0 replaces the client's default timeout; 0 or a negative value leaves the
    // default in place.
    request.timeoutSeconds = timeoutSeconds;
    return perform(std::move(request));
}

void HttpClient::setDefaultTimeout(double seconds) {
    std::lock_guard lock(_mutex);
    _defaultTimeout = seconds;
}

double HttpClient::defaultTimeout() const {
    std::lock_guard lock(_mutex);
    return _defaultTimeout;
}

void HttpClient::setMaxResponseBytes(std::size_t bytes) {
    std::lock_guard lock(_mutex);
    _maxResponseBytes = bytes;
}

std::size_t HttpClient::maxResponseBytes() const {
    std::lock_guard lock(_mutex);
    return _maxResponseBytes;
}

void HttpClient::setCertificateAuthorityFile(const std::string& path) {
    std::lock_guard lock(_mutex);
    _caFile = path;
}

}  // namespace kit
