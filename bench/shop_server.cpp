// The local shop server under 16 parallel clients on loopback, against a plain cpp-httplib server
// that answers the same bytes from memory (the baseline: what HTTP alone costs).
//  - Reads: the main read actions (home banner, feed page, goods detail, comments, the token of a
//    returning client) and a picture, in turn. Counters: reads per second, p50 and p99 latency of both servers, and the
//    ratios p50_ratio and p99_ratio = shop server / baseline (target: at most 2).
//  - MixedWrites: the same clients with every fourth request a write: a cart.add for one of 64
//    users, or the token of a first launch (a new row), in turn.
//    Counters: writes and requests per second, p99 latency.
// The database is a file in the temporary folder, as the program keeps it; pictures are made
// once before measuring.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "kit/foundation/Json.h"
#include "shopserver/ShopServer.h"

namespace {

constexpr int kClients = 16;
constexpr int kRequestsPerClient = 400;
constexpr int kUsers = 64;
const char* const kVariants[] = {"201", "202", "203", "301", "302", "303", "304", "305", "306", "401"};

const char* const kLaunch =
    "/index.php?c=token.index&w=750&h=1334&v=1.0&model=iPhone&client=1&deviceid=bench&channel=AppStore";

using Clock = std::chrono::steady_clock;

struct Target {
    std::string path;  // with its query
    bool write = false;
};

// The shop server on a temporary database file, with users who can add to their carts.
class ShopUnderTest {
public:
    ShopUnderTest() {
        shop::ShopOptions options;
        options.databasePath = _file;
        std::filesystem::remove(_file);
        _server = std::make_unique<shop::ShopServer>(options);
        for (int i = 0; i < kUsers; ++i) {
            _tokens.push_back(_server->loginToken(_server->createUser("1390000" + std::to_string(1000 + i), "pw")));
        }
        _server->start(0);
    }
    ~ShopUnderTest() {
        _server->stop();
        _server.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(_file + suffix);
    }
    int port() const { return _server->port(); }
    const std::string& token(int user) const { return _tokens[static_cast<std::size_t>(user)]; }
    // The token of the device "bench" after its first launch.
    std::string launchToken() const {
        httplib::Client client("127.0.0.1", port());
        auto result = client.Get(kLaunch);
        return result ? kit::Json::decode(result->body).value["token"].stringValue() : "";
    }

private:
    std::string _file = (std::filesystem::temp_directory_path() / ("bench-shop-" + std::to_string(getpid()) + ".sqlite")).string();
    std::unique_ptr<shop::ShopServer> _server;
    std::vector<std::string> _tokens;
};

// The reads; the token is the one a returning client (the device "bench") sends at launch.
std::vector<Target> readTargets(const std::string& launchToken) {
    return {{"/index.php?c=home.index&client=1"},
            {"/index.php?c=home.getArtVideo&page=1&client=1"},
            {"/index.php?c=goods.getGoodDetail&goodsid=1&client=1"},
            {"/index.php?c=goods.getGoodsComment&goodsid=1&page=1&client=1"},
            {kLaunch + std::string("&token=") + launchToken},
            {"/images/goods-1_600x600.png"}};
}

// A plain server answering each target with the bytes the shop server answered it with.
class MemoryServer {
public:
    MemoryServer(int shopPort, const std::vector<Target>& targets) {
        httplib::Client client("127.0.0.1", shopPort);
        for (const Target& target : targets) {
            auto result = client.Get(target.path.c_str());
            if (result) _answers[target.path] = {result->body, result->get_header_value("Content-Type")};
        }
        auto answer = [this](const httplib::Request& in, httplib::Response& out) {
            std::string key = in.target;
            auto found = _answers.find(key);
            if (found == _answers.end()) {
                out.status = 404;
                return;
            }
            out.set_content(found->second.first, found->second.second.c_str());
        };
        _server.Get(".*", answer);
        _server.set_tcp_nodelay(true);
        _server.new_task_queue = [] { return new httplib::ThreadPool(kClients * 2); };
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~MemoryServer() {
        _server.stop();
        _thread.join();
    }
    int port() const { return _port; }

private:
    std::map<std::string, std::pair<std::string, std::string>> _answers;
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

struct Run {
    std::vector<double> latencies;  // seconds, every request
    double seconds = 0;
    long long writes = 0;
    long long failures = 0;

    double percentile(double p) {
        if (latencies.empty()) return 0;
        std::sort(latencies.begin(), latencies.end());
        return latencies[static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1))];
    }
};

// 16 clients, each with its own kept-alive connection, each sending its share of the targets in
// turn; `targetFor(client, i)` chooses the request.
template <class Choose>
Run drive(int port, Choose targetFor) {
    Run run;
    std::mutex mutex;
    std::vector<std::thread> clients;
    auto start = Clock::now();
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", port);
            http.set_keep_alive(true);
            std::vector<double> mine;
            long long writes = 0, failures = 0;
            for (int i = 0; i < kRequestsPerClient; ++i) {
                Target target = targetFor(c, i);
                auto begin = Clock::now();
                auto result = http.Get(target.path.c_str());
                mine.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
                bool ok = result && result->status == 200 && result->body.find("\"status\":4") == std::string::npos;
                if (!ok) ++failures;
                if (ok && target.write) ++writes;
            }
            std::lock_guard lock(mutex);
            run.latencies.insert(run.latencies.end(), mine.begin(), mine.end());
            run.writes += writes;
            run.failures += failures;
        });
    }
    for (std::thread& client : clients) client.join();
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return run;
}

void Reads(benchmark::State& state) {
    ShopUnderTest shop;
    std::vector<Target> targets = readTargets(shop.launchToken());
    MemoryServer memory(shop.port(), targets);  // also makes the pictures once
    auto choose = [&](int client, int i) { return targets[static_cast<std::size_t>(client + i) % targets.size()]; };
    Run candidate, baseline;
    for (auto _ : state) {
        baseline = drive(memory.port(), choose);
        candidate = drive(shop.port(), choose);
    }
    double requests = static_cast<double>(kClients) * kRequestsPerClient;
    state.counters["reads_per_s"] = requests / candidate.seconds;
    state.counters["p50_ms"] = candidate.percentile(0.5) * 1000;
    state.counters["p99_ms"] = candidate.percentile(0.99) * 1000;
    state.counters["base_p50_ms"] = baseline.percentile(0.5) * 1000;
    state.counters["base_p99_ms"] = baseline.percentile(0.99) * 1000;
    state.counters["p50_ratio"] = candidate.percentile(0.5) / baseline.percentile(0.5);
    state.counters["p99_ratio"] = candidate.percentile(0.99) / baseline.percentile(0.99);
    state.counters["target"] = 2;
    state.counters["failures"] = static_cast<double>(candidate.failures + baseline.failures);
}

void MixedWrites(benchmark::State& state) {
    ShopUnderTest shop;
    std::vector<Target> reads = readTargets(shop.launchToken());
    MemoryServer warm(shop.port(), reads);
    auto choose = [&](int client, int i) {
        if (i % 4 != 3) return reads[static_cast<std::size_t>(client + i) % reads.size()];
        if (i % 8 == 7) return Target{kLaunch, true};
        int user = (client + kClients * (i / 4)) % kUsers;
        const char* variant = kVariants[static_cast<std::size_t>(i / 4) % std::size(kVariants)];
        return Target{"/index.php?c=cart.add&num=1&goodsid=" + std::string(variant) + "&token=" + shop.token(user), true};
    };
    Run run;
    for (auto _ : state) run = drive(shop.port(), choose);
    state.counters["writes_per_s"] = static_cast<double>(run.writes) / run.seconds;
    state.counters["requests_per_s"] = static_cast<double>(kClients) * kRequestsPerClient / run.seconds;
    state.counters["p50_ms"] = run.percentile(0.5) * 1000;
    state.counters["p99_ms"] = run.percentile(0.99) * 1000;
    state.counters["failures"] = static_cast<double>(run.failures);
}

}  // namespace

BENCHMARK(Reads)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MixedWrites)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
