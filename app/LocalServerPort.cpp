/*
 * Keeps the embedded shop server on one loopback port across launches: listen() tries the port
 * kept() reads from the file, else listenOnNewPort() draws new ports, empties the caches and
 * stores the winner through keep(). A missing or unreadable file only means a new port is chosen.
 */
#include "app/LocalServerPort.h"

#include <cctype>
#include <charconv>
#include <random>

#include "account/SettingViewController.h"
#include "kit/foundation/AtomicFile.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "shopserver/ShopServer.h"

namespace kelvora {

namespace {

constexpr int kRandomTries = 20;

// The port a file's text names: digits, optionally followed by blanks; 0 for anything else.
int portOfText(const std::string& text) {
    int port = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), port);
    // from_chars skips no leading blanks and takes no sign, so " 8080", "+8080", "0" and "70000"
    // all give 0, while "8080\n" gives 8080.
    if (failure != std::errc() || end == text.data() || port < 1 || port > 65535) return 0;
    for (const char* at = end; at != text.data() + text.size(); ++at) {
        if (!std::isspace(static_cast<unsigned char>(*at))) return 0;
    }
    return port;
}

}  // namespace

std::string LocalServerPort::filePath() { return kit::Paths::preferences() + "/shop-server-port"; }

int LocalServerPort::kept() {
    std::optional<std::string> text = kit::AtomicFile::read(filePath());
    return text ? portOfText(*text) : 0;
}

bool LocalServerPort::listen(shop::ShopServer& server, std::string& error) {
    int port = kept();
    if (port != 0 && server.start(port)) return true;
    if (port != 0) kit::Log::write("the local shop server's port " + std::to_string(port) + " is taken; it moves");
    return listenOnNewPort(server, error);
}

// What the caches hold was fetched from the old address and will not be asked for again.
bool LocalServerPort::listenOnNewPort(shop::ShopServer& server, std::string& error) {
    std::random_device entropy;
    std::uniform_int_distribution<int> choice(firstChoice, lastChoice);
    bool started = false;
    // Up to 20 draws from firstChoice..lastChoice, which may repeat a port that already failed;
    // only when start(0), the last attempt, also fails does the call fail, with the server's
    // error.
    for (int tries = 0; tries < kRandomTries && !started; ++tries) started = server.start(choice(entropy));
    if (!started && !server.start(0)) {
        error = server.error();
        return false;
    }
    // This runs on every move, a first launch included, because cached addresses carry the old
    // port.
    SettingViewController::clearFolder(SettingViewController::cachesFolder());
    keep(server.port());
    return true;
}

void LocalServerPort::keep(int port) {
    // A failed write only logs: the server already listens, so listen() still returns true.
    if (!kit::AtomicFile::write(filePath(), std::to_string(port), 0600)) {
        kit::Log::write("cannot keep the local shop server's port in " + filePath() + "; the next launch chooses again");
    }
}

}  // namespace kelvora
