#pragma once
// kit::URLCache: the process's cache of responses by address, kept in memory up to a capacity in
// bytes (the oldest responses go first when it is full). Only successful responses are kept. Main
// thread only.

#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <string>

#include "kit/net/HttpResponse.h"

namespace kit {

class URLCache {
public:
    static constexpr std::size_t kDefaultMemoryCapacity = 512u << 10;

    static URLCache& shared();

    std::size_t memoryCapacity() const { return _capacity; }
    // A smaller capacity drops the oldest responses until the rest fit.
    void setMemoryCapacity(std::size_t bytes);
    std::size_t currentMemoryUsage() const { return _usage; }

    std::optional<HttpResponse> cachedResponse(const std::string& url) const;
    // Keeps a successful response that fits in the capacity; replaces an older one for the address.
    void storeCachedResponse(const std::string& url, const HttpResponse& response);
    void removeCachedResponse(const std::string& url);
    void removeAllCachedResponses();
    // Back to empty with the default capacity (between tests).
    void reset();

private:
    static std::size_t costOf(const std::string& url, const HttpResponse& response);
    void evictUntilFits(std::size_t incoming);

    std::size_t _capacity = kDefaultMemoryCapacity;
    std::size_t _usage = 0;
    std::list<std::string> _order;  // oldest first
    std::map<std::string, HttpResponse> _responses;
};

}  // namespace kit
