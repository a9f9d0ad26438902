/*
 * Parses the command line and then starts the app either headless, running a script against an
 * offscreen window, or in a real window. Startup runs in a fixed order: settings, then the device
 * size, then the shop endpoint (starting a local shop server when none is set), then the main
 * storyboard and application launch, and finally the first screen. shutDown stops the application,
 * the network client and the local server in that order, and it runs both at the end of run and in
 * the destructor.
 */
#include "app/Launcher.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/LocalMerchantKeys.h"
#include "app/LocalServerPort.h"
#include "app/MainStoryboard.h"
#include "app/AccountScriptActions.h"
#include "app/OrderScriptActions.h"
#include "core/AppDelegate.h"
#include "core/Utility.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/net/Reachability.h"
#include "kit/render/Renderer.h"
#include "kit/render/ScriptRunner.h"
#include "kit/render/WindowHost.h"
#include "kit/ui/Application.h"
#include "kit/ui/Device.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "shopserver/ShopServer.h"

namespace kelvora {
namespace {

// Maps both screen sizes and phone names to point sizes. Because std::map iterates in key order,
// deviceNames lists the names alphabetically.
const std::map<std::string, kit::Size>& devices() {
    static const std::map<std::string, kit::Size> table = {
        {"3.5", kit::Device::screen35Inch},     {"iphone4", kit::Device::screen35Inch},
        {"4", kit::Device::screen4Inch},        {"iphone5", kit::Device::screen4Inch},
        {"4.7", kit::Device::screen47Inch},     {"iphone6", kit::Device::screen47Inch},
        {"5.5", kit::Device::screen55Inch},     {"iphone6plus", kit::Device::screen55Inch},
    };
    return table;
}

bool isWebAddress(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

constexpr const char* kNoInitialScreen = "the storyboard \"Main\" has no initial screen";

void say(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

int Launcher::main(int argc, char** argv) {
    // argv[0], the program name, is skipped.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    LaunchOptions options;
    std::string error;
    if (!parse(arguments, options, error)) {
        say("kelvora: " + error + "\n" + usage());
        return UsageError;
    }
    // Help is printed only when every other argument parses, so "--help --bogus" reports the
    // unknown option instead.
    if (options.help) {
        std::printf("%s", usage().c_str());
        return Success;
    }
    Launcher launcher(std::move(options));
    return launcher.run();
}

std::string Launcher::usage() {
    return "usage: kelvora [--script FILE [--shots DIR]] [--endpoint URL] [--device NAME] [--home DIR] [--config FILE]"
           " [--scale N]\n"
           "  --script FILE   run the steps of FILE headless instead of opening a window\n"
           "  --shots DIR     where the script's shot steps write their pictures\n"
           "  --endpoint URL  the shop server (default: the shop.endpoint setting, else a local one)\n"
           "  --device NAME   the phone: " + deviceNames() + ", or WIDTHxHEIGHT in points\n"
           "  --home DIR      the application's home folder\n"
           "  --config FILE   a settings file read over the others\n"
           "  --scale N       the window drawn N times the phone's size (1, 2 or 3; default 1)\n";
}

std::string Launcher::deviceNames() {
    std::string names;
    for (const auto& [name, size] : devices()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

// Names from the table win; otherwise WIDTHxHEIGHT is read. "375x667" gives 2 conversions and is
// accepted. "375x667pt" gives 3, because %c catches the trailing text, and is rejected. Sizes
// outside 200–2000 by 300–3000 are refused.
bool Launcher::deviceSize(const std::string& name, kit::Size& size) {
    auto found = devices().find(name);
    if (found != devices().end()) {
        size = found->second;
        return true;
    }
    int width = 0, height = 0;
    char rest = 0;
    if (std::sscanf(name.c_str(), "%dx%d%c", &width, &height, &rest) != 2) return false;
    if (width < 200 || height < 300 || width > 2000 || height > 3000) return false;
    size = {double(width), double(height)};
    return true;
}

bool Launcher::windowScale(const std::string& text, double& scale) {
    // Only the exact texts "1", "2" or "3" pass, so "2.0" is refused. The digit is converted by
    // subtracting '0'.
    if (text != "1" && text != "2" && text != "3") return false;
    scale = text[0] - '0';
    return true;
}

// Every option except help needs a following non-empty value, and a repeated option keeps its last
// value. The values are checked only after the whole list is read, so errors about a bad device,
// scale, endpoint or --shots without --script come after any error about unknown options.
bool Launcher::parse(const std::vector<std::string>& arguments, LaunchOptions& options, std::string& error) {
    const std::map<std::string, std::string LaunchOptions::*> valued = {
        {"--script", &LaunchOptions::script}, {"--shots", &LaunchOptions::shots},
        {"--endpoint", &LaunchOptions::endpoint}, {"--device", &LaunchOptions::device},
        {"--home", &LaunchOptions::home}, {"--config", &LaunchOptions::config},
        {"--scale", &LaunchOptions::scale},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        auto found = valued.find(argument);
        if (found == valued.end()) {
            error = "unknown option " + argument;
            return false;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            error = argument + " needs a value";
            return false;
        }
        options.*(found->second) = arguments[++i];
    }
    kit::Size size;
    if (!options.device.empty() && !deviceSize(options.device, size)) {
        error = "unknown device " + options.device + " (" + deviceNames() + ", or WIDTHxHEIGHT)";
        return false;
    }
    double zoom = 1;
    if (!options.scale.empty() && !windowScale(options.scale, zoom)) {
        error = "--scale takes 1, 2 or 3";
        return false;
    }
    if (!options.endpoint.empty() && !isWebAddress(options.endpoint)) {
        error = "--endpoint takes an http:// or https:// address";
        return false;
    }
    if (!options.shots.empty() && options.script.empty()) {
        error = "--shots goes with --script";
        return false;
    }
    return true;
}

Launcher::Launcher(LaunchOptions options) : _options(std::move(options)) {}

Launcher::~Launcher() { shutDown(); }

int Launcher::run() {
    // The run loop's main thread is recorded before anything else that could post work to it.
    kit::RunLoop::main().setMainThread();
    std::string error;
    if (!checkWhatToRun(error)) {
        say("kelvora: " + error);
        return UsageError;
    }
    // shutDown runs here and again in the destructor; the checks in shutDown let the second call
    // skip stopping the delegate and the server.
    int status = _options.script.empty() ? runWindow() : runScript();
    shutDown();
    return status;
}

std::shared_ptr<kit::Window> Launcher::start(std::string& error) {
    // prepare runs before makeWindow, because the window takes its bounds from the device size
    // that prepareSettings sets.
    if (!prepare(error)) return nullptr;
    auto window = makeWindow();
    if (!launchApplication(window)) {
        error = kNoInitialScreen;
        return nullptr;
    }
    return window;
}

// The && means the shop is never started when the settings fail.
bool Launcher::prepare(std::string& error) { return prepareSettings(error) && prepareShop(error); }

// The start image, the largest picture of a launch, is decoded while the local server starts;
// the first screen then takes it from the named-image cache.
bool Launcher::prepareShop(std::string& error) {
    _startImage = std::async(std::launch::async, [] { Utility::getStartPageImage("launchImage"); });
    return chooseShopServer(error);
}

// Before anything starts: the script can be read, or there is a display for the window.
bool Launcher::checkWhatToRun(std::string& error) {
    if (!_options.script.empty()) {
        std::error_code ignored;
        // The error_code form keeps is_regular_file from throwing, and opening a stream checks the
        // file can actually be read, not just that it exists.
        if (std::filesystem::is_regular_file(_options.script, ignored) && std::ifstream(_options.script).good()) return true;
        error = "cannot read the script " + _options.script;
        return false;
    }
    if (kit::WindowHost::displayAvailable()) return true;
    error = "no display to open a window on; run a script headless with --script FILE --shots DIR";
    return false;
}

bool Launcher::prepareSettings(std::string& error) {
    if (!_options.home.empty()) {
        if (!kit::Paths::makeFolder(_options.home)) {
            error = "cannot make the home folder " + _options.home;
            return false;
        }
        // The home folder is made before it is turned into an absolute path, so a relative --home
        // lands under the working directory.
        kit::Paths::setHome(std::filesystem::absolute(_options.home).string());
    }
    if (!_options.config.empty() && !kit::Config::shared().load(_options.config)) {
        error = "cannot read the settings file " + _options.config;
        return false;
    }
    // --endpoint is written after the settings file loads, so it overrides the file's
    // shop.endpoint.
    if (!_options.endpoint.empty()) kit::Config::shared().set("shop.endpoint", _options.endpoint);
    kit::Size size = kit::Device::screen47Inch;
    // parse has already checked the device name, so the result is not checked again. With no
    // device given, the 4.7-inch size is used.
    if (!_options.device.empty()) deviceSize(_options.device, size);
    kit::Device::current().setScreenSize(size);
    return true;
}

// Without an endpoint the application talks to a local shop server of its own, on the port the
// installation keeps for it.
bool Launcher::chooseShopServer(std::string& error) {
    // Any endpoint from a settings file or --endpoint means no local server is started and no
    // local payment addresses are set.
    if (!kit::Config::shared().get("shop.endpoint").empty()) return true;
    shop::ShopOptions options;
    options.databasePath = kit::Paths::home() + "/shop.sqlite";
    options.seedFolder = kit::Paths::sourceTree() + "/shopserver/seed";
    options.dataFolder = kit::Paths::home() + "/" + kShopDataFolder;
    if (!kit::Paths::makeFolder(kit::Paths::home())) {
        error = "cannot make the home folder " + kit::Paths::home();
        return false;
    }
    // The installation's social-login secret (made with the local keys) before the server that
    // checks it; the social stand-in signs with the same setting.
    if (!LocalMerchantKeys::prepare(error)) return false;
    options.socialTokenSecret = kit::Config::shared().get("social.token.secret");
    // A failure while constructing the server becomes an error message rather than ending the
    // program.
    try {
        _server = std::make_unique<shop::ShopServer>(options);
    } catch (const std::exception& failure) {
        error = std::string("cannot start the local shop server: ") + failure.what();
        return false;
    }
    if (!LocalServerPort::listen(*_server, error)) {
        error = "cannot start the local shop server: " + error;
        return false;
    }
    // The server's own address becomes shop.endpoint, so every later request from the app goes to
    // it.
    kit::Config::shared().set("shop.endpoint", _server->endpoint());
    say("kelvora: local shop server at " + _server->endpoint());
    return useLocalPayments(error);
}

// The local shop server also stands in for WeChat Pay and Alipay; the payments need merchant keys.
bool Launcher::useLocalPayments(std::string& error) {
    // Each payment address is filled in only when unset, so a configured gateway takes precedence
    // over the local server.
    if (kit::Config::shared().get("wxpay.endpoint").empty()) {
        kit::Config::shared().set("wxpay.endpoint", _server->baseAddress() + "pay/unifiedorder");
    }
    if (kit::Config::shared().get("alipay.gateway").empty()) {
        kit::Config::shared().set("alipay.gateway", _server->baseAddress() + "alipay/pay");
    }
    return LocalMerchantKeys::prepare(error);
}

std::shared_ptr<kit::Window> Launcher::makeWindow() {
    auto window = kit::make<kit::Window>(kit::Device::current().screenBounds());
    window->setBackgroundColor(kit::Color::whiteColor());
    return window;
}

// The delegate's launch sequence (the layout scale, the services) runs before any screen is made,
// so no screen loads or sends a request before it.
bool Launcher::launchApplication(const std::shared_ptr<kit::Window>& window) {
    // The launch waits here for the start image to finish decoding. The wait is skipped when no
    // decode was started.
    if (_startImage.valid()) _startImage.wait();
    // The storyboard is registered before Storyboard::main() is asked for the initial screen
    // below.
    registerMainStoryboard();
    auto delegate = makeApplicationDelegate();
    auto& application = kit::Application::shared();
    application.setDelegate(delegate);
    if (auto appDelegate = std::dynamic_pointer_cast<AppDelegate>(delegate)) appDelegate->setWindow(window);
    // As on the phone, the launch (the theme and the layout scale among it) comes before the first
    // screen's views are made, so they are made with it.
    application.launch();
    auto root = kit::Storyboard::main()->instantiateInitial();
    if (!root) return false;
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // Draining the run loop lets work queued by the launch and by the first screen finish before
    // the window is used.
    kit::RunLoop::main().drain();
    return true;
}

int Launcher::runScript() {
    std::string error;
    auto window = start(error);
    if (!window) {
        say("kelvora: " + error);
        return StartFailed;
    }
    // A --shots folder that cannot be made stops the run before any step, so no shot fails partway
    // through.
    if (!_options.shots.empty() && !kit::Paths::makeFolder(_options.shots)) {
        say("kelvora: cannot make the shots folder " + _options.shots);
        return StartFailed;
    }
    kit::Renderer renderer;
    kit::ScriptRunner::Options options;
    options.shotsFolder = _options.shots;
    // stdout is flushed after every line so the script's log keeps its order with the errors
    // written to stderr.
    options.log = [](const std::string& line) { std::printf("%s\n", line.c_str()), std::fflush(stdout); };
    // With an external endpoint the server pointer is null, and the server-backed actions then
    // fail with a reason. std::map::merge keeps the account entry when both sets use the same
    // name.
    options.actions = AccountScriptActions::actions(_server.get());
    options.actions.merge(OrderScriptActions::actions(_server.get()));
    kit::ScriptRunner runner(*window, renderer, options);
    if (!runner.runFile(_options.script)) {
        say("kelvora: " + runner.failure());
        return ScriptFailed;
    }
    std::printf("kelvora: the script passed; %zu pictures written\n", runner.shotsWritten().size());
    return Success;
}

int Launcher::runWindow() {
    std::string error;
    if (!prepareSettings(error)) {
        say("kelvora: " + error);
        return StartFailed;
    }
    auto window = makeWindow();
    kit::Renderer renderer;
    kit::WindowHost::Options options;
    // Without --scale, the host's default zoom is left unchanged.
    if (!_options.scale.empty()) windowScale(_options.scale, options.zoom);
    kit::WindowHost host(window, renderer, options);
    if (!startInWindow(host, window, error)) {
        say("kelvora: " + error);
        return StartFailed;
    }
    host.run();
    return Success;
}

// The screens then show as they come.
bool Launcher::startInWindow(kit::WindowHost& host, const std::shared_ptr<kit::Window>& window, std::string& error) {
    // The window is opened and pumped before the local server starts, so it shows while the server
    // and the start image are prepared.
    if (!host.open(&error)) return false;
    host.pump();
    if (!prepareShop(error)) return false;
    if (!launchApplication(window)) {
        error = kNoInitialScreen;
        return false;
    }
    return true;
}

// The client's kept-alive connections are closed before the local server stops, so that the
// server's workers are not left waiting on them for their idle time-out.
void Launcher::shutDown() {
    // terminate and the delegate reset run only while a delegate is set, so a second shutDown
    // skips them.
    if (kit::Application::shared().delegate()) {
        kit::Application::shared().terminate();
        kit::Application::shared().setDelegate(nullptr);
    }
    kit::Reachability::shared().stopMonitoring();
    kit::HttpClient::shared().stop();
    // The server is stopped and then released, and the reset lets a second call skip it.
    if (_server) {
        _server->stop();
        _server.reset();
    }
}

}  // namespace kelvora
