/*
 * Carries a parsed script out against a window, one step at a time. runFile reads the file for
 * runText, which parses the whole script first and runs nothing if any line is unreadable. run
 * logs each step, dispatches it through perform to a handler, and stops at the first handler that
 * fails; that handler's reason is kept in _failure by fail. Steps that look for a text go through
 * findText and waitFor, which run the main run loop, or on a manual clock advance it in small
 * polls.
 */
#include "kit/render/ScriptRunner.h"

#include "kit/ui/Device.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/foundation/Paths.h"
#include "kit/foundation/Value.h"
#include "kit/foundation/RunLoop.h"
#include "kit/render/Renderer.h"
#include "kit/render/ScreenActions.h"
#include "kit/render/ScriptParser.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Touch.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

namespace kit {
namespace {

using Kind = ScriptStep::Kind;

// The step by which waitFor advances a manual clock between checks of its condition.
constexpr double kPollSeconds = 0.05;
// The most distinct texts a failure message lists before ending with "...".
constexpr std::size_t kSummaryTexts = 15;
// A long drag is cut into strokes no longer than this share of the screen.
constexpr double kStrokeShare = 0.6;

}  // namespace

// The window and renderer are held by reference, so both must outlive the runner.
ScriptRunner::ScriptRunner(Window& window, Renderer& renderer, Options options)
    : _window(window), _renderer(renderer), _options(std::move(options)) {}

bool ScriptRunner::runFile(const std::string& path) {
    std::error_code ignored;
    std::ifstream file(path, std::ios::binary);
    // A directory and a missing file both end here; the filesystem error code is discarded because
    // the message is the same.
    if (!std::filesystem::is_regular_file(path, ignored) || !file) {
        _failure = "cannot read the script " + path;
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    return runText(content.str());
}

bool ScriptRunner::runText(std::string_view script) {
    ScriptParser::Result parsed = ScriptParser::parse(script);
    if (!parsed.ok()) {
        _failure = "the script cannot be read:";
        for (const auto& error : parsed.errors) _failure += "\n  " + error;
        return false;
    }
    return run(parsed.steps);
}

bool ScriptRunner::run(const std::vector<ScriptStep>& steps) {
    _failure.clear();
    for (const ScriptStep& step : steps) {
        log(step.description());
        if (!perform(step)) return false;
        // Wait is skipped because that step already advanced the loop by its own seconds.
        if (step.kind != Kind::Wait) RunLoop::main().advance(_options.settleSeconds);
    }
    return true;
}

bool ScriptRunner::perform(const ScriptStep& step) {
    switch (step.kind) {
        case Kind::Tap: return tap(step);
        case Kind::TapAt:
            if (!Touch::tap(_window, {step.numbers[0], step.numbers[1]})) return fail(step, "nothing there takes a tap");
            return true;
        case Kind::Type: return type(step);
        case Kind::TypeFile: return typeFile(step);
        case Kind::Drag:
        case Kind::DragBy: return drag(step);
        case Kind::DragText: return dragText(step);
        case Kind::Back:
            if (!ScreenActions::goBack(_window)) return fail(step, "there is nothing to go back from");
            return true;
        case Kind::Tab: {
            std::string error;
            // The parser allows only whole numbers of at least 1, so this 0-based index is never
            // negative.
            if (!ScreenActions::selectTab(_window, static_cast<int>(step.numbers[0]) - 1, &error)) return fail(step, error);
            return true;
        }
        case Kind::Wait: RunLoop::main().advance(step.numbers[0]); return true;
        case Kind::Shake: ScreenActions::shake(_window); return true;
        case Kind::Turn: Device::current().setOrientation(static_cast<int>(step.numbers[0])); return true;
        case Kind::Shot: return shot(step);
        case Kind::Expect: return expect(step);
        case Kind::Run: return runAction(step);
        case Kind::Open: return open(step);
    }
    // Reached only for a kind value outside the enumerators handled above.
    return fail(step, "unknown step");
}

bool ScriptRunner::runAction(const ScriptStep& step) {
    auto action = _options.actions.find(step.text);
    if (action == _options.actions.end()) return fail(step, "the application offers no action \"" + step.text + "\"");
    std::string reason;
    if (!action->second(reason)) return fail(step, reason.empty() ? "the action failed" : reason);
    return true;
}

// Pushed on the navigation stack that shows, the pusher's bottom bar hidden, as openers do; a
// screen without a stack presents it.
bool ScriptRunner::open(const ScriptStep& step) {
    // Inputs are set as text values one by one. The first key the scene rejects fails the step,
    // and the scene is then never shown.
    auto screen = Storyboard::main()->instantiate(step.text);
    if (!screen) return fail(step, "the storyboard has no scene \"" + step.text + "\"");
    for (const auto& [key, value] : step.inputs) {
        if (!screen->setValueForKey(key, Value(value))) return fail(step, "the scene takes no input \"" + key + "\"");
    }
    auto shown = ScreenActions::visibleScreen(_window);
    if (!shown) return fail(step, "no screen shows to open it from");
    // The visible screen may itself be a navigation controller, or may sit inside one.
    auto navigation = std::dynamic_pointer_cast<NavigationController>(shown);
    if (!navigation) navigation = shown->navigationController();
    if (navigation) {
        if (auto top = navigation->topViewController()) top->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(screen, true);
    } else {
        shown->presentViewController(screen, true);
    }
    return true;
}

bool ScriptRunner::tap(const ScriptStep& step) {
    auto view = findText(step);
    if (!view) return fail(step, "no visible view shows \"" + step.text + "\"" + visibleTextsSummary());
    // A page or a progress cover still leaving (a reply on its way) lies in front for a moment.
    waitFor([&] { return Touch::reachable(*view); }, patienceOf(step));
    // The wait's result is ignored: the tap is tried anyway and Touch::tap decides. Finding the
    // text and waiting for it to be reachable each take up to the step's patience, so a tap can
    // take twice that.
    if (!Touch::tap(*view)) return fail(step, "something in front of \"" + step.text + "\" took the tap");
    return true;
}

// Waits up to textTimeout for a focused text input, then types regardless; Touch::type's result
// decides the outcome.
bool ScriptRunner::type(const ScriptStep& step) {
    waitFor([&] { return _window.firstResponderPointer() && _window.firstResponderPointer()->isTextInput(); },
            _options.textTimeout);
    if (!Touch::type(_window, step.text)) return fail(step, "nothing takes typed text (tap a text field first)");
    return true;
}

bool ScriptRunner::typeFile(const ScriptStep& step) {
    std::string path = step.text.starts_with('/') ? step.text : Paths::home() + "/" + step.text;
    std::ifstream file(path);
    std::string line, last;
    // Keeps the last line that has something besides trailing spaces, tabs and '\r'. A file that
    // cannot be opened reads no lines and ends in the empty-word failure below.
    while (std::getline(file, line)) {
        std::size_t end = line.find_last_not_of(" \t\r");
        if (end != std::string::npos) last = line.substr(0, end + 1);
    }
    std::size_t start = last.find_last_of(" \t");
    // Example: a last line "your code is 4821\r" is trimmed to "your code is 4821" and gives
    // "4821".
    std::string word = start == std::string::npos ? last : last.substr(start + 1);
    if (word.empty()) return fail(step, "nothing to type in " + path);
    // The word is typed through type, so it waits and fails the way a type step does.
    ScriptStep typing = step;
    typing.text = word;
    return type(typing);
}

bool ScriptRunner::drag(const ScriptStep& step) {
    if (step.kind == Kind::Drag) {
        const auto& n = step.numbers;
        if (!ScreenActions::dragSlowly(_window, {n[0], n[1]}, {n[2], n[3]})) return fail(step, "nothing there takes a drag");
        return true;
    }
    // DragBy cuts its distance into strokes of at most 0.6 of the screen's height (up, down) or
    // width, each centred on the middle. Example: a height of 800 and up 1000 give strokes of 480,
    // 480 and 40; the first runs from middle.y + 240 to middle.y - 240.
    Size size = _window.bounds().size;
    bool vertical = step.text == "up" || step.text == "down";
    double sign = step.text == "up" || step.text == "left" ? -1 : 1;
    double stroke = (vertical ? size.height : size.width) * kStrokeShare;
    Point middle{size.width / 2, size.height / 2};
    for (double left = step.numbers[0]; left > 0; left -= stroke) {
        double length = std::min(left, stroke) * sign;
        Point from = vertical ? Point{middle.x, middle.y - length / 2} : Point{middle.x - length / 2, middle.y};
        Point to = vertical ? Point{from.x, from.y + length} : Point{from.x + length, from.y};
        if (!ScreenActions::dragSlowly(_window, from, to)) return fail(step, "nothing in the middle of the screen takes a drag");
    }
    return true;
}

// A finger put on the middle of what shows the text and moved that way, as a row is swiped.
bool ScriptRunner::dragText(const ScriptStep& step) {
    // numbers[0] here is the drag distance, which patienceOf would otherwise take as seconds to
    // wait, so the copy has none.
    ScriptStep finding = step;
    finding.numbers.clear();
    auto view = findText(finding);
    Point from;
    if (!view || !Touch::visibleCenter(*view, from)) return fail(step, "no visible view shows \"" + step.text + "\"" + visibleTextsSummary());
    double length = step.numbers[0];
    // Down is the remaining case; the parser lets only up, down, left and right through.
    Point way = step.direction == "left" ? Point{-length, 0}
              : step.direction == "right" ? Point{length, 0}
              : step.direction == "up" ? Point{0, -length} : Point{0, length};
    if (!ScreenActions::dragSlowly(_window, from, from + way)) return fail(step, "nothing there takes a drag");
    return true;
}

bool ScriptRunner::shot(const ScriptStep& step) {
    // Without a shots folder the step still succeeds and is only logged.
    if (_options.shotsFolder.empty()) {
        log("  (no shots folder: " + step.text + " not written)");
        return true;
    }
    std::string path = _options.shotsFolder + "/" + step.text + ".png";
    std::string error;
    if (!_renderer.writePng(_window, path, &error)) return fail(step, "cannot write " + path + ": " + error);
    // Only files actually written are recorded for shotsWritten().
    _shots.push_back(path);
    return true;
}

bool ScriptRunner::expect(const ScriptStep& step) {
    if (findText(step)) return true;
    return fail(step, "expected \"" + step.text + "\" on the screen" + visibleTextsSummary());
}

std::shared_ptr<View> ScriptRunner::findText(const ScriptStep& step) {
    const std::string& text = step.text;
    std::shared_ptr<View> found;
    // Each poll tries an exact match before a containing one, so an exact text wins whenever both
    // are visible at that moment.
    waitFor([&] {
        found = Touch::findText(_window, text, Touch::Match::Exact);
        if (!found) found = Touch::findText(_window, text, Touch::Match::Contains);
        return found != nullptr;
    }, patienceOf(step));
    return found;
}

double ScriptRunner::patienceOf(const ScriptStep& step) const {
    // For tap and expect, numbers[0] holds the optional seconds read after the text.
    return step.numbers.empty() ? _options.textTimeout : step.numbers[0];
}

// Runs the loop until the condition holds or the time (on the loop's clock) is up.
bool ScriptRunner::waitFor(const std::function<bool()>& condition, double seconds) {
    RunLoop& loop = RunLoop::main();
    // Without a manual clock, the loop's own runUntil does the waiting.
    if (!loop.manualClock()) return loop.runUntil(condition, seconds);
    // The condition is checked before each advance, so one that is already true costs no time.
    // With seconds 0.12 it is checked at 0, 0.05, 0.10 and 0.15, and the wait then gives up 0.15
    // ahead; with seconds 0 it is checked once.
    for (double waited = 0; !condition(); waited += kPollSeconds) {
        if (waited >= seconds) return false;
        loop.advance(kPollSeconds);
    }
    return true;
}

bool ScriptRunner::fail(const ScriptStep& step, const std::string& reason) {
    // Returns false so handlers can end with return fail(...); the message starts with the step's
    // line number and text.
    _failure = step.description() + ": " + reason;
    return false;
}

void ScriptRunner::log(const std::string& line) const {
    if (_options.log) _options.log(line);
}

std::string ScriptRunner::visibleTextsSummary() const {
    // Duplicates are dropped, keeping the first appearance, by a linear search for each text.
    auto texts = Touch::visibleTexts(_window);
    // A button and its title label show the same text: name it once.
    std::vector<std::string> unique;
    for (auto& text : texts) {
        if (std::find(unique.begin(), unique.end(), text) == unique.end()) unique.push_back(std::move(text));
    }
    texts = std::move(unique);
    // Both results begin with a separator, so callers append them straight after their own
    // message.
    if (texts.empty()) return " (nothing with a text shows)";
    std::string summary = "; visible texts:";
    for (std::size_t i = 0; i < texts.size() && i < kSummaryTexts; ++i) summary += " \"" + texts[i] + "\"";
    if (texts.size() > kSummaryTexts) summary += " ...";
    return summary;
}

}  // namespace kit
