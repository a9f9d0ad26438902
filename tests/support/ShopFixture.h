#pragma once
// The world an application test runs in: a fresh home, the main loop on a manual clock, the local
// shop server on loopback behind the request layer, a key window with a plain root screen, and no
// alerts, observers, services or settings left over from another test.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/foundation/ManualClockScope.h"
#include "kit/foundation/Value.h"
#include "shopserver/ShopServer.h"
#include "tests/support/TempHome.h"

namespace kit {
class ViewController;
class Window;
}  // namespace kit

class ShopFixture : public ::testing::Test {
protected:
    static shop::ShopOptions testServerOptions() {
        shop::ShopOptions options;
        options.keepAliveSeconds = 0;
        return options;
    }
    ShopFixture();
    ~ShopFixture() override;

    // Turns the main loop until pred holds (replies arrive in real time from the server thread).
    bool waitFor(const std::function<bool()>& pred, double seconds = 5.0);
    void advance(double seconds) { _clock.advance(seconds); }

    // Logs a user in as the login screen would: a server user bound to the stored token.
    void logIn(const std::string& memberId = "");
    kit::Value lastAlert() const;  // {"title", "message"} of the frontmost alert, or nil
    std::vector<std::string> logLines() const { return *_log; }

    TempHome home;
    kit::ManualClockScope _clock;
    shop::ShopServer server{testServerOptions()};
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::ViewController> root;
    long long userId = 0;

private:
    std::shared_ptr<std::vector<std::string>> _log = std::make_shared<std::vector<std::string>>();
};
