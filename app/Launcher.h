#pragma once
// Launcher: the kelvora program. It reads the command line and the settings, chooses the shop
// server (the --endpoint given, else the shop.endpoint setting, else the local shop server
// started in-process on loopback, on the port the installation keeps for it, with its database
// under the home), launches the application on the storyboard "Main" and then either runs a
// script headless or opens a desktop window.
//
//   kelvora [--script FILE [--shots DIR]] [--endpoint URL] [--device NAME] [--home DIR] [--config FILE]
//           [--scale N]

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Geometry.h"

namespace kit {
class Window;
class WindowHost;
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
    std::string scale;     // the window's size in desktop pixels per point: "1" (default), "2", "3"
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
    // The window scale of the option's text; false for anything but 1, 2 or 3.
    static bool windowScale(const std::string& text, double& scale);

    explicit Launcher(LaunchOptions options);
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    int run();
    // prepare() then launchApplication() in a new window: the window, or null with the reason.
    // A script runs on this; the desktop window opens its window before the shop server starts.
    std::shared_ptr<kit::Window> start(std::string& error);
    // Reads the settings and chooses the shop server (starting the local one when none is set).
    bool prepare(std::string& error);
    // The first half of prepare(): the home, the settings, the phone's size.
    bool prepareSettings(std::string& error);
    // The desktop window's launch, after prepareSettings(): opens the host's window and puts the
    // white window's first frame on the display before the shop server starts and the application
    // launches, which take most of a launch; false with the reason.
    bool startInWindow(kit::WindowHost& host, const std::shared_ptr<kit::Window>& window, std::string& error);
    // The launch sequence, then the storyboard's first screen in the window, made key (false
    // when the storyboard has none).
    bool launchApplication(const std::shared_ptr<kit::Window>& window);
    // Ends the application and the local shop server (run() and the destructor call it).
    void shutDown();
    // A phone-sized white window, as every launch opens it.
    static std::shared_ptr<kit::Window> makeWindow();

private:
    bool checkWhatToRun(std::string& error);
    bool prepareShop(std::string& error);
    bool chooseShopServer(std::string& error);
    bool useLocalPayments(std::string& error);
    int runScript();
    int runWindow();

    LaunchOptions _options;
    std::unique_ptr<shop::ShopServer> _server;
    std::future<void> _startImage;  // decoded ahead, while the server starts
};

}  // namespace kelvora
