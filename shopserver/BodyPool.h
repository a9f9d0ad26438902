#pragma once
// Memory set aside for one kind of request body: the bytes its bodies in flight may hold at once,
// in all and for each holder (a peer address, an account). A body is taken in whole or not at all,
// and counts against every holder it names; its bytes come back when it has been handled. Safe to
// use from any thread.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace shop {

class BodyPool {
public:
    BodyPool(std::size_t totalBytes, std::size_t shareBytes) : _totalBytes(totalBytes), _shareBytes(shareBytes) {}
    BodyPool(const BodyPool&) = delete;
    BodyPool& operator=(const BodyPool&) = delete;

    // Holds the bytes for the holders when the total and each holder's share leave room; false
    // (nothing held) otherwise.
    bool take(const std::vector<std::string>& holders, std::size_t bytes);
    void giveBack(const std::vector<std::string>& holders, std::size_t bytes);
    std::size_t inFlight() const;

private:
    bool roomFor(const std::string& holder, std::size_t bytes) const;

    std::size_t _totalBytes;
    std::size_t _shareBytes;
    mutable std::mutex _mutex;
    std::size_t _inFlight = 0;
    std::map<std::string, std::size_t> _byHolder;  // holders with bodies in flight only
};

}  // namespace shop
