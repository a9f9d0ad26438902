// The program's launch as a shopper meets it, with the shipped settings (no probe address set):
// the launch sequence before any screen, one device identifier per installation, the network
// state following the shop server's host, the home feed from the cache when it is gone, the
// caches of one launch found by the next on the embedded shop server, a launch behind a sign-in
// portal, and the desktop window drawn before the local server starts.

#include "app/Launcher.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "catalogue/HomeLifeViewController.h"
#include "core/AppDelegate.h"
#include "core/InfiniteScrollView.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/InstallationIdentifier.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/SignedToken.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/Reachability.h"
#include "kit/render/Renderer.h"
#include "kit/render/WindowHost.h"
#include "kit/services/ServiceLog.h"
#include "kit/services/Services.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Application.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/ModalAlert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"
#include "shopserver/Reply.h"
#include "shopserver/Request.h"
#include "tests/foundation/TemporaryFolder.h"
#include "tests/support/ShopFixture.h"

using kelvora::HomeLifeViewController;
using kelvora::Launcher;
using kelvora::ZTNetRequest;
using kit::Value;

namespace {

// What the shop server saw, from its own threads.
struct Seen {
    std::mutex mutex;
    int probes = 0;
    std::vector<std::string> deviceIds;

    int probeCount() {
        std::lock_guard lock(mutex);
        return probes;
    }
    std::vector<std::string> devices() {
        std::lock_guard lock(mutex);
        return deviceIds;
    }
};

std::shared_ptr<HomeLifeViewController> homeFeedOf(const std::shared_ptr<kit::Window>& window) {
    auto tabs = window ? std::dynamic_pointer_cast<kit::TabBarController>(window->rootViewController()) : nullptr;
    if (!tabs || tabs->viewControllers().empty()) return nullptr;
    auto stack = std::dynamic_pointer_cast<kit::NavigationController>(tabs->viewControllers()[0]);
    if (!stack || stack->viewControllers().empty()) return nullptr;
    for (const auto& child : stack->viewControllers()[0]->childViewControllers()) {
        if (auto page = std::dynamic_pointer_cast<HomeLifeViewController>(child)) return page;
    }
    return nullptr;
}

// Every file below the home's caches folder, by its path there.
std::set<std::string> cachedFiles() {
    std::set<std::string> files;
    std::error_code error;
    std::filesystem::path caches = kit::Paths::caches();
    for (std::filesystem::recursive_directory_iterator entry(caches, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file()) files.insert(std::filesystem::relative(entry->path(), caches).string());
    }
    return files;
}

std::size_t filesIn(const std::set<std::string>& files, const std::string& folder) {
    std::size_t count = 0;
    for (const std::string& file : files) count += file.rfind(folder + "/", 0) == 0;
    return count;
}

}  // namespace

class LauncherTest : public ShopFixture {
protected:
    LauncherTest() {
        kit::Config::shared().loadStandardLayers();  // the shipped settings: network.probe is empty
        kit::UserDefaults::standard().setObject("everLaunched", true);
        kit::UserDefaults::standard().synchronize();
        port = server.port();
        auto seen = _seen;
        server.registry().addRoute("GET", "/", [seen](shop::Request&) {
            std::lock_guard lock(seen->mutex);
            ++seen->probes;
            return shop::Reply::raw(200, "text/plain", "ok");
        });
        shop::Handler token = server.registry().action("token.index")->handler;
        server.registry().addAction("token.index", [seen, token](shop::Request& request) {
            {
                std::lock_guard lock(seen->mutex);
                seen->deviceIds.push_back(request.text("deviceid"));
            }
            return token(request);
        });
    }

    ~LauncherTest() override { quit(); }

    std::shared_ptr<kit::Window> launch() {
        kelvora::LaunchOptions options;
        options.home = home.path();
        options.endpoint = server.baseAddress() + "index.php";
        _launcher = std::make_unique<Launcher>(options);
        std::string error;
        auto launched = _launcher->start(error);
        EXPECT_TRUE(launched) << error;
        return launched;
    }

    // A launch as shipped: no endpoint, so the application starts its own shop server.
    std::shared_ptr<kit::Window> launchEmbedded() {
        kelvora::LaunchOptions options;
        options.home = home.path();
        _launcher = std::make_unique<Launcher>(options);
        std::string error;
        auto launched = _launcher->start(error);
        EXPECT_TRUE(launched) << error;
        return launched;
    }

    // The end of a process: what lived in memory is gone, the home folder stays.
    void quit() {
        if (_launcher) _launcher->shutDown();
        _launcher.reset();
        kit::RunLoop::main().reset();  // replies on their way to the ended process go with it
        kit::RunLoop::main().setClock(&_clock.clock());
        kit::ModalAlert::dismissAllWithoutAnswer();
        kit::Animation::reset();
        kit::NotificationCenter::defaultCenter().reset();
        kit::Storyboard::removeAll();
        kit::Application::shared().reset();
        kit::Services::reset();
        ZTNetRequest::resetShared();
        kit::UserDefaults::standard().reload();
        kit::Config::shared().loadStandardLayers();  // what the launch set, the embedded server's address among it
    }

    // Rows of the home feed laid out in its table.
    static std::size_t shownRows(const std::shared_ptr<kit::Window>& window) {
        auto feed = homeFeedOf(window);
        if (!feed || !feed->isViewLoaded()) return 0;
        feed->tableview()->layoutIfNeeded();
        return feed->tableview()->visibleCells().size();
    }

    bool waitForRows(const std::shared_ptr<kit::Window>& window) {
        return waitFor([&] { return shownRows(window) > 0; });
    }

    bool online() { return ZTNetRequest::request().networkStatus(); }

    int port = 0;
    std::shared_ptr<Seen> _seen = std::make_shared<Seen>();
    std::unique_ptr<Launcher> _launcher;
};

TEST_F(LauncherTest, NoScreenLoadsOrAsksTheServerBeforeTheLaunchSequence) {
    struct AtLaunch {
        bool recorded = false;
        int probes = -1;
        std::size_t tokens = 0;
        bool rootLoaded = false;
    };
    auto atLaunch = std::make_shared<AtLaunch>();
    auto seen = _seen;
    auto observer = std::make_shared<int>();
    kit::NotificationCenter::defaultCenter().addObserver(
        observer, kit::Application::didFinishLaunchingNotification, [atLaunch, seen](const kit::Notification&) {
            auto key = kit::Window::keyWindow();
            *atLaunch = {true, seen->probeCount(), seen->devices().size(),
                         key && homeFeedOf(key) != nullptr};
        });
    auto window = launch();
    ASSERT_TRUE(atLaunch->recorded);
    EXPECT_EQ(atLaunch->probes, 0);
    EXPECT_EQ(atLaunch->tokens, 0u);
    EXPECT_FALSE(atLaunch->rootLoaded);

    // Then the screens come, with the scale and the services set, and the probe reaches the host.
    ASSERT_TRUE(kelvora::AppDelegate::shared());
    EXPECT_DOUBLE_EQ(kelvora::AppDelegate::shared()->ratio(), 375.0 / 750);
    EXPECT_EQ(kit::ServiceLog::shared().count("push.start"), 1u);
    EXPECT_EQ(kit::Config::shared().get("network.probe"), "");
    EXPECT_EQ(kit::Reachability::shared().probeAddress(), server.baseAddress());
    EXPECT_GE(_seen->probeCount(), 1);
    EXPECT_TRUE(online());
    EXPECT_TRUE(waitForRows(window));
}

TEST_F(LauncherTest, TheDeviceIdentifierIsMadeOnceAndKeptOwnerOnly) {
    for (int run = 0; run < 2; ++run) {
        auto window = launch();
        ASSERT_TRUE(waitFor([&] { return _seen->devices().size() == static_cast<std::size_t>(run + 1); }));
        quit();
    }
    std::vector<std::string> devices = _seen->devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0], devices[1]);
    EXPECT_TRUE(kit::InstallationIdentifier::looksLikeUuid(devices[0])) << devices[0];

    struct stat file {};
    ASSERT_EQ(::stat(kit::InstallationIdentifier::filePath().c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(file.st_size, 36);
    for (const std::string& line : logLines()) EXPECT_EQ(line.find(devices[0]), std::string::npos) << line;
}

TEST_F(LauncherTest, TheEmbeddedServerTakesSocialLoginsSignedWithTheInstallationsOwnSecret) {
    std::string secret;
    for (int run = 0; run < 2; ++run) {
        kelvora::LaunchOptions options;
        options.home = home.path();  // no endpoint: the application's own server
        _launcher = std::make_unique<Launcher>(options);
        std::string error;
        ASSERT_TRUE(_launcher->start(error)) << error;
        std::string made = kit::Config::shared().get("social.token.secret");
        EXPECT_EQ(made.size(), 32u);
        if (run == 1) {
            EXPECT_EQ(made, secret) << "made once for the installation";
        }
        secret = made;

        std::string endpoint = kit::Config::shared().get("shop.endpoint");
        ASSERT_NE(endpoint, server.endpoint());
        std::string host = endpoint.substr(0, endpoint.rfind('/'));
        httplib::Client client(host);
        auto call = [&](const httplib::Params& params) {
            auto answer = client.Post("/index.php", params);
            return answer ? kit::Json::decode(answer->body).value : kit::Value();
        };
        std::string token = call({{"c", "token.index"}})["token"].stringValue();
        auto login = [&](const std::string& signedBy) {
            return call({{"c", "user.thirdLogin"}, {"token", token}, {"type", "2"}, {"uid", "qq-7"}, {"username", "企鹅"},
                         {"access_token", kit::SignedToken::make(signedBy, "qq:qq-7")}})["status"].integerValue();
        };
        EXPECT_EQ(login("5b0e9c2d71f84a36be1d07c3a9f26e48"), 400) << "the secret the bundle once held";
        EXPECT_EQ(login(secret), 200);
        quit();
        kit::Config::shared().loadStandardLayers();
    }
}

TEST_F(LauncherTest, AnOfflineLaunchAfterAnOnlineOneShowsTheHomeFeedFromTheCache) {
    auto window = launch();
    ASSERT_TRUE(waitForRows(window));
    Value firstRow = homeFeedOf(window)->listArr()[0];
    window.reset();
    quit();

    server.stop();
    window = launch();
    EXPECT_FALSE(online());
    ASSERT_TRUE(waitForRows(window));
    EXPECT_EQ(homeFeedOf(window)->listArr()[0], firstRow);
    EXPECT_FALSE(kit::UserDefaults::standard().stringForKey("UserToken").empty());
}

TEST_F(LauncherTest, ANetworkThatDropsLaterAnswersFromTheCache) {
    auto window = launch();
    ASSERT_TRUE(waitForRows(window));
    auto table = homeFeedOf(window)->tableview();
    server.stop();

    // The failed refresh makes the monitor look again; it finds the server gone.
    kit::ListTouch::pullToRefresh(*table);
    ASSERT_TRUE(waitFor([&] { return !online(); }));
    kit::ListTouch::pullToRefresh(*table);
    ASSERT_TRUE(waitFor([&] {
        for (const std::string& line : logLines()) {
            if (line.rfind("收到缓存信息", 0) == 0) return true;
        }
        return false;
    }));
    EXPECT_GT(shownRows(window), 0u);
}

TEST_F(LauncherTest, AServerThatStartsAfterTheApplicationIsUsedOnceTheMonitorSeesIt) {
    server.stop();
    auto window = launch();
    EXPECT_FALSE(online());
    advance(4);  // the start image goes
    EXPECT_EQ(shownRows(window), 0u);

    ASSERT_TRUE(server.start(port)) << server.error();
    advance(kit::Reachability::kDefaultProbeInterval);
    ASSERT_TRUE(waitFor([&] { return online(); }));
    kit::ListTouch::pullToRefresh(*homeFeedOf(window)->tableview());
    EXPECT_TRUE(waitForRows(window));
}

TEST_F(LauncherTest, LaunchesOnTheEmbeddedServerFindWhatTheLaunchBeforeCached) {
    std::set<std::string> afterFirst;
    Value firstRow;
    for (int run = 0; run < 2; ++run) {
        auto window = launchEmbedded();
        ASSERT_TRUE(waitForRows(window));
        ASSERT_TRUE(waitForIdle());  // the pictures on the screen fetched and stored
        if (run == 0) {
            afterFirst = cachedFiles();
            firstRow = homeFeedOf(window)->listArr()[0];
        } else {
            EXPECT_EQ(cachedFiles(), afterFirst);
        }
        window.reset();
        quit();
    }
    EXPECT_GE(filesIn(afterFirst, "spm.datacache.tg"), 2u);  // token.index and the feed
    EXPECT_GE(filesIn(afterFirst, "images"), 1u);
    EXPECT_GE(filesIn(afterFirst, kelvora::InfiniteScrollView::cacheFolderName), 1u);

    // Without the network the request layer answers from the cache the launches before filled.
    kit::Config::shared().set("network.probe", "http://127.0.0.1:1/");
    auto window = launchEmbedded();
    EXPECT_FALSE(online());
    ASSERT_TRUE(waitForRows(window));
    EXPECT_EQ(homeFeedOf(window)->listArr()[0], firstRow);
}

// A network's sign-in portal answers the launch's token with a JSON object of its own and status
// 200 (its text in `errmsg`, as the shop writes its own) for ten seconds of the clock, then lets the
// shop answer: the portal's answer is never taken for the shop's (no alert, nothing ended), the
// token is asked again as when no reply came, and the home fills by itself at the next ask.
TEST_F(LauncherTest, ALaunchBehindASignInPortalFillsTheHomeOnceTheShopAnswers) {
    constexpr double kPortalSeconds = 10;
    const double portalEnds = _clock.now() + kPortalSeconds;
    auto asked = std::make_shared<std::atomic<int>>(0);
    shop::Handler token = server.registry().action("token.index")->handler;
    server.registry().addAction("token.index", [this, portalEnds, asked, token](shop::Request& request) {
        ++*asked;
        if (_clock.now() < portalEnds) {
            return shop::Reply::raw(200, "application/json",
                                    R"({"errmsg":"请先登录无线网络","login_url":"http://10.1.1.1/portal"})");
        }
        return token(request);
    });
    auto window = launch();
    while (_clock.now() < portalEnds) {
        advance(1);
        ASSERT_TRUE(waitForIdle());
    }
    int askedBehindThePortal = asked->load();
    EXPECT_EQ(shownRows(window), 0u);
    EXPECT_TRUE(lastAlert().isNil()) << "the portal's text shown as the shop's: " << lastAlert().description();
    EXPECT_GE(askedBehindThePortal, 3) << "the token was not asked again while the portal answered";

    // Each retry doubles its pause: the one pending when the portal lets go is at most the
    // longest that fits in the portal's ten seconds (2 + 4 s, then 8 s).
    const double pendingPause = 4 * ZTNetRequest::tokenRetryFirstPause;
    double waited = 0;
    while (shownRows(window) == 0 && waited < 35) {
        advance(1);
        waited += 1;
        ASSERT_TRUE(waitForIdle());
    }
    EXPECT_GT(shownRows(window), 0u) << "the home still empty " << waited << " s after the shop answered";
    EXPECT_LE(waited, pendingPause);
    EXPECT_FALSE(ZTNetRequest::userToken().empty());
}

// The desktop window is put on the display, white, before the local shop server starts, which
// takes most of a launch: the shopper sees the window at once. Runs on SDL's display-less driver.
TEST_F(LauncherTest, TheDesktopWindowShowsItsFirstFrameBeforeTheLocalServerStarts) {
    testing_support::EnvironmentScope driver{"SDL_VIDEODRIVER", std::string("dummy")};
    kit::Renderer renderer;
    {
        kit::WindowHost probe(Launcher::makeWindow(), renderer, {});
        std::string why;
        if (!probe.open(&why)) GTEST_SKIP() << "no SDL video: " << why;
    }
    kelvora::LaunchOptions options;
    options.home = home.path();  // no endpoint: the application's own server
    _launcher = std::make_unique<Launcher>(options);
    std::string error;
    ASSERT_TRUE(_launcher->prepareSettings(error)) << error;
    auto window = Launcher::makeWindow();
    kit::WindowHost host(window, renderer, {});
    struct FirstFrame {
        bool shown = false;
        bool serverStarted = false;
    };
    FirstFrame first;
    std::string database = kit::Paths::home() + "/shop.sqlite";
    window->afterNextFrame([&first, database] {
        first = {true, std::filesystem::exists(database) || !kit::Config::shared().get("shop.endpoint").empty()};
    });
    ASSERT_TRUE(_launcher->startInWindow(host, window, error)) << error;
    host.pump();
    ASSERT_TRUE(first.shown);
    EXPECT_FALSE(first.serverStarted) << "the first frame waited for the local shop server";
    EXPECT_TRUE(std::filesystem::exists(database));
    EXPECT_TRUE(waitForRows(window)) << "the launch went on to the home";
}
