#pragma once
// kit::HttpClient: HTTP over libcurl. Asynchronous transfers run on the client's one worker
// thread and every callback is posted to the main run loop. A transfer fails (HttpResponse::ok()
// is false, with a message and a failure kind) on a refused connection, a lost answer, a
// time-out, a status outside 200-299, a body over the size cap, or cancellation. HTTPS
// certificates are always verified. A request that is not a GET, or that changes data, goes out
// at most once: on a connection of its own, following no redirect.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/net/HttpRequest.h"
#include "kit/net/HttpResponse.h"
#include "kit/net/HttpTask.h"

namespace kit {

class HttpWorker;
struct TransferLimits;

class HttpClient {
public:
    // The response is the handler's own: it may take the body (a large reply need not be copied).
    using ResponseHandler = std::function<void(HttpResponse&)>;
    using ProgressHandler = std::function<void(std::size_t done, std::size_t total)>;
    using BatchHandler = std::function<void(const std::vector<HttpResponse>&)>;

    static constexpr double kDefaultTimeoutSeconds = 60;
    static constexpr std::size_t kDefaultMaxResponseBytes = 32u << 20;
    static constexpr int kDefaultConnectionsPerHost = 6;

    // The process-wide client.
    static HttpClient& shared();

    HttpClient();
    // Stops the worker; callbacks of unfinished transfers are not called.
    ~HttpClient();
    // As the destructor, but the client stays usable: ends every transfer (their callbacks are not
    // called) and closes the kept-alive connections, so a server is not left waiting on them. A
    // later request starts a new worker.
    void stop();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Any request; handler runs on the main loop.
    HttpTask send(HttpRequest request, ResponseHandler handler);
    // GET url with the parameters written as the query form (see QueryString).
    HttpTask get(const std::string& url, const Value& parameters, ResponseHandler handler);
    // POST a multipart form: parameters as text fields ordered by key, then the files.
    HttpTask postMultipart(const std::string& url, const Value& parameters, std::vector<FilePart> files,
                           ResponseHandler handler);
    // POST a raw body (XML, for instance) with its content type.
    HttpTask postRaw(const std::string& url, std::string body, const std::string& contentType,
                     ResponseHandler handler);
    // Starts every request at once; progress(done, total) runs on the main loop after each one has
    // finished, successfully or not, then completion once with the responses in request order
    // (posted at once when there are none). Cancelling the task drops both callbacks.
    HttpTask uploadBatch(std::vector<HttpRequest> requests, ProgressHandler progress, BatchHandler completion);

    // Blocking transfers on the calling thread (no run loop involved).
    HttpResponse perform(HttpRequest request) const;
    HttpResponse getBlocking(const std::string& url, double timeoutSeconds) const;

    // Settings; they apply to requests started afterwards.
    void setDefaultTimeout(double seconds);
    double defaultTimeout() const;
    void setMaxResponseBytes(std::size_t bytes);  // 0: no cap
    std::size_t maxResponseBytes() const;
    // Extra trust anchors (a PEM file) for certificate verification; empty: the system's store.
    void setCertificateAuthorityFile(const std::string& path);

private:
    TransferLimits limits() const;
    HttpWorker& worker();

    mutable std::mutex _mutex;
    double _defaultTimeout = kDefaultTimeoutSeconds;
    std::size_t _maxResponseBytes = kDefaultMaxResponseBytes;
    std::string _caFile;
    std::unique_ptr<HttpWorker> _worker;
};

}  // namespace kit
