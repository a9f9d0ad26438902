// The storyboard registry: scenes made by identifier, segues that let the source prepare the
// destination (with any sender value) before it is pushed or presented, and the key-value
// hand-over through declared keys.

#include <gtest/gtest.h>

#include "ScreenLog.h"
#include "kit/foundation/Log.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Window.h"

using namespace kit;
using kit::testing::LoggingScreen;

namespace {

class GoodsScreen : public ViewController {
public:
    // Filled only through the declared "goodID" key, whose getter hands it back as a string Value.
    std::string goodID;
    Value sourceDic;
    // Records isViewLoaded() at the moment the "goodID" setter runs; the push test expects false,
    // so a segue must hand values over before the destination's view loads.
    bool loadedBeforeHandOver = false;
    GoodsScreen() {
        // The tests reach this key both as "goodID" and as "_goodID", while "__goodID" is refused,
        // so one leading underscore resolves to the declared key.
        declareKey("goodID", [this](const Value& v) {
            loadedBeforeHandOver = isViewLoaded();
            goodID = v.stringValue();
        }, [this] { return Value(goodID); });
        // Setter only, with no getter; it stores the Value as given, and the hand-over test
        // expects it to share storage with the dictionary passed in.
        declareKey("sourceDic", [this](const Value& v) { sourceDic = v; });
    }
    std::string typeName() const override { return "GoodsScreen"; }
};

class SpecialGoodsScreen : public GoodsScreen {
public:
    std::string special;
    SpecialGoodsScreen() {
        // Redeclaring "goodID" in the subclass replaces the base setter: after "_goodID" = "9" the
        // test expects special == "special 9" and goodID still "".
        declareKey("goodID", [this](const Value& v) { special = "special " + v.stringValue(); });
    }
};

class HomeScreen : public LoggingScreen {
public:
    using LoggingScreen::LoggingScreen;
    std::vector<std::string> prepared;
    // Called before the destination is shown. Setting the flag here makes the pushed screen hide
    // the tab bar, and the sender reaches the destination through "_goodID", so "1024" becomes its
    // goodID.
    void prepareForSegue(StoryboardSegue& segue, const Value& sender) override {
        setHidesBottomBarWhenPushed(true);
        // Each call appends "<identifier> <sender>", which lets tests count how many segues were
        // prepared.
        prepared.push_back(segue.identifier() + " " + sender.stringValue());
        segue.destinationViewController()->setValueForKey("_goodID", sender);
    }
};

// Both segues start at "Home" and end at the same goods scene, one pushing and one presenting.
// Home sits in a navigation stack inside a tab bar in a visible window, so a push has a stack to
// land on.
class StoryboardTest : public ::testing::Test {
protected:
    kit::testing::ScreensTestScope scope;
    std::shared_ptr<kit::testing::Log> log = std::make_shared<kit::testing::Log>();
    std::shared_ptr<Storyboard> board = Storyboard::main();
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 375, 667});
    std::shared_ptr<HomeScreen> home;
    std::shared_ptr<TabBarController> tabs = make<TabBarController>();

    void SetUp() override {
        board->registerScene("Home", [this] { return make<HomeScreen>("Home", log); });
        board->registerScene<GoodsScreen>("GoodsDetailViewController");
        board->registerSegue("Home", "GoodsDetailVC", "GoodsDetailViewController", SegueKind::Push);
        board->registerSegue("Home", "LoginVC", "GoodsDetailViewController", SegueKind::Modal);
        // Only works after the "Home" scene is registered above.
        home = board->instantiateAs<HomeScreen>("Home");
        tabs->setViewControllers({make<NavigationController>(home)});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
    }
};

TEST_F(StoryboardTest, ScenesAreMadeByIdentifier) {
    // The board named "Main" is the same object as Storyboard::main().
    EXPECT_EQ(Storyboard::named("Main"), board);
    auto first = board->instantiate("GoodsDetailViewController");
    auto second = board->instantiate("GoodsDetailViewController");
    ASSERT_TRUE(first && second);
    // Each instantiate builds a fresh screen, and an unregistered identifier yields nullptr.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->storyboard(), board);
    EXPECT_EQ(first->storyboardIdentifier(), "GoodsDetailViewController");
    EXPECT_EQ(board->instantiate("Nowhere"), nullptr);
}

TEST_F(StoryboardTest, APushSegueLetsTheSourcePrepareThenPushes) {
    ASSERT_TRUE(home->performSegueWithIdentifier("GoodsDetailVC", Value("1024")));
    EXPECT_EQ(home->prepared, (std::vector<std::string>{"GoodsDetailVC 1024"}));
    auto top = std::dynamic_pointer_cast<GoodsScreen>(home->navigationController()->topViewController());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->goodID, "1024");
    EXPECT_FALSE(top->loadedBeforeHandOver);  // handed over before its view loads
    // One tick lets the push finish before the tab bar's state is checked.
    scope.advance(1);
    EXPECT_TRUE(tabs->tabBar()->isHidden());  // the flag set in prepareForSegue hides the bar
}

TEST_F(StoryboardTest, ModalSeguesPresentAndUnknownSeguesDoNothing) {
    ASSERT_TRUE(home->performSegueWithIdentifier("LoginVC"));
    scope.advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<GoodsScreen>(home->presentedViewController()));
    // An unknown identifier returns false without calling prepareForSegue, so the one entry left
    // is from "LoginVC".
    EXPECT_FALSE(home->performSegueWithIdentifier("Missing"));
    EXPECT_EQ(home->prepared.size(), 1u);

    // A screen made in code has no storyboard to look segues up in.
    auto loose = make<GoodsScreen>();
    EXPECT_FALSE(loose->performSegueWithIdentifier("GoodsDetailVC"));
}

// A presented screen has no navigation stack, so its push segue falls back to presenting.
TEST_F(StoryboardTest, APushSegueFromAScreenOutsideAStackPresentsInstead) {
    board->registerSegue("GoodsDetailViewController", "More", "GoodsDetailViewController", SegueKind::Push);
    auto goods = board->instantiate("GoodsDetailViewController");
    home->presentViewController(goods, false);
    ASSERT_TRUE(goods->performSegueWithIdentifier("More"));
    scope.advance(1);
    EXPECT_TRUE(goods->presentedViewController());
}

TEST_F(StoryboardTest, KeyValueHandOverResolvesDeclaredKeys) {
    std::vector<std::string> lines;
    // The sink captures log lines; only the two refused keys below should log.
    kit::Log::setSink([&lines](const std::string& line) { lines.push_back(line); });
    auto goods = make<GoodsScreen>();
    EXPECT_TRUE(goods->setValueForKey("goodID", Value("7")));
    EXPECT_EQ(goods->goodID, "7");
    // The integer 8 is stored through stringValue(), so valueForKey gives back the string "8".
    EXPECT_TRUE(goods->setValueForKey("_goodID", Value(8)));
    EXPECT_EQ(goods->goodID, "8");
    EXPECT_EQ(goods->valueForKey("_goodID"), Value("8"));
    auto dictionary = Value::dictionary({{"c", "order.index"}});
    goods->setValueForKey("_sourceDic", dictionary);
    EXPECT_TRUE(goods->sourceDic.sameStorage(dictionary));  // handed over by reference

    EXPECT_FALSE(goods->setValueForKey("_noSuchKey", Value(1)));
    EXPECT_FALSE(goods->setValueForKey("__goodID", Value(1)));
    EXPECT_EQ(goods->goodID, "8");
    // Cleared before checking, because the sink holds a reference to `lines`, which dies when the
    // test ends.
    kit::Log::setSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("_noSuchKey"), std::string::npos);

    auto special = make<SpecialGoodsScreen>();
    special->setValueForKey("_goodID", Value("9"));
    EXPECT_EQ(special->special, "special 9");
    EXPECT_EQ(special->goodID, "");
}

}  // namespace
