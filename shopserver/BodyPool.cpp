/*
 * Counts the body bytes held at once, in total and for each holder, under one mutex. take admits a
 * body only when the total and every named holder's share leave room, then adds its bytes to each
 * holder; giveBack subtracts the same bytes from the same holders and drops any holder that
 * reaches zero, so the map keeps only holders with bytes held.
 */
#include "shopserver/BodyPool.h"

#include <algorithm>

namespace shop {

bool BodyPool::take(const std::vector<std::string>& holders, std::size_t bytes) {
    std::lock_guard lock(_mutex);
    auto roomForHolder = [&](const std::string& holder) { return roomFor(holder, bytes); };
    // The std::min keeps the free room at 0 instead of wrapping if the count ever exceeded the
    // total; with a total of 16 MB and 10 MB in flight, a 6 MB body fits and a 7 MB one does not.
    bool room = bytes <= _totalBytes - std::min(_inFlight, _totalBytes) &&
                std::all_of(holders.begin(), holders.end(), roomForHolder);
    if (!room) return false;
    _inFlight += bytes;
    for (const std::string& holder : holders) _byHolder[holder] += bytes;
    return true;
}

void BodyPool::giveBack(const std::vector<std::string>& holders, std::size_t bytes) {
    std::lock_guard lock(_mutex);
    _inFlight -= bytes;
    for (const std::string& holder : holders) {
        if ((_byHolder[holder] -= bytes) == 0) _byHolder.erase(holder);
    }
}

bool BodyPool::roomFor(const std::string& holder, std::size_t bytes) const {
    auto held = _byHolder.find(holder);
    std::size_t holderHeld = held == _byHolder.end() ? 0 : held->second;
    return bytes <= _shareBytes - std::min(holderHeld, _shareBytes);
}

std::size_t BodyPool::inFlight() const {
    std::lock_guard lock(_mutex);
    return _inFlight;
}

}  // namespace shop
