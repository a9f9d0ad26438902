#pragma once
// Memory set aside for one kind of request body: the bytes its bodies in flight may hold at once,
// in all and for one peer address. A body is taken in whole or not at all; its bytes come back
// when it has been handled. Safe to use from any thread.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace shop {

class BodyPool {
public:
    BodyPool(std::size_t totalBytes, std::size_t peerBytes) : _totalBytes(totalBytes), _peerBytes(peerBytes) {}
    BodyPool(const BodyPool&) = delete;
    BodyPool& operator=(const BodyPool&) = delete;

    // Holds the bytes for the peer when both bounds leave room; false (nothing held) otherwise.
    bool take(const std::string& peer, std::size_t bytes);
    void giveBack(const std::string& peer, std::size_t bytes);
    std::size_t inFlight() const;

private:
    std::size_t _totalBytes;
    std::size_t _peerBytes;
    mutable std::mutex _mutex;
    std::size_t _inFlight = 0;
    std::map<std::string, std::size_t> _byPeer;  // peers with bodies in flight only
};

}  // namespace shop
