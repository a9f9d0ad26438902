#pragma once
// Launcher: the kelvora program. It reads the command line and the settings, chooses the shop
// server (the --endpoint given, else the shop.endpoint setting, else the local shop server
// started in-process on loopback with its database under the home), launches the application on
// the storyboard "Main" and then either runs a script headless or opens a desktop window.
//
//   kelvora [--script FILE [--shots DIR]] [--endpoint URL] [--device NAME] [--home DIR] [--config FILE]

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Geometry.h"

namespace kit {
class Window;
}

namespace shop {
class ShopServer;
}

namespace kelvora {

struct LaunchOptions {
    std::string script;    // run headless: the steps of this file
    std::string shots;     // where the script's pictures go
    std::string endpoint;  // the shop server; empty: the setting, else the local one
    std::string device;    // the phone's size by name (see Launcher::deviceNames)
    std::string home;      // the application's home folder
    std::string config;    // a settings file read over the others
    bool help = false;
};

class Launcher {
public:
    // Exit statuses.
    static constexpr int Success = 0;
    static constexpr int ScriptFailed = 1;
    static constexpr int UsageError = 2;
    static constexpr int StartFailed = 3;
    // The local shop server's data folder inside the application's home; its SMS outbox is
    // "sms-codes.txt" there, which scripts read with type-file.
    static constexpr const char* kShopDataFolder = "shopdata";

    // The whole program: parse, launch, run. Returns the exit status.
    static int main(int argc, char** argv);

    // False with a message when the command line cannot be read.
    static bool parse(const std::vector<std::string>& arguments, LaunchOptions& options, std::string& error);
    static std::string usage();
    // The screen size of a phone by name ("4.7", "iphone6", "375x667" ...); false for an unknown one.
    static bool deviceSize(const std::string& name, kit::Size& size);
    static std::string deviceNames();

    explicit Launcher(LaunchOptions options);
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    int run();

private:
    bool checkWhatToRun(std::string& error);
    bool prepareSettings(std::string& error);
    bool chooseShopServer(std::string& error);
    std::shared_ptr<kit::Window> launchApplication();
    int runScript(kit::Window& window);
    int runWindow(const std::shared_ptr<kit::Window>& window);
    void shutDown();

    LaunchOptions _options;
    std::unique_ptr<shop::ShopServer> _server;
};

}  // namespace kelvora
