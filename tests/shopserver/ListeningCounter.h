#pragma once
// A loopback address where nobody answers but every connection is counted: a peer that a
// provider's stand-in must never be made to call. Connections wait in the listening queue until
// connections() takes and counts them, so the count is exact without a thread.

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace shoptest {

class ListeningCounter {
public:
    ListeningCounter() {
        _socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(_socket, 256);
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
        _port = ntohs(address.sin_port);
    }
    ~ListeningCounter() { ::close(_socket); }
    ListeningCounter(const ListeningCounter&) = delete;
    ListeningCounter& operator=(const ListeningCounter&) = delete;

    std::string address() const { return "http://127.0.0.1:" + std::to_string(_port) + "/notify"; }
    int connections() {
        for (int peer; (peer = ::accept(_socket, nullptr, nullptr)) >= 0;) {
            ++_count;
            ::close(peer);
        }
        return _count;
    }

private:
    int _socket = -1;
    int _port = 0;
    int _count = 0;
};

}  // namespace shoptest
