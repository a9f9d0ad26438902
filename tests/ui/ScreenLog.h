/*
 * Tests build each LoggingScreen with the same shared Log, so lifecycle calls from several screens
 * land in one vector in the order they happened, and a test compares it to an expected list.
 * ScreensTestScope holds a UiTestScope and only forwards advance to it. When a fixture declares
 * the scope before its screens, as PresentTest does, the reset runs before any screen is made.
 */
#pragma once
// Screens that write their life into one shared log ("A didLoad", "B willAppear" ...), and a UI
// test scope that also resets the process-wide screen state (device, appearance, storyboards).

#include <memory>
#include <string>
#include <vector>

#include "UiTestScope.h"
#include "kit/ui/Appearance.h"
#include "kit/ui/Application.h"
#include "kit/ui/Device.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/ViewController.h"

namespace kit::testing {

using Log = std::vector<std::string>;

class LoggingScreen : public ViewController {
public:
    LoggingScreen(std::string name, std::shared_ptr<Log> log) : _name(std::move(name)), _log(std::move(log)) {}
    std::string typeName() const override { return "LoggingScreen " + _name; }
    const std::string& name() const { return _name; }

    void viewDidLoad() override { write("didLoad"); }
    void viewWillAppear(bool) override { write("willAppear"); }
    void viewDidAppear(bool) override { write("didAppear"); }
    void viewWillDisappear(bool) override { write("willDisappear"); }
    void viewDidDisappear(bool) override { write("didDisappear"); }
    void motionEnded() override { write("shake"); }

private:
    // An entry is the name, a space and the event: "Login" with "willAppear" gives "Login
    // willAppear", the form the tests' expected logs use.
    void write(const std::string& what) { _log->push_back(_name + " " + what); }
    std::string _name;
    std::shared_ptr<Log> _log;
};

class ScreensTestScope {
public:
    ScreensTestScope() { clean(); }
    ~ScreensTestScope() { clean(); }
    void advance(double seconds) { _ui.advance(seconds); }

private:
    // Runs from both the constructor and the destructor, so one test's device, appearance,
    // storyboards and application state neither carry into the next test nor depend on the one
    // before.
    static void clean() {
        Device::current().reset();
        Appearance::shared().reset();
        Storyboard::removeAll();
        Application::shared().reset();
    }
    UiTestScope _ui;
};

}  // namespace kit::testing
