#pragma once
// The connections the HTTP server holds, with two ceilings: per peer address and in all. A new
// connection is never turned away while some connection only waits for its peer (idle between
// requests, or sending a request slowly): one of them is closed to make room. At the peer's own
// ceiling it is the peer's; at the ceiling in all it is one of the address that holds the most
// connections. Among those, the one that has waited longest since it was taken in or last
// answered. So slow or idle sockets cannot keep new requests out, not even from their own address
// (every client of a loopback server is 127.0.0.1), and sockets from a few addresses cannot make
// their room at the cost of a shopper's request. A connection being answered is never closed.
// Safe to use from any thread.

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace shop {

class ConnectionTable {
public:
    using Id = std::uint64_t;

    ConnectionTable(int maxPerPeer, int maxTotal) : _maxPerPeer(maxPerPeer), _maxTotal(maxTotal) {}

    // Takes the connection in, closing a waiting one to make room when a ceiling is reached;
    // nothing when there is no room (every connection in the way is being answered).
    std::optional<Id> admit(const std::string& peer, int socket);
    // Around each wait for the peer: while waiting, the connection may be closed to make room.
    // False when it was (its socket is shut down): the connection ends.
    bool startWaiting(Id id) { return setWaiting(id, true); }
    bool stopWaiting(Id id) { return setWaiting(id, false); }
    // A request was answered: the connection's wait starts afresh.
    void answered(Id id);
    void leave(Id id);

private:
    using Clock = std::chrono::steady_clock;

    struct Held {
        std::string peer;
        int socket = -1;
        bool waiting = false;
        Clock::time_point since;
    };

    bool setWaiting(Id id, bool waiting);
    bool makeRoom(const std::string* peer);  // closes a waiting connection (of the peer, when given)
    bool closesBefore(const Held& one, const Held& other) const;
    int heldBy(const std::string& peer) const;

    int _maxPerPeer;
    int _maxTotal;
    std::mutex _mutex;
    Id _next = 1;
    std::map<Id, Held> _held;
    std::map<std::string, int> _perPeer;
};

}  // namespace shop
