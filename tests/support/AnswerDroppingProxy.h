#pragma once
// AnswerDroppingProxy: a listener on 127.0.0.1 that stands between a client and a server as a
// network that loses answers does. Every HTTP/1.1 request (GET or POST, with a Content-Length) is
// forwarded to the server behind it and its answer passed back on a kept-alive connection, except
// on the paths it is told to drop, or for the next request of a shop action (its `c` in the query)
// it is told to drop once: those it forwards too, reads the server's whole answer, and then closes
// the client's connection without a byte, resets it, or passes on the answer's head and half its
// body before it closes. It counts what it received, by path and by action.
//
//   AnswerDroppingProxy proxy(server.baseAddress());
//   proxy.drop("/alipay/pay", AnswerDroppingProxy::Drop::Close);
//   config.set("alipay.gateway", proxy.url("/alipay/pay"));
//   proxy.dropNext("cart.add");
//   config.set("shop.endpoint", proxy.url("/index.php"));
//   ...
//   EXPECT_EQ(proxy.received("POST", "/alipay/pay"), 1);
//   EXPECT_EQ(proxy.receivedAction("cart.add"), 1);

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class AnswerDroppingProxy {
public:
    enum class Drop { Close, Reset, Cut };

    // upstream: the server's base address, "http://127.0.0.1:<port>/" (a trailing slash or not).
    explicit AnswerDroppingProxy(std::string upstream) : _upstream(std::move(upstream)) {
        while (!_upstream.empty() && _upstream.back() == '/') _upstream.pop_back();
        _listener = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(_listener, 64) != 0 ||
            getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            close(_listener);
            throw std::runtime_error("AnswerDroppingProxy: cannot listen on loopback");
        }
        _port = ntohs(address.sin_port);
        _acceptor = std::thread([this] { acceptLoop(); });
    }
    ~AnswerDroppingProxy() {
        _stopping = true;
        _acceptor.join();
        close(_listener);
        std::vector<std::thread> serving;
        {
            std::lock_guard lock(_mutex);
            serving.swap(_serving);
        }
        for (std::thread& thread : serving) thread.join();
    }
    AnswerDroppingProxy(const AnswerDroppingProxy&) = delete;
    AnswerDroppingProxy& operator=(const AnswerDroppingProxy&) = delete;

    // Requests to this path (the query aside) lose their answer from now on.
    void drop(const std::string& path, Drop how = Drop::Close) {
        std::lock_guard lock(_mutex);
        _dropped[path] = how;
    }
    // The next request of this shop action loses its answer; later ones keep theirs.
    void dropNext(const std::string& action, Drop how = Drop::Close) {
        std::lock_guard lock(_mutex);
        _droppedOnce[action] = how;
    }
    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    // How many requests of this method to this path arrived whole.
    int received(const std::string& method, const std::string& path) const {
        std::lock_guard lock(_mutex);
        auto found = _received.find(method + " " + path);
        return found == _received.end() ? 0 : found->second;
    }

    // How many requests of this shop action arrived whole.
    int receivedAction(const std::string& action) const {
        std::lock_guard lock(_mutex);
        auto found = _actions.find(action);
        return found == _actions.end() ? 0 : found->second;
    }

private:
    struct Request {
        std::string method, target, path, body;
        httplib::Headers headers;
        bool keepAlive = true;
    };

    static constexpr int kPollMilliseconds = 20;  // how soon a stopping proxy notices

    // Waits for the socket to be readable; false once the proxy stops.
    bool readable(int fd) const {
        while (!_stopping) {
            pollfd watched{fd, POLLIN, 0};
            if (poll(&watched, 1, kPollMilliseconds) > 0) return true;
        }
        return false;
    }
    void acceptLoop() {
        while (readable(_listener)) {
            int connection = accept(_listener, nullptr, nullptr);
            if (connection < 0) continue;
            std::lock_guard lock(_mutex);
            _serving.emplace_back([this, connection] { serve(connection); });
        }
    }
    void serve(int fd) {
        std::string buffer;
        while (std::optional<Request> request = readRequest(fd, buffer)) {
            std::optional<Drop> fate = count(*request);
            httplib::Result answer = forward(*request);
            if (fate) return loseAnswer(fd, *fate, answerText(answer));
            if (!writeAll(fd, answerText(answer)) || !request->keepAlive) break;
        }
        close(fd);
    }
    std::optional<Drop> count(const Request& request) {
        std::lock_guard lock(_mutex);
        ++_received[request.method + " " + request.path];
        std::string action = actionOf(request.target);
        if (!action.empty()) ++_actions[action];
        if (auto once = _droppedOnce.find(action); !action.empty() && once != _droppedOnce.end()) {
            Drop how = once->second;
            _droppedOnce.erase(once);
            return how;
        }
        auto found = _dropped.find(request.path);
        return found == _dropped.end() ? std::nullopt : std::optional<Drop>(found->second);
    }
    // The `c` of the request's query, as sent (action names need no escaping).
    static std::string actionOf(const std::string& target) {
        std::size_t query = target.find('?');
        if (query == std::string::npos) return {};
        std::string pairs = "&" + target.substr(query + 1);
        std::size_t at = pairs.find("&c=");
        if (at == std::string::npos) return {};
        std::size_t start = at + 3;
        return pairs.substr(start, pairs.find('&', start) - start);
    }
    static void loseAnswer(int fd, Drop how, const std::string& answer) {
        if (how == Drop::Cut) {
            std::size_t bodyStart = answer.find("\r\n\r\n") + 4;
            writeAll(fd, answer.substr(0, bodyStart + (answer.size() - bodyStart) / 2));
        }
        if (how == Drop::Reset) {
            linger abort{1, 0};  // close sends a reset instead of an orderly end
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        close(fd);
    }
    // Reads until `buffer` holds a whole request; what follows it stays in the buffer.
    std::optional<Request> readRequest(int fd, std::string& buffer) const {
        std::size_t headEnd;
        while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (!readMore(fd, buffer)) return std::nullopt;
        }
        std::optional<Request> request = parseHead(buffer.substr(0, headEnd));
        if (!request) return std::nullopt;
        std::size_t length = std::stoul(header(request->headers, "content-length").value_or("0"));
        std::size_t bodyStart = headEnd + 4;
        while (buffer.size() < bodyStart + length) {
            if (!readMore(fd, buffer)) return std::nullopt;
        }
        request->body = buffer.substr(bodyStart, length);
        buffer.erase(0, bodyStart + length);
        return request;
    }
    bool readMore(int fd, std::string& buffer) const {
        if (!readable(fd)) return false;
        char chunk[16384];
        ssize_t got = recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(got));
        return true;
    }
    static std::optional<Request> parseHead(const std::string& head) {
        Request request;
        std::size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        std::size_t space = first.find(' ');
        std::size_t second = first.find(' ', space + 1);
        if (space == std::string::npos || second == std::string::npos) return std::nullopt;
        request.method = first.substr(0, space);
        request.target = first.substr(space + 1, second - space - 1);
        request.path = request.target.substr(0, request.target.find('?'));
        while (lineEnd != std::string::npos) {
            std::size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            request.headers.emplace(lower(line.substr(0, colon)), value);
        }
        if (header(request.headers, "transfer-encoding")) return std::nullopt;  // chunked bodies are not read
        request.keepAlive = lower(header(request.headers, "connection").value_or("")) != "close";
        return request;
    }
    httplib::Result forward(const Request& request) const {
        httplib::Client upstream(_upstream);
        upstream.set_read_timeout(60, 0);
        httplib::Headers headers;
        for (const auto& [name, value] : request.headers) {
            if (!hopByHop(name) && name != "host" && name != "content-type") headers.emplace(name, value);
        }
        if (request.method == "POST") {
            return upstream.Post(request.target, headers, request.body,
                                 header(request.headers, "content-type").value_or("application/octet-stream"));
        }
        return upstream.Get(request.target, headers);
    }
    static std::string answerText(const httplib::Result& answer) {
        if (!answer) return "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
        std::string text = "HTTP/1.1 " + std::to_string(answer->status) + " " + (answer->reason.empty() ? "-" : answer->reason) + "\r\n";
        for (const auto& [name, value] : answer->headers) {
            if (!hopByHop(lower(name))) text += name + ": " + value + "\r\n";
        }
        return text + "Content-Length: " + std::to_string(answer->body.size()) + "\r\n\r\n" + answer->body;
    }
    static bool writeAll(int fd, const std::string& text) {
        for (std::size_t sent = 0; sent < text.size();) {
            ssize_t wrote = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0) return false;
            sent += static_cast<std::size_t>(wrote);
        }
        return true;
    }
    static bool hopByHop(const std::string& name) {
        static const std::set<std::string> names = {"connection", "keep-alive", "content-length", "transfer-encoding",
                                                    "expect"};
        return names.contains(name);
    }
    static std::optional<std::string> header(const httplib::Headers& headers, const std::string& name) {
        auto found = headers.find(name);
        return found == headers.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    static std::string lower(std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    std::string _upstream;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _acceptor;
    mutable std::mutex _mutex;
    std::vector<std::thread> _serving;
    std::map<std::string, Drop> _dropped;
    std::map<std::string, Drop> _droppedOnce;  // by action
    std::map<std::string, int> _received;
    std::map<std::string, int> _actions;
};
