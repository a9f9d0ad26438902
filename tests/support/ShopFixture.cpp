/*
 * Sets up and tears down the shared state each application test runs against. The constructor
 * clears global singletons, collects log lines into a locked list, starts the shop server and
 * points the configured endpoints at it, then builds a key window with a plain root screen. The
 * destructor flushes the settings and clears the same state before stopping the server. Every wait
 * helper turns the main run loop on the test's thread, so server replies are handled there; logIn
 * and answerServicePrompt build on those waits and on the standard user defaults.
 */
#include "tests/support/ShopFixture.h"

#include "core/FavouriteQueue.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/Services.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Application.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Device.h"
#include "kit/ui/Make.h"
#include "kit/ui/ModalAlert.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

namespace {
// One list of resets serves both the constructor and the destructor, so a test neither inherits
// nor leaves behind alerts, observers, services, queues or settings.
void resetWorld() {
    kit::ModalAlert::dismissAllWithoutAnswer();
    kit::Animation::reset();
    kit::Keyboard::reset();
    kit::NotificationCenter::defaultCenter().reset();
    kit::Storyboard::removeAll();
    kit::Application::shared().reset();
    kit::Device::current().reset();
    kit::Services::reset();
    kelvora::ZTNetRequest::resetShared();
    kelvora::FavouriteQueue::resetShared();
    kit::Config::shared().clear();
}
}  // namespace

ShopFixture::ShopFixture() {
    resetWorld();
    // The sink captures its own copy of the shared pointer, so the line list outlives any late
    // call into the sink; the mutex is needed because lines can come from another thread.
    auto log = _log;
    kit::Log::setSink([log](const std::string& line) {
        std::lock_guard lock(log->mutex);
        log->lines.push_back(line);
    });
    // The server must be running before the configuration below, which reads its endpoint and base
    // address.
    EXPECT_TRUE(server.start(0));
    kit::Config::shared().set("shop.endpoint", server.endpoint());
    kit::Config::shared().set("network.probe", server.endpoint());
    kit::Config::shared().set("alipay.gateway", server.baseAddress() + "alipay/pay");
    // Reloaded only after the home and configuration are in place, so the defaults come from this
    // test's home.
    kit::UserDefaults::standard().reload();

    // resetWorld removes every storyboard registration, so this scene is registered again for each
    // test.
    kit::Storyboard::main()->registerScene("UserVC", [] { return kit::make<kit::ViewController>(); });
    window = kit::make<kit::Window>(kit::Device::current().screenBounds());
    root = kit::make<kit::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
}

ShopFixture::~ShopFixture() {
    kit::UserDefaults::standard().synchronize();  // nothing left to write once the home is gone
    // Runs while the log sink is still set, so anything logged during teardown still reaches the
    // list.
    resetWorld();
    kit::Log::setSink(nullptr);
    server.stop();
}

bool ShopFixture::waitFor(const std::function<bool()>& pred, double seconds) {
    // The limit is real seconds, not manual-clock time; false means pred still failed when it ran
    // out.
    return kit::RunLoop::main().runUntil(pred, seconds);
}

bool ShopFixture::waitForIdle() {
    auto& loop = kit::RunLoop::main();
    // The clock is not advanced, so timers due later on the manual clock stay pending and do not
    // count against idleness.
    return loop.runUntil([&loop] { return loop.isIdle(); }, kPatience);
}

bool ShopFixture::waitForServerRequests(long long count) {
    // The idle wait only runs once the count is reached; with count 2 and one request received,
    // this returns false after kPatience.
    return waitFor([this, count] { return serverRequests() >= count; }) && waitForIdle();
}

void ShopFixture::logIn(const std::string& memberId) {
    // A new server user is made on every call; a token already stored is bound to it, otherwise a
    // fresh token is fetched and stored.
    userId = server.createUser("13800000000", "secret-pass", "测试用户");
    auto& defaults = kit::UserDefaults::standard();
    std::string token = defaults.stringForKey("UserToken");
    if (token.empty()) {
        token = server.loginToken(userId);
        defaults.setObject("UserToken", token);
    } else {
        server.bindToken(token, userId);
    }
    defaults.setObject("LoginFlag", "YES");
    // With no memberId the numeric user id is used, e.g. userId 7 gives member_id "7".
    std::string id = memberId.empty() ? std::to_string(userId) : memberId;
    defaults.setObject("User_Info", kit::Value::dictionary({{"member_id", id}, {"member_name", "测试用户"}}));
    defaults.synchronize();
}

kit::Value ShopFixture::lastAlert() const {
    auto alert = kit::ModalAlert::frontmost();
    // An empty Value when no alert is up; an alert without a title gives a null title, which never
    // equals a text.
    if (!alert) return {};
    return kit::Value::dictionary(
        {{"title", alert->title() ? kit::Value(*alert->title()) : kit::Value::null()}, {"message", alert->message()}});
}

std::string ShopFixture::answerServicePrompt(const std::string& button) {
    bool prompted = waitFor([] {
        auto alert = kit::AlertAnswer::frontmost();
        return alert && alert->typeName() == "ServicePrompt";
    });
    // Both later waits report failure through EXPECT but still go on, so the returned message may
    // belong to whatever alert is frontmost.
    if (!prompted) return "no confirm screen";
    EXPECT_TRUE(kit::AlertAnswer::byTitle(button));
    EXPECT_TRUE(waitFor([this] { return lastAlert()["title"].stringValue() == "温馨提示"; }));
    return lastAlert()["message"].stringValue();
}

std::vector<std::string> ShopFixture::logLines() const {
    // Returns a copy taken under the lock, so the caller can read it while the sink keeps
    // appending.
    std::lock_guard lock(_log->mutex);
    return _log->lines;
}
