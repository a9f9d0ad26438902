#include "shopserver/ReplyCache.h"

namespace shop {

ReplyCache::ReplyCache(DataVersion dataVersion, std::size_t capacity)
    : _dataVersion(std::move(dataVersion)), _capacity(capacity) {}

Reply ReplyCache::answer(const std::string& request, const std::function<Reply()>& build) {
    std::uint64_t version = _dataVersion();
    if (std::optional<Reply> kept = find(request, version)) return *kept;
    Reply reply = build();
    // A change that landed meanwhile may or may not be in the answer: give it, but keep it not
    // (tagged with the version it started at, it would never be given again anyway).
    if (reply.httpStatus() == 200 && _dataVersion() == version) keep(request, version, reply);
    return reply;
}

std::optional<Reply> ReplyCache::find(const std::string& request, std::uint64_t version) {
    std::lock_guard lock(_mutex);
    auto found = _kept.find(request);
    if (found == _kept.end() || found->second.version != version) return std::nullopt;
    return Reply::raw(200, found->second.contentType, found->second.body);
}

void ReplyCache::keep(const std::string& request, std::uint64_t version, const Reply& reply) {
    Kept kept{version, reply.contentType(), reply.body()};
    std::lock_guard lock(_mutex);
    if (_kept.size() >= _capacity && !_kept.contains(request)) {
        std::erase_if(_kept, [version](const auto& entry) { return entry.second.version != version; });
        if (_kept.size() >= _capacity) _kept.clear();  // many requests at one version: start again
    }
    _kept[request] = std::move(kept);
}

}  // namespace shop
