#pragma once
// A connected socket as the HTTP library's stream, whose reads end at a deadline: each read waits
// at most the read time-out, and none waits past the deadline of the request being read. A peer
// that sends its request a byte at a time therefore cannot hold the connection longer than the
// deadline allows. Reads are buffered, as the library reads a request's head byte by byte.

#include <httplib.h>

#include <array>
#include <chrono>
#include <string>

namespace shop {

class DeadlineStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    DeadlineStream(int socket, std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout);

    // A new request starts arriving: it must be read whole within `seconds` from now.
    void startRequest(std::chrono::seconds seconds) { _deadline = Clock::now() + seconds; }
    bool hasBufferedBytes() const { return _next < _end; }
    // Whether bytes (or the end of the stream) can be read within the time-out, deadline aside.
    bool awaitBytes(std::chrono::milliseconds timeout) const;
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

    int _socket;
    std::chrono::milliseconds _readTimeout;
    std::chrono::milliseconds _writeTimeout;
    Clock::time_point _deadline = Clock::time_point::max();
    std::string _peerAddress;
    int _peerPort = -1;
    std::array<char, 4096> _buffer{};
    std::size_t _next = 0;
    std::size_t _end = 0;
};

}  // namespace shop
