// kelvora-shopserver: the local shop server as a program.
//   kelvora-shopserver [--port N] [--db FILE] [--seed DIR] [--data DIR]
// Prints its endpoint and serves until SIGINT or SIGTERM. Uploads, the SMS outbox and the server's
// secrets live in the data folder (default: beside the database file, "shop-data" for "shop.sqlite"),
// kept across runs.

#include <malloc.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "shopserver/ShopServer.h"

namespace {

int usage(const char* message) {
    std::cerr << "kelvora-shopserver: " << message << "\n"
              << "usage: kelvora-shopserver [--port N] [--db FILE] [--seed DIR] [--data DIR]\n";
    return 2;
}

bool parsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(text);
    return port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
    // Request bodies are large buffers that live as long as their request. By default the C
    // library raises its threshold for giving such buffers their own mapping once one is freed,
    // and from then on each worker's heap keeps the memory of the largest bodies it read; with a
    // fixed threshold they are mapped and given back to the system when their request ends.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    shop::ShopOptions options;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") return usage("the local shop server");
        if (i + 1 >= argc) return usage(("missing value after " + flag).c_str());
        std::string value = argv[++i];
        if (flag == "--port") {
            if (!parsePort(value, port)) return usage(("not a port: " + value).c_str());
        } else if (flag == "--db") {
            options.databasePath = value;
        } else if (flag == "--seed") {
            options.seedFolder = value;
        } else if (flag == "--data") {
            options.dataFolder = value;
        } else {
            return usage(("unknown option " + flag).c_str());
        }
    }

    // Signals are taken by sigwait below; block them before the server's threads inherit the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        shop::ShopServer server(options);
        if (!server.start(port)) {
            std::cerr << "kelvora-shopserver: " << server.error() << "\n";
            return 1;
        }
        std::cout << server.endpoint() << std::endl;
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    } catch (const std::exception& error) {
        std::cerr << "kelvora-shopserver: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
