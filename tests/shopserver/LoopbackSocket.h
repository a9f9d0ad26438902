#pragma once
// Plain sockets to a server on 127.0.0.1, for requests a client library would not send as they are.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace shoptest {

// A socket connected to the port on 127.0.0.1, or -1.
inline int connectToLoopback(int port) {
    int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(sock);
        return -1;
    }
    return sock;
}

// A socket from a loopback address of the caller's choice (all of 127/8 is loopback, and each
// address is a peer of its own to the server) to the port on 127.0.0.1, or -1.
inline int connectFrom(int port, std::uint32_t address) {
    int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(address);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(sock, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        close(sock);
        return -1;
    }
    return sock;
}

// What the server sends until it closes the connection.
inline std::string readToEnd(int sock) {
    std::string reply;
    char bytes[4096];
    for (ssize_t got; (got = recv(sock, bytes, sizeof bytes, 0)) > 0;) reply.append(bytes, static_cast<std::size_t>(got));
    return reply;
}

}  // namespace shoptest
