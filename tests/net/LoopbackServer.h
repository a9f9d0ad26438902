#pragma once
// A cpp-httplib server on 127.0.0.1 with a port chosen by the system, for the network tests.
// Register handlers on server(), then start(); the destructor stops it.

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace kit::testing {

class LoopbackServer {
public:
    LoopbackServer() : _server(std::make_unique<httplib::Server>()) {}
    // An HTTPS server with the given certificate and key files.
    LoopbackServer(const std::string& certificateFile, const std::string& keyFile)
        : _server(std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str())), _scheme("https") {}
    ~LoopbackServer() { stop(); }

    httplib::Server& server() { return *_server; }

    void start() {
        _server->set_keep_alive_timeout(1);  // a client's idle connection holds stop() no longer
        _port = _server->bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server->listen_after_bind(); });
        while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        if (!_thread.joinable()) return;
        _server->stop();
        _thread.join();
    }

    int port() const { return _port; }
    std::string url(const std::string& path = "/") const {
        return _scheme + "://127.0.0.1:" + std::to_string(_port) + path;
    }

    // An address on loopback where nothing listens (a port just released by a server).
    static std::string deadAddress(const std::string& path = "/") {
        LoopbackServer released;
        released.start();
        std::string address = released.url(path);
        released.stop();
        return address;
    }

private:
    std::unique_ptr<httplib::Server> _server;
    std::string _scheme = "http";
    int _port = 0;
    std::thread _thread;
};

}  // namespace kit::testing
