/*
 * Keeps responses in a map by address and a list of addresses in the order they were stored. Usage
 * is the sum of each entry's cost, counted as the bytes of its address, body and headers. Storing
 * evicts from the front of the list until the new cost fits.
 */
#include "kit/net/URLCache.h"

#include <algorithm>

namespace kit {

URLCache& URLCache::shared() {
    static URLCache cache;
    return cache;
}

void URLCache::setMemoryCapacity(std::size_t bytes) {
    _capacity = bytes;
    // Passing 0 evicts only what no longer fits under the new capacity.
    evictUntilFits(0);
}

std::optional<HttpResponse> URLCache::cachedResponse(const std::string& url) const {
    auto found = _responses.find(url);
    if (found == _responses.end()) return std::nullopt;
    return found->second;
}

void URLCache::storeCachedResponse(const std::string& url, const HttpResponse& response) {
    if (!response.ok()) return;
    std::size_t cost = costOf(url, response);
    // A response costlier than the whole capacity is refused before anything is evicted, so the
    // cache stays as it was.
    if (cost > _capacity) return;
    // Removing the old entry first keeps its cost out of the usage and moves the address to the
    // back of the order.
    removeCachedResponse(url);
    evictUntilFits(cost);
    _responses.emplace(url, response);
    _order.push_back(url);
    _usage += cost;
}

void URLCache::removeCachedResponse(const std::string& url) {
    auto found = _responses.find(url);
    if (found == _responses.end()) return;
    _usage -= costOf(url, found->second);
    _responses.erase(found);
    _order.remove(url);
}

void URLCache::removeAllCachedResponses() {
    _responses.clear();
    _order.clear();
    _usage = 0;
}

void URLCache::reset() {
    removeAllCachedResponses();
    _capacity = kDefaultMemoryCapacity;
}

std::size_t URLCache::costOf(const std::string& url, const HttpResponse& response) {
    std::size_t cost = url.size() + response.body.size();
    for (const auto& [name, value] : response.headers) cost += name.size() + value.size();
    return cost;
}

// Example: with capacity 100, usage 90 and incoming 30, the oldest entries go until usage is 70 or
// less. The empty check ends the loop once nothing is left.
void URLCache::evictUntilFits(std::size_t incoming) {
    while (!_order.empty() && _usage + incoming > _capacity) removeCachedResponse(_order.front());
}

}  // namespace kit
