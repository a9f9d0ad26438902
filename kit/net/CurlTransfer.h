#pragma once
// One request on one libcurl easy handle: sets the handle up from an HttpRequest, collects the
// response (headers, body up to the size cap) and turns libcurl's result into an HttpResponse.
// Used by the client's worker thread (inside a multi handle) and by the blocking calls.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "kit/net/HttpRequest.h"
#include "kit/net/HttpResponse.h"

typedef void CURL;
struct curl_slist;
struct curl_mime;

namespace kit {

struct TransferLimits {
    double timeoutSeconds = 60;
    std::size_t maxResponseBytes = 32u << 20;
    std::string caFile;  // extra trust anchors for certificate verification (tests); empty: system store
};

class CurlTransfer {
public:
    // Takes ownership of handle (a fresh or reset easy handle). cancelled may be null.
    CurlTransfer(CURL* handle, HttpRequest request, TransferLimits limits,
                 std::shared_ptr<std::atomic<bool>> cancelled);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    static CURL* newHandle();  // initialises libcurl once, process-wide
    // A blocking transfer on the calling thread; cancelled (may be null) aborts it.
    static HttpResponse performNow(HttpRequest request, const TransferLimits& limits,
                                   std::shared_ptr<std::atomic<bool>> cancelled = nullptr);

    CURL* handle() const { return _handle; }
    // Gives the easy handle back (reset, for reuse); the transfer no longer owns it.
    CURL* releaseHandle();
    // Builds the response from libcurl's result code (an int CURLcode).
    HttpResponse finish(int curlCode);

private:
    void configure();
    void useAFreshConnection();
    void configureBody();
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, long long, long long, long long, long long);
    void describeFailure(int curlCode);

    CURL* _handle;
    HttpRequest _request;
    TransferLimits _limits;
    std::shared_ptr<std::atomic<bool>> _cancelled;
    curl_slist* _headerList = nullptr;
    curl_mime* _mime = nullptr;
    bool _overCap = false;
    char _errorBuffer[256] = {0};
    HttpResponse _response;
};

}  // namespace kit
