#pragma once
// The world an application test runs in: a fresh home, the main loop on a manual clock, the local
// shop server on loopback behind the request layer, a key window with a plain root screen, and no
// alerts, observers, services or settings left over from another test.
//
// Waiting: replies come from the server in real time, and the suite runs one job per core under
// the sanitizers, so nothing here depends on how fast the machine is.
// - Something that must happen: waitFor(pred). Its limit is generous; reaching it fails the test.
// - Something that must not happen: never sleep and look. Wait for a signal that the chance has
//   passed, then check: waitForIdle() (nothing more can happen until the manual clock moves), or
//   waitForServerRequests(n) when a request is on its way (the server counts what it receives).

#include <functional>
#include <memory>
#include <mutex>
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
        options.drawAnyPictureName = true;  // screens are tried with pictures of names of their own
        return options;
    }
    ShopFixture();
    ~ShopFixture() override;

    static constexpr double kPatience = 60;  // seconds of real time before a wait gives up

    // Turns the main loop until pred holds; false when `seconds` of real time passed first.
    bool waitFor(const std::function<bool()>& pred, double seconds = kPatience);
    // Turns the loop until it is idle: nothing posted, no timer due on the manual clock, and no
    // transfer or background work whose result is still to come. The clock does not move.
    bool waitForIdle();
    // Waits until the server has received `count` action requests since the fixture started,
    // then until the loop is idle (their replies handled).
    bool waitForServerRequests(long long count);
    long long serverRequests() const { return server.actionRequests(); }
    void advance(double seconds) { _clock.advance(seconds); }

    // Logs a user in as the login screen would: a server user bound to the stored token.
    void logIn(const std::string& memberId = "");
    kit::Value lastAlert() const;  // {"title", "message"} of the frontmost alert, or nil
    // Waits for an outside service's confirm screen, answers it with the button and returns the
    // message of the application's alert that follows ("no confirm screen" when none came).
    std::string answerServicePrompt(const std::string& button);
    std::vector<std::string> logLines() const;

    TempHome home;
    kit::ManualClockScope _clock;
    shop::ShopServer server{testServerOptions()};
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::ViewController> root;
    long long userId = 0;

private:
    // The log is written from the request layer's decoding thread too.
    struct LogLines {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<LogLines> _log = std::make_shared<LogLines>();
};
