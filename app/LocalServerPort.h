#pragma once
// LocalServerPort: the loopback port of the embedded shop server, chosen once per installation
// and kept in the home (Library/Preferences/shop-server-port, owner-only). The response cache and
// the picture caches are keyed by full addresses, port included, so only a port that stays the
// same lets one launch find what the launch before stored.
//
// A new port is chosen when none is kept, or when the kept one is taken by another program. The
// caches are then emptied, as after a change of server: nothing in them is asked for again.

#include <string>

namespace shop {
class ShopServer;
}

namespace kelvora {

class LocalServerPort {
public:
    // New ports are drawn from here, below the range the system hands out to outgoing
    // connections, so that a kept port is seldom found taken by one of them.
    static constexpr int firstChoice = 20000;
    static constexpr int lastChoice = 32767;

    // Starts the server on the kept port, else on a new one, which is kept. False, with the
    // reason, when the server can listen nowhere.
    static bool listen(shop::ShopServer& server, std::string& error);
    static std::string filePath();
    // The kept port; 0 when none is kept or the file holds no port.
    static int kept();

private:
    static bool listenOnNewPort(shop::ShopServer& server, std::string& error);
    static void keep(int port);
};

}  // namespace kelvora
