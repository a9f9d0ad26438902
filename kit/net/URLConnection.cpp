/*
 * Fetches a request through the shared HTTP client, checking the shared cache first for the two
 * policies that read it. Every answer reaches the handler on the main loop, whether it is cached,
 * missing or from the network.
 */
#include "kit/net/URLConnection.h"

#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/net/URLCache.h"

namespace kit {
namespace {

bool readsCache(URLRequestCachePolicy policy) {
    return policy == URLRequestCachePolicy::ReturnCacheDataElseLoad ||
           policy == URLRequestCachePolicy::ReturnCacheDataDontLoad;
}

// Posting rather than calling means the handler never runs before sendAsynchronousRequest returns,
// just as with a network answer.
void answerLater(HttpResponse response, URLConnection::Handler handler) {
    RunLoop::main().post([response = std::move(response), handler = std::move(handler)] {
        if (handler) handler(response);
    });
}

}  // namespace

void URLConnection::sendAsynchronousRequest(const URLRequest& request, Handler handler) {
    if (readsCache(request.cachePolicy)) {
        if (auto cached = URLCache::shared().cachedResponse(request.url)) {
            answerLater(*cached, std::move(handler));
            return;
        }
        // With ReturnCacheDataDontLoad a miss ends here as a failed response for the address, and
        // no network request is made.
        if (request.cachePolicy == URLRequestCachePolicy::ReturnCacheDataDontLoad) {
            HttpResponse missing;
            missing.url = request.url;
            missing.failure = HttpFailure::Other;
            missing.error = "not in the cache";
            answerLater(std::move(missing), std::move(handler));
            return;
        }
    }
    HttpRequest http = HttpRequest::get(request.url);
    http.timeoutSeconds = request.timeoutInterval;
    // Every policy except ReloadIgnoringCacheData stores what comes back; storeCachedResponse
    // itself drops responses that are not ok.
    bool stores = request.cachePolicy != URLRequestCachePolicy::ReloadIgnoringCacheData;
    // The address is copied because the lambda outlives this call, while the request is only a
    // reference.
    std::string url = request.url;
    HttpClient::shared().send(std::move(http), [url, stores, handler = std::move(handler)](const HttpResponse& response) {
        if (stores) URLCache::shared().storeCachedResponse(url, response);
        if (handler) handler(response);
    });
}

}  // namespace kit
