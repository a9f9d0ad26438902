/*
 * Implements the stream's reads and writes over the socket. A read refills a 4096-byte buffer with
 * one recv after waiting for the peer, then passes the slice it hands out through passHead or
 * passBody, which count it against the limits set by startRequest and limitBody. Each wait for the
 * peer is announced to the connection table, when watchedBy gave one, which may close the
 * connection meanwhile. Any failure sets _broken, after which every read that needs the socket
 * fails without waiting. startRequest must come before each request's head is read, and limitBody
 * once the body's length or framing is known.
 */
#include "shopserver/DeadlineStream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace shop {

namespace {

// The numeric address and port of one end of the socket.
void addressOf(int socket, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t size = sizeof(address);
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    // On failure ip and port keep what they held, so a constructor that cannot name its peer
    // leaves the address empty and the port at -1.
    if ((peer ? getpeername(socket, raw, &size) : getsockname(socket, raw, &size)) != 0) return;
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (getnameinfo(raw, size, host, sizeof host, service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        return;
    }
    ip = host;
    port = std::atoi(service);
}

}  // namespace

DeadlineStream::DeadlineStream(int socket, std::chrono::milliseconds readTimeout,
                               std::chrono::milliseconds writeTimeout)
    : _socket(socket), _readTimeout(readTimeout), _writeTimeout(writeTimeout) {
    addressOf(socket, true, _peerAddress, _peerPort);
}

void DeadlineStream::watchedBy(ConnectionTable& table, ConnectionTable::Id id) {
    _table = &table;
    _id = id;
}

void DeadlineStream::startRequest(const RequestLimits& limits) {
    _limits = limits;
    _inHead = true;
    _headBytes = _headLines = _lineLength = 0;
    // The largest size_t means no bound on the body until limitBody sets one; passBody never
    // counts it down.
    _bodyLeft = std::numeric_limits<std::size_t>::max();
    _chunks.reset();
    Clock::time_point now = Clock::now();
    _wholeDeadline = now + limits.whole;
    // The head deadline never falls after the whole deadline: with head 5 s and whole 10 s, the
    // head must end by now + 5 s, the rest of the request by now + 10 s.
    _deadline = now + std::min(limits.head, limits.whole);
}

bool DeadlineStream::waitFor(short events, std::chrono::milliseconds timeout, bool untilDeadline) const {
    if (untilDeadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(_deadline - Clock::now());
        // The largest time point means no deadline and leaves the time-out as it is. Otherwise,
        // with a 3000 ms time-out and 1200 ms left, the poll waits 1200 ms; with nothing left it
        // answers false without polling.
        if (_deadline != Clock::time_point::max()) timeout = std::min(timeout, left);
        if (timeout.count() <= 0) return false;
    }
    pollfd watched{_socket, events, 0};
    int ready = 0;
    do {
        // A signal restarts the poll with the whole time-out again.
        ready = poll(&watched, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    // A time-out (0) and a poll error (-1) both answer false.
    return ready > 0;
}

// The table may close the connection only while it waits here for its peer.
bool DeadlineStream::waitForPeer(std::chrono::milliseconds timeout, bool untilDeadline) const {
    // A table that refuses the wait marks the stream broken for good, so no later wait is tried.
    if (_broken || (_table && !_table->startWaiting(_id))) {
        _broken = true;
        return false;
    }
    bool ready = waitFor(POLLIN, timeout, untilDeadline);
    // If the table closed the connection during the wait, the read fails even when bytes arrived.
    if (_table && !_table->stopWaiting(_id)) _broken = true;
    return ready && !_broken;
}

bool DeadlineStream::awaitBytes(std::chrono::milliseconds timeout) {
    // The deadline is not applied here, so a caller between requests waits its own time-out.
    return !_broken && (hasBufferedBytes() || waitForPeer(timeout, false));
}

bool DeadlineStream::is_readable() const { return hasBufferedBytes() || waitForPeer(_readTimeout, true); }

bool DeadlineStream::is_writable() const { return waitFor(POLLOUT, _writeTimeout, false); }

// A read that fails inside a request (time-out, deadline, closed to make room) ends the connection.
ssize_t DeadlineStream::read(char* ptr, size_t size) {
    // The buffer is refilled only once it is empty, so a slice of 4096 bytes serves many one-byte
    // reads.
    if (!hasBufferedBytes()) {
        if (!waitForPeer(_readTimeout, true)) {
            _broken = true;
            return -1;
        }
        ssize_t received = 0;
        do {
            received = recv(_socket, _buffer.data(), _buffer.size(), 0);
        } while (received < 0 && errno == EINTR);
        // End of stream (0) and errors (-1) are returned as they are, without marking the stream
        // broken and leaving the buffer indexes as they were.
        if (received <= 0) return received;
        _next = 0;
        _end = static_cast<std::size_t>(received);
    }
    std::size_t count = std::min(size, _end - _next);
    if (!_inHead) {
        // passBody may cut count to what the body still allows: with 3 bytes left and 10 buffered,
        // 3 are handed out and 7 stay buffered for the next request.
        if (!passBody(_buffer.data() + _next, count)) {
            _broken = true;
            return -1;
        }
    } else if (!passHead(_buffer.data() + _next, count)) {
        _broken = true;
        return -1;
    }
    std::memcpy(ptr, _buffer.data() + _next, count);
    _next += count;
    return static_cast<ssize_t>(count);
}

void DeadlineStream::limitBody(std::size_t bytes, bool chunked) {
    _bodyLeft = bytes;
    _chunks.reset();
    if (chunked) _chunks.emplace();
}

// Counts the body's bytes against its bound, cutting the read at the bound; a chunked body's
// payload only, its framing aside.
bool DeadlineStream::passBody(const char* bytes, std::size_t& count) {
    if (_chunks) {
        // No payload answer from the framing, or more payload than is left, fails the read.
        std::optional<std::size_t> payload = _chunks->feed(bytes, count);
        if (!payload || *payload > _bodyLeft) return false;
        _bodyLeft -= *payload;
        return true;
    }
    // A bound already used up fails the next read, such as any read after limitBody(0).
    if (_bodyLeft == 0) return false;
    count = std::min(count, _bodyLeft);
    if (_bodyLeft != std::numeric_limits<std::size_t>::max()) _bodyLeft -= count;
    return true;
}

// Counts the head's bytes and lines as they are read; the empty line ends the head, and the rest
// of the request is bounded by the whole request's deadline.
bool DeadlineStream::passHead(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count && _inHead; ++i) {
        // Every byte, CR and LF included, counts against headBytes.
        if (++_headBytes > _limits.headBytes) return false;
        if (bytes[i] == '\n') {
            // For "GET / HTTP/1.1\r\n\r\n", the first LF ends a 14-character line (headLines 1);
            // the second ends an empty line after it, which ends the head. An empty line before
            // any other line counts as a line instead.
            if (_lineLength == 0 && _headLines > 0) {
                _inHead = false;
                _deadline = _wholeDeadline;
            } else if (++_headLines > _limits.headLines) {
                return false;
            }
            _lineLength = 0;
        } else if (bytes[i] != '\r') {
            ++_lineLength;
        }
    }
    return true;
}

void DeadlineStream::discard(std::size_t bytes) {
    std::array<char, 4096> dropped;
    // Not chunked: the discarded bytes are counted raw against the bound.
    limitBody(bytes);
    // A peer that stops sending is not waited for: it has its reply.
    constexpr std::chrono::milliseconds kPatience{500};
    // Stops when the bound is reached, when the peer sends nothing for 500 ms, or when a read
    // fails or finds the end of the stream; the request's deadline still holds inside read.
    while (_bodyLeft > 0 && awaitBytes(kPatience) && read(dropped.data(), dropped.size()) > 0) {
    }
}

ssize_t DeadlineStream::write(const char* ptr, size_t size) {
    // Waits at most the write time-out, with no deadline applied.
    if (!is_writable()) return -1;
    ssize_t sent = 0;
    do {
        // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE; a partial send
        // returns the count sent.
        sent = send(_socket, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
}

void DeadlineStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    // The peer's address was taken at construction, so it is still answered after the peer has
    // gone.
    ip = _peerAddress;
    port = _peerPort;
}

void DeadlineStream::get_local_ip_and_port(std::string& ip, int& port) const { addressOf(_socket, false, ip, port); }

}  // namespace shop
