#include "shopserver/ReplyCache.h"

namespace shop {

ReplyCache::ReplyCache(DataVersion dataVersion, std::size_t capacity, std::size_t maxBytes)
    : _dataVersion(std::move(dataVersion)), _capacity(capacity), _maxBytes(maxBytes) {}

Reply ReplyCache::answer(const std::string& request, const std::function<Reply()>& build) {
    std::uint64_t version = _dataVersion();
    if (std::optional<Reply> kept = find(request, version)) return *kept;
    Reply reply = build();
    keepIfCurrent(request, version, reply);
    return reply;
}

Reply ReplyCache::answer(const std::string& action, const kit::Value& params,
                         const std::function<Reply(ReadNames& read)>& build) {
    std::uint64_t version = _dataVersion();
    for (const NameSet& names : nameSetsOf(action)) {
        if (std::optional<Reply> kept = find(keyOf(action, names, params), version)) return *kept;
    }
    ReadNames read;
    Reply reply = build(read);
    if (read && noteNameSet(action, *read)) keepIfCurrent(keyOf(action, *read, params), version, reply);
    return reply;
}

std::size_t ReplyCache::keptBytes() {
    std::lock_guard lock(_mutex);
    return _bytes;
}

// Each name with its value, lengths first: no two different requests make the same key.
std::string ReplyCache::keyOf(const std::string& action, const NameSet& names, const kit::Value& params) {
    std::string key = action + '\n';
    for (const std::string& name : names) {
        key += std::to_string(name.size()) + ':' + name;
        const kit::Value& value = params[name];
        if (value.isAbsent()) {
            key += '-';
        } else {
            std::string text = value.stringValue();
            key += std::to_string(text.size()) + ':' + text;
        }
    }
    return key;
}

std::size_t ReplyCache::sizeOf(const std::string& key, const Kept& kept) {
    return key.size() + kept.contentType.size() + kept.body.size();
}

std::vector<ReplyCache::NameSet> ReplyCache::nameSetsOf(const std::string& action) {
    std::lock_guard lock(_mutex);
    auto found = _nameSets.find(action);
    if (found == _nameSets.end()) return {};
    return {found->second.begin(), found->second.end()};
}

// An action reads few sets of parameters; one that seems to read ever new ones is not kept.
bool ReplyCache::noteNameSet(const std::string& action, const NameSet& names) {
    std::lock_guard lock(_mutex);
    std::set<NameSet>& sets = _nameSets[action];
    if (sets.contains(names)) return true;
    if (sets.size() >= kMaxNameSetsPerAction) return false;
    sets.insert(names);
    return true;
}

// A change that landed meanwhile may or may not be in the answer: give it, but keep it not
// (tagged with the version it started at, it would never be given again anyway).
void ReplyCache::keepIfCurrent(const std::string& request, std::uint64_t version, const Reply& reply) {
    if (reply.httpStatus() == 200 && _dataVersion() == version) keep(request, version, reply);
}

std::optional<Reply> ReplyCache::find(const std::string& request, std::uint64_t version) {
    std::lock_guard lock(_mutex);
    auto found = _kept.find(request);
    if (found == _kept.end() || found->second.version != version) return std::nullopt;
    return Reply::raw(200, found->second.contentType, found->second.body);
}

void ReplyCache::keep(const std::string& request, std::uint64_t version, const Reply& reply) {
    Kept kept{version, reply.contentType(), reply.body()};
    std::size_t bytes = sizeOf(request, kept);
    if (bytes > _maxBytes / 8) return;
    std::lock_guard lock(_mutex);
    if (auto old = _kept.find(request); old != _kept.end()) {
        _bytes -= sizeOf(old->first, old->second);
        _kept.erase(old);
    }
    makeRoom(bytes, version);
    _bytes += bytes;
    _kept.emplace(request, std::move(kept));
}

// Answers of an older version go first; when the room is still too small, many requests at one
// version: start again.
void ReplyCache::makeRoom(std::size_t bytes, std::uint64_t version) {
    auto full = [&] { return _kept.size() >= _capacity || _bytes + bytes > _maxBytes; };
    if (!full()) return;
    std::erase_if(_kept, [&](const auto& entry) {
        if (entry.second.version == version) return false;
        _bytes -= sizeOf(entry.first, entry.second);
        return true;
    });
    if (full()) {
        _kept.clear();
        _bytes = 0;
    }
}

}  // namespace shop
