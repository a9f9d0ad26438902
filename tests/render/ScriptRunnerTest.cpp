/*
 * Covers ScriptParser and ScriptRunner. The parser turns script text into steps, each with a kind,
 * text, numbers, direction, inputs and source line, or it collects one "line N: " error for each
 * bad line. The runner drives a window through those steps: taps, typing, drags, back, tab
 * switches, shakes, shots, expectations, application actions and opening scenes. It stops at the
 * first failing step with a message that names the step's line. The fixture gives the window two
 * tabs, each a navigation controller around a PageScreen, and its runner writes shots into a
 * temporary folder and logs every line.
 */
#include "kit/foundation/RunLoop.h"
#include "kit/render/ScriptRunner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kit/render/Renderer.h"
#include "kit/render/ScriptParser.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Window.h"
#include "tests/foundation/TemporaryFolder.h"
#include "tests/ui/UiTestScope.h"

namespace {

using kit::make;
using kit::Rect;
using kit::ScriptParser;
using Kind = kit::ScriptStep::Kind;

// Comment lines and blank lines become no step, so 15 lines give 13 steps, while line still counts
// source lines and puts the first tap at 3.
TEST(ScriptParserTest, ReadsEachStep) {
    auto result = ScriptParser::parse(
        "# the main road\n"
        "\n"
        "tap \"登录\"\n"
        "tap-at 10 20.5\n"
        "type \"say \\\"hi\\\"\\n\"\n"
        "drag 1 2 3 4\n"
        "drag up 300\n"
        "  back  \n"
        "tab 2\n"
        "wait 1.5\n"
        "shake\n"
        "shot home-1\n"
        "expect 购物车\n"
        "tap \"横幅 1\" 30\n"
        "drag \"花王 纸尿裤\" left 120\n");
    ASSERT_TRUE(result.ok()) << result.errors.front();
    ASSERT_EQ(result.steps.size(), 13u);
    const auto& s = result.steps;
    EXPECT_EQ(s[0].kind, Kind::Tap);
    EXPECT_EQ(s[0].text, "登录");
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[1].numbers, (std::vector<double>{10, 20.5}));
    // Inside quotes, \" and \n are unescaped.
    EXPECT_EQ(s[2].text, "say \"hi\"\n");
    EXPECT_EQ(s[3].numbers.size(), 4u);
    // A drag with a direction and no coordinates becomes DragBy with the direction in text. A drag
    // on quoted text becomes DragText, which keeps the direction in its own field.
    EXPECT_EQ(s[4].kind, Kind::DragBy);
    EXPECT_EQ(s[4].text, "up");
    EXPECT_EQ(s[4].numbers, (std::vector<double>{300}));
    EXPECT_EQ(s[5].kind, Kind::Back);
    EXPECT_EQ(s[6].numbers, (std::vector<double>{2}));
    EXPECT_EQ(s[9].text, "home-1");
    EXPECT_EQ(s[10].text, "购物车");  // without quotes: the rest of the line
    EXPECT_EQ(s[11].text, "横幅 1");    // a number after the quotes: how long to wait for it
    EXPECT_EQ(s[11].numbers, (std::vector<double>{30}));
    EXPECT_EQ(s[12].kind, Kind::DragText);  // a row swiped from the middle of what shows the text
    EXPECT_EQ(s[12].text, "花王 纸尿裤");
    EXPECT_EQ(s[12].direction, "left");
    EXPECT_EQ(s[12].numbers, (std::vector<double>{120}));
}

TEST(ScriptParserTest, ReportsEveryBadLineByNumber) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"jump 3", "unknown step"},
        {"tap \"open", "closing quote"},
        {"tap \"a\" b", "after the closing quote"},
        {"tap", "empty"},
        {"tap-at 10", "2 numbers"},
        {"tap-at 10 abc", "not a number"},
        {"drag sideways 10", "drag X1 Y1"},
        {"drag \"row\" aside 10", "a direction and a distance"},
        {"drag \"row\" left", "a direction and a distance"},
        {"drag \"row left 10", "closing quote"},
        {"tab 0", "counted from 1"},
        {"tab 1.5", "counted from 1"},
        {"wait -1", "0 to 600"},
        {"wait 1e400", "not a number"},
        {"shot ../../etc/passwd", "shot's name"},
        {"shot a/b", "shot's name"},
        {"back now", "nothing after"},
        {"open", "scene's name"},
        {"open Scene videoID", "KEY=VALUE"},
        {"open Scene =3", "KEY=VALUE"},
        {"expect \"a\" 601", "0 to 600"},
    };
    for (const Case& c : cases) {
        auto result = ScriptParser::parse(std::string("wait 1\n") + c.line);
        ASSERT_EQ(result.errors.size(), 1u) << c.line;
        EXPECT_NE(result.errors[0].find("line 2: "), std::string::npos) << result.errors[0];
        EXPECT_NE(result.errors[0].find(c.reason), std::string::npos) << c.line << " -> " << result.errors[0];
    }
}

// Pairs a script with a fragment that its failure message must contain.
struct FailingScript {
    const char* script;
    const char* reason;
};

// A screen with a title label, a text field that copies what is typed into an echo label, a
// button that pushes another screen and a long scrolling list.
class PageScreen : public kit::ViewController {
public:
    explicit PageScreen(std::string name) : _name(std::move(name)) {}
    // Public so that tests can read what typing wrote and how far the list scrolled.
    std::shared_ptr<kit::Label> echo;
    std::shared_ptr<kit::ScrollView> list;
    // Counts shake steps delivered through motionEnded.
    int shakes = 0;

    void viewDidLoad() override {
        setTitle(_name);
        view()->setBackgroundColor(kit::Color::whiteColor());
        auto title = make<kit::Label>(Rect{20, 80, 200, 30});
        title->setText(_name + "页面");
        view()->addSubview(title);
        auto field = make<kit::TextField>(Rect{20, 120, 200, 30});
        field->setPlaceholder("输入");
        // Every edit copies the field's text into echo, so typing "abc" shows "你输入了abc".
        field->addAction([this](kit::Control& sender) {
            echo->setText("你输入了" + static_cast<kit::TextField&>(sender).text());
        }, kit::ControlEvent::EditingChanged);
        view()->addSubview(field);
        echo = make<kit::Label>(Rect{20, 160, 300, 30});
        view()->addSubview(echo);
        auto next = make<kit::Button>(Rect{20, 200, 100, 40});
        next->setTitle("下一页");
        next->setTitleColor(kit::Color::blueColor());
        // The button's action holds only a weak reference; a strong one would form a cycle from
        // the screen through its view and button back to the screen.
        std::weak_ptr<kit::ViewController> self = shared_from_this();
        // The pushed screen's name gets "二" appended, so "首" pushes "首二", whose title label reads
        // "首二页面".
        next->addAction([self, name = _name](kit::Control&) {
            if (auto screen = self.lock())
                screen->navigationController()->pushViewController(make<PageScreen>(name + "二"), true);
        }, kit::ControlEvent::TouchUpInside);
        view()->addSubview(next);
        list = make<kit::ScrollView>(Rect{0, 250, 320, 200});
        // 40 rows of 50 points make 2000 points of content in a 200-point view, so scrolling can
        // reach offsets up to 1800.
        list->setContentSize({320, 2000});
        for (int row = 0; row < 40; ++row) {
            auto label = make<kit::Label>(Rect{20, row * 50.0, 200, 50});
            label->setText("第" + std::to_string(row) + "行");
            list->addSubview(label);
        }
        view()->addSubview(list);
    }
    void motionEnded() override { ++shakes; }

private:
    std::string _name;
};

// The window is 320×480 and the renderer scale is 2, so every shot is 640×960 pixels.
class ScriptRunnerTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    testing_support::TemporaryFolder shots;
    std::shared_ptr<kit::Window> window = make<kit::Window>(Rect{0, 0, 320, 480});
    std::shared_ptr<PageScreen> home = make<PageScreen>("首");
    std::shared_ptr<PageScreen> other = make<PageScreen>("次");
    std::shared_ptr<kit::TabBarController> tabs = make<kit::TabBarController>();
    kit::Renderer renderer{2};
    std::vector<std::string> logged;

    void SetUp() override {
        // Tab order is home first and other second, so "tab 2" selects other.
        tabs->setViewControllers({make<kit::NavigationController>(home), make<kit::NavigationController>(other)});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        scope.advance(1);
    }

    // The log callback stores each line the runner reports in logged, where tests can count and
    // read them.
    kit::ScriptRunner runner() {
        return kit::ScriptRunner(*window, renderer,
                                 {shots.path(), 1.0, 0.4, [this](const std::string& line) { logged.push_back(line); }, {}});
    }
};

// Each of the 14 steps logs one line as "line N: <step>". Drag up 500 on the second tab's list
// moves its offset to 500, and back leaves home's stack with one screen again.
TEST_F(ScriptRunnerTest, RunsARoadThroughTheScreens) {
    auto run = runner();
    bool passed = run.runText(
        "expect \"首页面\"\n"
        "tap \"输入\"\n"
        "type \"abc\"\n"
        "expect \"你输入了abc\"\n"
        "tap \"下一页\"\n"
        "expect \"首二页面\"\n"
        "shot pushed\n"
        "back\n"
        "expect \"首页面\"\n"
        "tab 2\n"
        "expect \"次页面\"\n"
        "shake\n"
        "drag up 500\n"
        "shot done\n");
    ASSERT_TRUE(passed) << run.failure();
    EXPECT_EQ(other->shakes, 1);
    EXPECT_NEAR(other->list->contentOffset().y, 500, 1);
    EXPECT_EQ(home->navigationController()->viewControllers().size(), 1u);
    ASSERT_EQ(run.shotsWritten().size(), 2u);
    kit::Image picture = kit::Image::fromFile(shots / "pushed.png");
    EXPECT_EQ(picture.pixelWidth(), 640);
    EXPECT_EQ(picture.pixelHeight(), 960);
    EXPECT_EQ(logged.size(), 14u);
    EXPECT_EQ(logged[4], "line 5: tap \"下一页\"");
}

TEST_F(ScriptRunnerTest, FailingStepEndsTheRunNamingItsLine) {
    auto run = runner();
    EXPECT_FALSE(run.runText("expect \"首页面\"\nexpect \"没有这个\"\nshot never\n"));
    EXPECT_NE(run.failure().find("line 2: expect \"没有这个\""), std::string::npos) << run.failure();
    EXPECT_NE(run.failure().find("visible texts:"), std::string::npos);
    EXPECT_NE(run.failure().find("\"首页面\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(shots / "never.png"));

    struct Case {
        const char* script;
        const char* reason;
    };
    const Case cases[] = {
        {"tap \"没有\"", "no visible view shows"},
        {"type \"x\"", "nothing takes typed text"},
        {"back", "nothing to go back from"},
        {"tab 3", "there are 2 tabs"},
        {"tap-at 500 900", "nothing there"},
        {"tap \"a\nfly\"", "cannot be read"},
    };
    // Each case gets a fresh runner. The quoted text with a newline breaks the script into lines
    // that cannot be parsed, so it reports "cannot be read" rather than running anything.
    for (const Case& c : cases) {
        auto again = runner();
        EXPECT_FALSE(again.runText(c.script)) << c.script;
        EXPECT_NE(again.failure().find(c.reason), std::string::npos) << c.script << " -> " << again.failure();
    }
}

// The text appears 8 after it is scheduled. A plain expect gives up before then, but the step that
// allows 10 sees it. The echo is cleared and the text scheduled again so the second run starts
// from the same state.
TEST_F(ScriptRunnerTest, AStepWaitsForItsTextAsLongAsItSays) {
    auto showLate = [this] {
        kit::RunLoop::main().after(8, [this] { home->echo->setText("迟到的字"); });
    };
    showLate();
    auto hurried = runner();
    EXPECT_FALSE(hurried.runText("expect \"迟到的字\"\n"));
    home->echo->setText("");
    showLate();
    auto patient = runner();
    EXPECT_TRUE(patient.runText("expect \"迟到的字\" 10\n")) << patient.failure();
}

// A cover in front (a page leaving, a progress view while a reply is on its way) is waited out
// within the step's patience; one that stays fails the step without tapping through it.
TEST_F(ScriptRunnerTest, ATapWaitsForWhatIsInFrontToLeave) {
    // The cover spans the whole window above the screens and leaves after 0.5, within the tap's
    // patience, so the push still happens.
    auto cover = make<kit::View>(window->bounds());
    window->addSubview(cover);
    kit::RunLoop::main().after(0.5, [cover] { cover->removeFromSuperview(); });
    auto patient = runner();
    EXPECT_TRUE(patient.runText("tap \"下一页\"\n")) << patient.failure();
    EXPECT_EQ(home->navigationController()->viewControllers().size(), 2u);

    // With the cover left in place, the expect and back steps pass, and only the tap fails,
    // reporting what is in front.
    window->addSubview(cover);
    auto blocked = runner();
    EXPECT_FALSE(blocked.runText("expect \"首二页面\"\nback\ntap \"下一页\"\n"));
    EXPECT_NE(blocked.failure().find("something in front"), std::string::npos) << blocked.failure();
}

TEST_F(ScriptRunnerTest, UnreadableScriptRunsNoStep) {
    auto run = runner();
    EXPECT_FALSE(run.runText("tap \"下一页\"\nfly away\n"));
    EXPECT_EQ(home->navigationController()->viewControllers().size(), 1u);
    EXPECT_NE(run.failure().find("line 2: unknown step \"fly\""), std::string::npos) << run.failure();
    // A missing file and a folder both fail with the same cannot-read message.
    for (const std::string& path : {shots / "missing-script", shots.path()}) {
        EXPECT_FALSE(run.runFile(path));
        EXPECT_NE(run.failure().find("cannot read the script"), std::string::npos);
    }
}

TEST_F(ScriptRunnerTest, RunStepsCallTheActionsTheApplicationOffers) {
    kit::ScriptRunner::Options options{shots.path(), 1.0, 0.4, {}, {}};
    int calls = 0;
    // An action receives a reason string to fill and returns whether it succeeded, and its name
    // may be given with or without quotes.
    options.actions["ping"] = [&calls](std::string&) { return ++calls > 0; };
    options.actions["refuse"] = [](std::string& reason) {
        reason = "not now";
        return false;
    };
    kit::ScriptRunner run(*window, renderer, options);
    EXPECT_TRUE(run.runText("run ping\nrun \"ping\"\n")) << run.failure();
    EXPECT_EQ(calls, 2);
    struct Case {
        const char* script;
        const char* reason;
    };
    // A refused action's reason is added after the step's line and text. An unknown name fails at
    // run time, while a bare "run" cannot be parsed.
    for (const Case& c : {Case{"run refuse", "line 1: run refuse: not now"}, Case{"run nothing", "offers no action \"nothing\""},
                          Case{"run", "cannot be read"}}) {
        EXPECT_FALSE(run.runText(c.script)) << c.script;
        EXPECT_NE(run.failure().find(c.reason), std::string::npos) << c.script << " -> " << run.failure();
    }
}

// A screen no other screen leads to, with one input.
class InputScreen : public kit::ViewController {
public:
    InputScreen() {
        // The declared key "videoID" is the only input the screen accepts; any other input name
        // fails the open step.
        declareKey("videoID", [this](const kit::Value& value) { videoID = value.stringValue(); });
    }
    std::string videoID;
};

TEST_F(ScriptRunnerTest, OpenStepsPushAScreenByNameWithItsInputs) {
    kit::Storyboard::main()->registerScene<InputScreen>("InputScreen");
    // The parser keeps the key exactly as written and splits at the first '=', so "note=a=b" gives
    // the value "a=b".
    auto parsed = ScriptParser::parse("open InputScreen _videoID=7 note=a=b\n");
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.steps[0].text, "InputScreen");
    EXPECT_EQ(parsed.steps[0].inputs,
              (std::vector<std::pair<std::string, std::string>>{{"_videoID", "7"}, {"note", "a=b"}}));

    auto run = runner();
    // The scene is pushed on the current tab's navigation controller, and the "_videoID" input
    // reaches the key declared as videoID.
    ASSERT_TRUE(run.runText("open InputScreen _videoID=7\n")) << run.failure();
    auto opened = std::dynamic_pointer_cast<InputScreen>(home->navigationController()->topViewController());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->videoID, "7");
    EXPECT_TRUE(home->hidesBottomBarWhenPushed()) << "opened as its openers push it";
    for (const FailingScript& c : {FailingScript{"open NoSuchScene", "no scene \"NoSuchScene\""},
                           FailingScript{"open InputScreen colour=red", "takes no input \"colour\""}}) {
        EXPECT_FALSE(run.runText(c.script)) << c.script;
        EXPECT_NE(run.failure().find(c.reason), std::string::npos) << c.script << " -> " << run.failure();
    }
}

// With default options there is no shots folder, so a shot step passes but writes nothing.
TEST_F(ScriptRunnerTest, ShotsAreSkippedWithoutAFolder) {
    kit::ScriptRunner run(*window, renderer, {});
    EXPECT_TRUE(run.runText("shot picture\n")) << run.failure();
    EXPECT_TRUE(run.shotsWritten().empty());
}

}  // namespace
