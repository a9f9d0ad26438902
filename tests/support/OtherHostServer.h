#pragma once
// OtherHostServer: an HTTP server that stands for another host on the network, at 127.0.0.2 (still
// this machine's loopback, so nothing leaves it, but neither "127.0.0.1" nor "localhost" by name).
// It answers every POST with the body given for its path and counts what it was asked.
//
//   OtherHostServer other({{"/alipay/pay", "code=10000"}});
//   config.set("alipay.gateway", other.url("/alipay/pay"));
//   ...
//   EXPECT_EQ(other.asked(), 0);

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

class OtherHostServer {
public:
    explicit OtherHostServer(std::map<std::string, std::string> answers) {
        _server.Post(".*", [this, answers = std::move(answers)](const httplib::Request& request, httplib::Response& response) {
            ++_asked;
            auto found = answers.find(request.path);
            response.set_content(found == answers.end() ? "" : found->second, "text/plain");
        });
        _port = _server.bind_to_any_port("127.0.0.2");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~OtherHostServer() {
        _server.stop();
        _thread.join();
    }
    OtherHostServer(const OtherHostServer&) = delete;
    OtherHostServer& operator=(const OtherHostServer&) = delete;

    bool listening() const { return _port > 0 && _server.is_running(); }
    std::string url(const std::string& path) const { return "http://127.0.0.2:" + std::to_string(_port) + path; }
    int asked() const { return _asked; }

private:
    httplib::Server _server;
    int _port = -1;
    std::thread _thread;
    std::atomic<int> _asked{0};
};
