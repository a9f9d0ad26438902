#pragma once
// kit::ScriptRunner: runs a script (ScriptStep) against a window, headless: taps, typing, drags,
// back, tabs, waits on the run loop's clock, shakes, pictures of the screen, expectations of
// what it shows, and scenes opened by name. The first step that cannot be done ends the run with a message naming its line.
// After every step the loop runs a little (settleSeconds) so transitions finish as they would
// while a person looks; taps and expectations wait up to textTimeout for their text to appear
// (a reply from the shop server that is still on its way).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/render/ScriptStep.h"

namespace kit {

class Renderer;
class View;
class Window;

class ScriptRunner {
public:
    struct Options {
        std::string shotsFolder;     // empty: shot steps are skipped (and logged)
        double textTimeout = 5;      // seconds
        double settleSeconds = 0.4;  // after each step
        std::function<void(const std::string&)> log;  // a line per step; none by default
        // What "run NAME" steps do: false, with a reason, when the action could not be done.
        std::map<std::string, std::function<bool(std::string& reason)>> actions;
    };

    ScriptRunner(Window& window, Renderer& renderer, Options options);

    // True when every step passed; otherwise failure() says why.
    bool run(const std::vector<ScriptStep>& steps);
    // Reads the script first: a script with unreadable lines runs no step.
    bool runText(std::string_view script);
    bool runFile(const std::string& path);

    const std::string& failure() const { return _failure; }
    const std::vector<std::string>& shotsWritten() const { return _shots; }

private:
    bool perform(const ScriptStep& step);
    bool tap(const ScriptStep& step);
    bool type(const ScriptStep& step);
    bool typeFile(const ScriptStep& step);
    bool drag(const ScriptStep& step);
    bool dragText(const ScriptStep& step);
    bool shot(const ScriptStep& step);
    bool expect(const ScriptStep& step);
    bool runAction(const ScriptStep& step);
    bool open(const ScriptStep& step);
    // The frontmost view showing the text exactly, else one whose text contains it; waits.
    // Waits for the step's text up to its own patience, else textTimeout.
    std::shared_ptr<View> findText(const ScriptStep& step);
    double patienceOf(const ScriptStep& step) const;  // its own seconds, else textTimeout
    bool waitFor(const std::function<bool()>& condition, double seconds);
    bool fail(const ScriptStep& step, const std::string& reason);
    void log(const std::string& line) const;
    std::string visibleTextsSummary() const;

    Window& _window;
    Renderer& _renderer;
    Options _options;
    std::string _failure;
    std::vector<std::string> _shots;
};

}  // namespace kit
