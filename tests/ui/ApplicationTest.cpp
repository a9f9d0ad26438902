// The device and the application object: screen presets and the application frame, the
// delegate's entry points, URL openings recorded both ways, remote-notification registrations
// and the badge.

#include <gtest/gtest.h>

#include "ScreenLog.h"
#include "kit/foundation/AtomicFile.h"
#include "kit/foundation/InstallationIdentifier.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Paths.h"
#include "kit/ui/Screen.h"
#include "tests/foundation/TemporaryFolder.h"

using namespace kit;

namespace {

// Records every delegate entry point as one string in calls, so the tests can compare the order
// and the arguments of the callbacks; handles is the answer that openURL gives back.
class Delegate : public ApplicationDelegate {
public:
    std::vector<std::string> calls;
    bool handles = false;
    bool didFinishLaunching(Application&, const Value&) override { calls.push_back("launch"); return true; }
    bool openURL(Application&, const std::string& url, const std::string& source, const Value&) override {
        calls.push_back("open " + url + " from " + source);
        return handles;
    }
    void didRegisterForRemoteNotifications(Application&, const Bytes& token) override {
        calls.push_back("token " + std::to_string(token.size()));
    }
    void didReceiveRemoteNotification(Application&, const Value& info) override {
        // Only the "aps" entry is read, as a string, so delivering {"aps": "hello"} records "push
        // hello".
        calls.push_back("push " + info["aps"].stringValue());
    }
    void willResignActive(Application&) override { calls.push_back("resign"); }
    void didBecomeActive(Application&) override { calls.push_back("active"); }
};

// scope is the first member, so it is constructed before the shared application is fetched and
// destroyed after the delegate.
class ApplicationTest : public ::testing::Test {
protected:
    kit::testing::ScreensTestScope scope;
    Application& app = Application::shared();
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    // Each test installs a fresh Delegate, so calls starts empty every time.
    void SetUp() override { app.setDelegate(delegate); }
};

TEST_F(ApplicationTest, DeviceScreensAndTheApplicationFrame) {
    // Each preset is paired with the application frame expected for it: the frame starts at y 20
    // and keeps the screen's width.
    struct Case {
        Size screen;
        Rect frame;
    } cases[] = {
        {Device::screen35Inch, {0, 20, 320, 460}},
        {Device::screen4Inch, {0, 20, 320, 548}},
        {Device::screen47Inch, {0, 20, 375, 647}},
        {Device::screen55Inch, {0, 20, 414, 716}},
    };
    // Before any preset is chosen, the main screen's bounds are 375 by 667.
    EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 375, 667}));  // the default phone
    for (auto& c : cases) {
        Device::current().setScreenSize(c.screen);
        EXPECT_EQ(Screen::main().applicationFrame(), c.frame);
        EXPECT_EQ(Screen::main().bounds().size, c.screen);
    }
    // A zero width is rejected, so the screen keeps the size of the last preset that was accepted,
    // the 5.5-inch one.
    Device::current().setScreenSize({0, 100});  // nonsense is ignored
    EXPECT_EQ(Screen::main().bounds().size, Device::screen55Inch);
    Device::current().setSystemVersion("8.1.2");
    // The version string "8.1.2" reads back as the number 8.1.
    EXPECT_DOUBLE_EQ(Device::current().systemVersionNumber(), 8.1);
    EXPECT_DOUBLE_EQ(Screen::main().scale(), 2);

    // Home is pointed at a temporary folder so that the identifier file lands there; setHome("")
    // at the end undoes this before the test returns.
    testing_support::TemporaryFolder home;
    Paths::setHome(home.path());
    std::string identifier = Device::current().advertisingIdentifier();
    // A second call returns the same identifier, and the same text is on disk under
    // InstallationIdentifier::filePath().
    EXPECT_EQ(Device::current().advertisingIdentifier(), identifier);
    EXPECT_EQ(AtomicFile::read(InstallationIdentifier::filePath()), identifier);  // kept for the next launch
    Paths::setHome("");
}

TEST_F(ApplicationTest, LifeEventsReachTheDelegateOnce) {
    std::vector<std::string> posted;
    auto owner = std::make_shared<int>();
    NotificationCenter::defaultCenter().addObserver(owner, Application::didBecomeActiveNotification,
                                                    [&posted](const Notification& n) { posted.push_back(n.name); });
    // launch on its own yields "launch" followed by "active". The extra becomeActive adds neither
    // a delegate call nor a notification, so the active notification is posted only twice.
    EXPECT_TRUE(app.launch());
    app.becomeActive();  // already active
    app.resignActive();
    app.becomeActive();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"launch", "active", "resign", "active"}));
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(ApplicationTest, URLOpeningsAreRecordedBothWays) {
    // The delegate gets the URL and its source, and handleOpenURL returns the delegate's answer;
    // with handles still false, the answer is false.
    EXPECT_FALSE(app.handleOpenURL("zephrin://safepay/?result=1", "com.alipay.iphoneclient"));
    delegate->handles = true;
    // With no source given, the recorded line ends in "from ".
    EXPECT_TRUE(app.handleOpenURL("wx123://pay/?ret=0"));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"open zephrin://safepay/?result=1 from com.alipay.iphoneclient",
                                                         "open wx123://pay/?ret=0 from "}));

    // canOpenURL answers from the installed schemes, and WEIXIN matches weixin regardless of case.
    // Both queries are logged in canOpenQueries, the failed one included.
    EXPECT_FALSE(app.canOpenURL("weixin://"));
    app.setInstalledScheme("weixin", true);
    EXPECT_TRUE(app.canOpenURL("WEIXIN://app"));
    // With no handler installed, openURL returns false, yet the URL is still recorded. openedURLs
    // therefore counts three: this one and both alipay attempts.
    EXPECT_FALSE(app.openURL("itms-apps://itunes.apple.com/app/id1"));
    // The returned token is the handle that removeURLHandler uses to take this handler out again.
    int token = app.addURLHandler([](const std::string& url) { return url.starts_with("alipay:"); });
    EXPECT_TRUE(app.openURL("alipay://pay"));
    app.removeURLHandler(token);
    EXPECT_FALSE(app.openURL("alipay://pay"));
    EXPECT_EQ(app.openedURLs().size(), 3u);
    EXPECT_EQ(app.openedURLs()[0], "itms-apps://itunes.apple.com/app/id1");
    EXPECT_EQ(app.canOpenQueries(), (std::vector<std::string>{"weixin://", "WEIXIN://app"}));
}

TEST_F(ApplicationTest, RemoteNotificationsAndBadge) {
    // Each of the three registration calls adds one record. The first keeps its "types"; the
    // second keeps the settings dictionary under "settings".
    app.registerForRemoteNotificationTypes(7);
    app.registerUserNotificationSettings(Value::dictionary({{"types", 7}, {"categories", Value::array({"category1"})}}));
    app.registerForRemoteNotifications();
    ASSERT_EQ(app.remoteNotificationRegistrations().size(), 3u);
    EXPECT_EQ(app.remoteNotificationRegistrations()[0]["types"].intValue(), 7);
    EXPECT_EQ(app.remoteNotificationRegistrations()[1]["settings"]["categories"][0].stringValue(), "category1");
    // A 32-byte token reaches the delegate as "token 32".
    app.deliverDeviceToken(Bytes(32, 1));
    app.deliverRemoteNotification(Value::dictionary({{"aps", "hello"}}));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"token 32", "push hello"}));
    app.setApplicationIconBadgeNumber(5);
    // Setting -1 after 5 reads back 0, so a negative number ends the badge instead of leaving the
    // old value in place.
    app.setApplicationIconBadgeNumber(-1);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
}

}  // namespace
