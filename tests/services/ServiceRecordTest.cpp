// The services record every call, across services, in the order it was made; registrations
// reach the system; and nothing a service is given as a secret ever reaches the log.

#include <gmock/gmock.h>

#include "kit/services/LocalAnalyticsService.h"
#include "kit/services/LocalChatService.h"
#include "kit/services/LocalPushService.h"
#include "kit/services/VideoCloudService.h"
#include "tests/services/ServicesFixture.h"

using namespace kit;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Kept as constants so the first test can search the whole log text for each of them after
// recording them as call arguments.
constexpr const char* kServicesKey = "a1e7c30b92d4f6a8e0b3c5d7";
constexpr const char* kChatKey = "m8hd2wqlt6crn";
constexpr const char* kChatToken = "chat-token-7f3a9c";
constexpr const char* kWechatSecret = "3c9d60891d16b495cfc63fd625f16d4b";
constexpr const char* kSinaSecret = "9a2bb0c6a7500eee9b2dff212423d700";

// The first test reads this category back from the log, from the first action's identifier and
// foreground activation to the second action's destructive and authentication flags.
NotificationSettings acceptRejectSettings() {
    NotificationAction accept{"action1_identifier", "Accept", true, false, false};
    NotificationAction reject{"action2_identifier", "Reject", false, true, true};
    return NotificationSettings{7, {NotificationCategory{"category1", {accept, reject}}}};
}

// The configuration an application makes at launch, across every service.
void configureAtLaunch(const Value& launchOptions) {
    Services::push()->start(kServicesKey, launchOptions);
    Services::push()->registerForRemoteNotification(acceptRejectSettings());
    Services::push()->setLogEnabled(true);
    Services::analytics()->setLogEnabled(true);
    Services::social()->setAppKey(kServicesKey);
    Services::social()->setCompletionToastHidden(true, 1000001);
    Services::analytics()->start(kServicesKey, 1, "AppStore");
    Services::social()->configureQQ("2316958403", "Gh7VtVy5kGbH7jRd", "http://share.local/social");
    Services::social()->configureWechat("wxf27fd0ec89ff1db0", kWechatSecret, "http://share.local/social");
    Services::social()->configureSina("7261935018", kSinaSecret, "http://share.local/sina2/callback");
    Services::chat()->init(kChatKey);
    // No blocks are given, so the connection's answer is not observed.
    Services::chat()->connect(kChatToken, nullptr, nullptr, nullptr);
    Services::videoCloud()->start();
}

class ServiceRecordTest : public servicestest::ServicesTest {};

}  // namespace

TEST_F(ServiceRecordTest, LaunchConfigurationIsRecordedInOrderAcrossServices) {
    Value options = Value::dictionary({{"remote", "payload"}});
    configureAtLaunch(options);
    // Draining lets any work the calls left for later turns finish before the log is read.
    RunLoop::main().drain();

    ServiceLog& log = ServiceLog::shared();
    EXPECT_THAT(log.keys(), ElementsAre("push.start", "push.registerForRemoteNotification", "push.setLogEnabled",
                                        "analytics.setLogEnabled", "social.setAppKey", "social.setCompletionToastHidden",
                                        "analytics.start", "social.configureQQ", "social.configureWechat",
                                        "social.configureSina", "chat.init", "chat.connect", "video.start"))
        << log.describe();
    // The record keeps the key as an argument, yet the loop at the end requires that the log text
    // never contains it.
    EXPECT_EQ(log.last("push.start")->argument("appKey"), Value(kServicesKey));
    EXPECT_EQ(log.last("push.start")->argument("launchOptions"), options);
    EXPECT_EQ(log.last("social.setCompletionToastHidden")->argument("position"), Value(1000001));
    EXPECT_EQ(log.last("analytics.start")->arguments,
              Value::dictionary({{"appKey", kServicesKey}, {"reportPolicy", 1}, {"channel", "AppStore"}}));
    EXPECT_EQ(log.last("chat.connect")->argument("token"), Value(kChatToken));

    Value category = log.last("push.registerForRemoteNotification")->argument("categories")[0];
    EXPECT_EQ(category["identifier"], Value("category1"));
    EXPECT_EQ(category["actions"][0]["identifier"], Value("action1_identifier"));
    EXPECT_EQ(category["actions"][0]["activation"], Value("foreground"));
    EXPECT_EQ(category["actions"][1]["title"], Value("Reject"));
    EXPECT_EQ(category["actions"][1]["destructive"], Value(true));
    EXPECT_EQ(category["actions"][1]["authenticationRequired"], Value(true));

    // The push client passed the registration on to the system.
    const auto& registrations = Application::shared().remoteNotificationRegistrations();
    ASSERT_FALSE(registrations.empty());
    EXPECT_EQ(registrations.front()["settings"]["categories"][0]["identifier"], Value("category1"));

    // Each key, token and secret is checked on its own, so a failure names the value that
    // appeared.
    for (const char* secret : {kServicesKey, kChatKey, kChatToken, kWechatSecret, kSinaSecret}) {
        EXPECT_THAT(allLogText(), Not(HasSubstr(secret)));
    }
}

// Registering by types after registering settings drops the settings and sends the types to the
// application. The three flags together give 7, both in the service and in the system's last
// registration.
TEST_F(ServiceRecordTest, RegistrationByTypesReplacesSettingsAndReachesTheSystem) {
    auto push = std::make_shared<LocalPushService>();
    Services::setPush(push);
    push->registerForRemoteNotification(acceptRejectSettings());
    push->registerForRemoteNotificationTypes(NotificationTypeAlert | NotificationTypeBadge | NotificationTypeSound);

    EXPECT_EQ(push->registeredTypes(), 7);
    EXPECT_FALSE(push->settings().has_value());
    EXPECT_EQ(Application::shared().remoteNotificationRegistrations().back()["types"], Value(7));
    EXPECT_EQ(Services::push(), push);
}

// reset swaps in a new local chat service and clears the record, so the service set before it is
// no longer returned.
TEST_F(ServiceRecordTest, ResetPutsFreshServicesBackAndEmptiesTheRecord) {
    auto chat = std::make_shared<LocalChatService>();
    Services::setChat(chat);
    Services::chat()->init(kChatKey);
    Services::reset();

    EXPECT_NE(Services::chat(), chat);
    EXPECT_NE(Services::local<LocalChatService>(Services::chat()), nullptr);
    EXPECT_TRUE(ServiceLog::shared().calls().empty());
}

// Advancing the clock 12 between begin and end makes a visit of exactly 12 seconds. The second end
// has no open page, adds no visit and leaves the page closed.
TEST_F(ServiceRecordTest, AnalyticsCountsPageVisitsOnTheClockAndEventsWithAttributes) {
    auto analytics = Services::local<LocalAnalyticsService>(Services::analytics());
    analytics->event("GoodsDetail", Value::dictionary({{"goodsID", "42"}}));
    analytics->beginLogPageView("GoodsDetailPage");
    clock.advance(12);
    analytics->endLogPageView("GoodsDetailPage");
    analytics->endLogPageView("GoodsDetailPage");  // no begin: no visit

    ASSERT_EQ(analytics->visits().size(), 1u);
    EXPECT_DOUBLE_EQ(analytics->visits()[0].seconds, 12);
    EXPECT_FALSE(analytics->isPageOpen("GoodsDetailPage"));
    EXPECT_THAT(analytics->events("GoodsDetail"), ElementsAre(Value::dictionary({{"goodsID", "42"}})));
}
