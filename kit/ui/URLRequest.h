#pragma once
// kit::URLRequest: an address to load with its cache policy and time-out, as screens hand it to a
// web view or fetch it themselves.

#include <string>

namespace kit {

enum class URLRequestCachePolicy {
    UseProtocolCachePolicy,    // the network, storing what comes back
    ReloadIgnoringCacheData,   // the network, cache neither read nor written
    ReturnCacheDataElseLoad,   // the cached response when there is one, else the network
    ReturnCacheDataDontLoad,   // the cached response or nothing
};

struct URLRequest {
    std::string url;
    URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy;
    double timeoutInterval = 60;
};

}  // namespace kit
