#pragma once
// Requests released together, as a hostile client fires many requests in the same instant:
// - releasedTogether: worker threads wait at one gate, then all send at once;
// - lastBytesTogether: every request is sent on its own connection but for its last byte, and the
//   last bytes then go out together, so the server reads all the requests whole in one instant.

#include <arpa/inet.h>
#include <httplib.h>

#include "LoopbackSocket.h"
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace shoptest {

// Runs work(0) .. work(count - 1), each on its own thread, all let go at the same moment.
inline void releasedTogether(int count, const std::function<void(int)>& work) {
    std::latch gate(count + 1);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            gate.arrive_and_wait();
            work(i);
        });
    }
    gate.arrive_and_wait();
    for (std::thread& thread : threads) thread.join();
}

// GETs of "/index.php" with each set of parameters, their last bytes sent together; answers the
// replies' bodies in the same order ("" where none came). Keep the count below the server's
// ceiling of connections from one address.
inline std::vector<std::string> lastBytesTogether(int port, const std::vector<httplib::Params>& requests) {
    std::vector<int> sockets;
    for (const httplib::Params& params : requests) {
        int sock = connectToLoopback(port);
        std::string head = "GET /index.php?" + httplib::detail::params_to_query_str(params) +
                           " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r";
        if (sock >= 0) send(sock, head.data(), head.size(), MSG_NOSIGNAL);
        sockets.push_back(sock);
    }
    for (int sock : sockets) {
        if (sock >= 0) send(sock, "\n", 1, MSG_NOSIGNAL);
    }
    std::vector<std::string> bodies;
    for (int sock : sockets) {
        std::string reply = sock >= 0 ? readToEnd(sock) : "";
        if (sock >= 0) close(sock);
        std::size_t body = reply.find("\r\n\r\n");
        bodies.push_back(body == std::string::npos ? "" : reply.substr(body + 4));
    }
    return bodies;
}

}  // namespace shoptest
