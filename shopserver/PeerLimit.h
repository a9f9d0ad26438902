#pragma once
// How many connections each peer address holds at once, with a ceiling, so that one peer cannot
// take every worker of the server. Safe to use from any thread.

#include <map>
#include <mutex>
#include <string>

namespace shop {

class PeerLimit {
public:
    explicit PeerLimit(int maxPerPeer) : _maxPerPeer(maxPerPeer) {}

    // Counts one more connection of the address; false (and nothing counted) at the ceiling.
    bool enter(const std::string& address);
    void leave(const std::string& address);

private:
    int _maxPerPeer;
    std::mutex _mutex;
    std::map<std::string, int> _held;
};

}  // namespace shop
