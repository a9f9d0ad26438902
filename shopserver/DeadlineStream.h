#pragma once
// A connected socket as the HTTP library's stream, whose reads end at deadlines: each read waits
// at most the read time-out, and none waits past the deadline of the request being read: one for
// its head (request line and header lines), a later one for the whole request. A peer that sends
// its request a byte at a time therefore cannot hold the connection longer than the deadlines
// allow. The head is also bounded in bytes and lines. Reads are buffered, as the library reads a
// request's head byte by byte. While a read waits for the peer, the connection table may close the
// connection to make room for another.

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "shopserver/ChunkedPayload.h"
#include "shopserver/ConnectionTable.h"

namespace shop {

struct RequestLimits {
    std::chrono::seconds head{5};
    std::chrono::seconds whole{10};
    std::size_t headBytes = 64 * 1024;
    std::size_t headLines = 128;
};

class DeadlineStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    DeadlineStream(int socket, std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout);

    // The connection's entry in the table, consulted around each wait for the peer.
    void watchedBy(ConnectionTable& table, ConnectionTable::Id id);
    // A new request starts arriving: its head and then the whole must arrive within the limits.
    void startRequest(const RequestLimits& limits);
    // The body of the request being read may bring at most this many bytes more (of payload, when
    // it comes in chunks); a read past them fails, and ends the connection.
    void limitBody(std::size_t bytes, bool chunked = false);
    // Reads and drops up to `bytes` of a refused request's body (within its deadline), so that the
    // peer, still sending, reads the refusal instead of a reset connection.
    void discard(std::size_t bytes);
    // The request passed a deadline or a bound, or the connection was closed to make room: the
    // connection is not to carry another request.
    bool broken() const { return _broken; }
    bool hasBufferedBytes() const { return _next < _end; }
    // Whether bytes (or the end of the stream) can be read within the time-out, deadline aside.
    bool awaitBytes(std::chrono::milliseconds timeout);
    const std::string& peerAddress() const { return _peerAddress; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return _socket; }

private:
    bool waitFor(short events, std::chrono::milliseconds timeout, bool untilDeadline) const;
    bool waitForPeer(std::chrono::milliseconds timeout, bool untilDeadline) const;
    bool passHead(const char* bytes, std::size_t count);
    bool passBody(const char* bytes, std::size_t& count);

    int _socket;
    std::chrono::milliseconds _readTimeout;
    std::chrono::milliseconds _writeTimeout;
    Clock::time_point _deadline = Clock::time_point::max();
    Clock::time_point _wholeDeadline = Clock::time_point::max();
    ConnectionTable* _table = nullptr;
    ConnectionTable::Id _id = 0;
    RequestLimits _limits;
    bool _inHead = false;
    mutable bool _broken = false;
    std::size_t _headBytes = 0;
    std::size_t _headLines = 0;
    std::size_t _lineLength = 0;
    std::size_t _bodyLeft = std::numeric_limits<std::size_t>::max();
    std::optional<ChunkedPayload> _chunks;  // the framing of a chunked body being read
    std::string _peerAddress;
    int _peerPort = -1;
    std::array<char, 4096> _buffer{};
    std::size_t _next = 0;
    std::size_t _end = 0;
};

}  // namespace shop
