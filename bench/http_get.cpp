// GET throughput of kit::HttpClient against a local HTTP server on loopback.
//  - SequentialVsPlainCurl: 1,000 sequential GETs of a small action through the client (worker
//    thread, callback posted to the main loop, loop turned until it runs), then the same 1,000
//    requests with plain libcurl easy calls on one reused handle. Counter "ratio" = client / curl
//    (target: at most 1.2). On loopback a request takes tens of microseconds, so the two thread
//    hand-overs each client request makes (to the worker, back to a sleeping main loop) weigh
//    heavily; "extra_us_per_request" shows their cost in absolute terms.
//  - Parallel100: 100 GETs started at once; counter "completed" must reach 100.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/net/QueryString.h"

namespace {

constexpr int kSequentialRequests = 1000;
constexpr int kParallelRequests = 100;

class LocalServer {
public:
    LocalServer() {
        _server.Get("/index.php", [](const httplib::Request& request, httplib::Response& response) {
            std::string action = request.get_param_value("c");
            response.set_content("{\"status\":200,\"errmsg\":\"\",\"list\":{\"c\":\"" + action + "\"}}",
                                 "application/json");
        });
        _server.set_tcp_nodelay(true);  // headers and body go out in separate writes
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        _server.stop();
        _thread.join();
    }
    std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(_port) + "/index.php"; }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

LocalServer& server() {
    static LocalServer instance;
    return instance;
}

kit::Value actionParameters(int page) {
    return kit::Value::dictionary({{"c", "home.getArtVideo"}, {"page", page}, {"client", "1"}, {"token", "t0k3n"}});
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every GET waits for its callback on the main loop before the next one starts.
double clientSequential(kit::HttpClient& client, const std::string& endpoint, int& failures) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSequentialRequests; ++i) {
        bool done = false;
        client.get(endpoint, actionParameters(i), [&](const kit::HttpResponse& response) {
            if (!response.ok()) ++failures;
            done = true;
        });
        kit::RunLoop::main().runUntil([&] { return done; }, 10);
    }
    return secondsSince(start);
}

// The same requests with one reused libcurl easy handle, called directly.
double plainCurlSequential(const std::string& endpoint, int& failures) {
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSequentialRequests; ++i) {
        std::string url = kit::QueryString::appendTo(endpoint, actionParameters(i));
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        long status = 0;
        if (curl_easy_perform(handle) != CURLE_OK) ++failures;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200) ++failures;
    }
    double seconds = secondsSince(start);
    curl_easy_cleanup(handle);
    return seconds;
}

void SequentialVsPlainCurl(benchmark::State& state) {
    const std::string endpoint = server().endpoint();
    kit::HttpClient client;
    double clientSeconds = 0, curlSeconds = 0;
    int failures = 0;
    for (auto _ : state) {
        clientSeconds += clientSequential(client, endpoint, failures);
        curlSeconds += plainCurlSequential(endpoint, failures);
    }
    double rounds = static_cast<double>(state.iterations());
    state.counters["client_ms"] = clientSeconds * 1000 / rounds;
    state.counters["curl_ms"] = curlSeconds * 1000 / rounds;
    state.counters["ratio"] = clientSeconds / curlSeconds;
    // What the hand-overs (to the worker thread, back to the main loop) add to each request.
    state.counters["extra_us_per_request"] = (clientSeconds - curlSeconds) * 1e6 / (rounds * kSequentialRequests);
    state.counters["failures"] = failures;
}
BENCHMARK(SequentialVsPlainCurl)->Unit(benchmark::kMillisecond)->Iterations(3);

void Parallel100(benchmark::State& state) {
    const std::string endpoint = server().endpoint();
    kit::HttpClient client;
    int completed = 0, succeeded = 0;
    for (auto _ : state) {
        completed = succeeded = 0;
        for (int i = 0; i < kParallelRequests; ++i) {
            client.get(endpoint, actionParameters(i), [&](const kit::HttpResponse& response) {
                ++completed;
                if (response.ok()) ++succeeded;
            });
        }
        kit::RunLoop::main().runUntil([&] { return completed == kParallelRequests; }, 60);
    }
    state.counters["completed"] = completed;
    state.counters["succeeded"] = succeeded;
}
BENCHMARK(Parallel100)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
