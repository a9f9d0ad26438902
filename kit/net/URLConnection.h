#pragma once
// kit::URLConnection: fetches a URLRequest through the shared HTTP client, honouring its cache
// policy with the shared URLCache: a cached response answers ReturnCacheDataElseLoad (and
// ReturnCacheDataDontLoad) without the network; what the network returns is stored unless the
// policy ignores the cache. The handler runs on the main loop, also when the answer came from
// the cache (at the next turn) or nothing could be had (a failed response).

#include <functional>

#include "kit/net/HttpResponse.h"
#include "kit/ui/URLRequest.h"

namespace kit {

class URLConnection {
public:
    using Handler = std::function<void(const HttpResponse&)>;
    static void sendAsynchronousRequest(const URLRequest& request, Handler handler);
};

}  // namespace kit
