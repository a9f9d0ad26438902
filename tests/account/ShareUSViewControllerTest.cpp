// Sharing the application: the QR picture the page shows decodes (by zbarimg, not by us) to the
// shop's own link; the buttons wait for the share record and then post it to their platform with
// the WeChat settings, the secret allowed to be empty and never logged.

#include "account/ShareUSViewController.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "kit/net/ImageDownloader.h"
#include "kit/services/ServiceLog.h"
#include "kit/services/Services.h"
#include "kit/services/SocialService.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Storyboard.h"
#include "tests/support/QrReader.h"

using kelvora::ShareUSViewController;

// Before each test, the wechat app id is set and Sina is configured. The service log is then
// cleared, so count() and last() in each test see only that test's calls.
class ShareUSViewControllerTest : public AccountFixture {
protected:
    static constexpr const char* wechatAppId = "wx0123456789abcdef";

    ShareUSViewControllerTest() {
        kit::Config::shared().set("wechat.appid", wechatAppId);
        kit::Services::social()->configureSina("7261935018", "sina-secret", "http://sns.example/sina2/callback");
        kit::ServiceLog::shared().clear();
    }

    // The page opened and left before the share record's reply is handled.
    void open() {
        page = kit::Storyboard::main()->instantiateAs<ShareUSViewController>("ShareUSViewController");
        stack = kit::make<kit::NavigationController>(page);
        window->setRootViewController(stack);
    }

    // Asks "share.index" for type "kelvora" on its own and returns the reply's "list", the record
    // the page should share. A failed wait is reported, and an empty value comes back.
    kit::Value shareRecord() {
        bool answered = false;
        kit::Value record;
        kelvora::ZTNetRequest::request().requestAction(
            "", kit::Value::dictionary({{"c", "share.index"}, {"type", "kelvora"}}), "", false, [&](kit::Value reply) {
                record = reply["list"];
                answered = true;
            });
        EXPECT_TRUE(waitFor([&] { return answered; }));
        return record;
    }

    std::shared_ptr<ShareUSViewController> page;
    std::shared_ptr<kit::NavigationController> stack;
};

TEST_F(ShareUSViewControllerTest, TheQrPictureReadsAsTheApplicationsLink) {
    open();
    ASSERT_TRUE(waitFor([&] { return !page->codeImage()->image().isNull(); }));
    std::string address = ShareUSViewController::codeAddress();
    // The address is the endpoint with c=share.qrcode, client=1 and the login token.
    EXPECT_EQ(address, server.endpoint() + "?c=share.qrcode&client=1&token=" + token);
    std::string stored = kit::ImageDownloader::shared().cacheFileFor(address);
    ASSERT_TRUE(std::filesystem::exists(stored));
    // The picture the downloader stored for that address must read back as the record's "url".
    EXPECT_EQ(testsupport::readQrCode(stored), shareRecord()["url"].stringValue());
    // The address is logged without the token.
    bool logged = false;
    for (const std::string& line : logLines()) {
        if (line.find("share.qrcode") == std::string::npos) continue;
        logged = true;
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
    // At least one "share.qrcode" line must exist, or the token check above would pass on no lines
    // at all.
    EXPECT_TRUE(logged);
}

TEST_F(ShareUSViewControllerTest, ButtonsWaitForTheRecordThenPostItToTheirPlatform) {
    open();
    ASSERT_TRUE(kit::Touch::tap(*page->wechatButton()));  // the reply is not handled yet
    // A tap before the record arrives posts nothing.
    EXPECT_EQ(kit::ServiceLog::shared().count("social.share"), 0u);
    // sourceDic turns into a dictionary once the record's reply is handled.
    ASSERT_TRUE(waitFor([&] { return page->sourceDic().isDictionary(); }));
    kit::Value record = shareRecord();

    struct Case {
        std::shared_ptr<kit::Button> button;
        const char* platform;
    };
    // Each button maps to one platform name. Each post carries the record's title, its description
    // as "text", and its image as "resourceUrl".
    for (const Case& c : {Case{page->wechatTimelineButton(), "wxtimeline"}, Case{page->wechatButton(), "wxsession"},
                          Case{page->sinaButton(), "sina"}}) {
        SCOPED_TRACE(c.platform);
        ASSERT_TRUE(kit::Touch::tap(*c.button));
        auto share = kit::ServiceLog::shared().last("social.share");
        ASSERT_TRUE(share);
        EXPECT_EQ(share->arguments["platform"].stringValue(), c.platform);
        EXPECT_EQ(share->arguments["title"].stringValue(), record["title"].stringValue());
        EXPECT_EQ(share->arguments["text"].stringValue(), record["description"].stringValue());
        EXPECT_EQ(share->arguments["resourceUrl"].stringValue(), record["image"].stringValue());
        EXPECT_TRUE(share->arguments["presented"].boolValue());
        // The wechat configuration is logged for every platform, Sina included, with the record's
        // url.
        auto wechat = kit::ServiceLog::shared().last("social.configureWechat");
        ASSERT_TRUE(wechat);
        EXPECT_EQ(wechat->arguments["appId"].stringValue(), wechatAppId);
        EXPECT_EQ(wechat->arguments["appSecret"].stringValue(), "");  // no secret set: the share still goes
        EXPECT_EQ(wechat->arguments["url"].stringValue(), record["url"].stringValue());
        ASSERT_TRUE(waitFor([] { return kit::AlertAnswer::frontmost() != nullptr; }));
        ASSERT_TRUE(kit::AlertAnswer::byTitle("发送"));
        settle();
        // Answering "发送" ends the exchange with no further alert recorded.
        EXPECT_TRUE(lastAlert().isNil());  // no alert follows the share here
    }
}

TEST_F(ShareUSViewControllerTest, ASetSecretReachesTheServiceButNeverTheLog) {
    // Set in config before open(), so it is in place when the buttons configure the service.
    const std::string secret = "0fabf4db4fc9e28984e52b5d08b5f9df";
    kit::Config::shared().set("wechat.appsecret", secret);
    open();
    ASSERT_TRUE(waitFor([&] { return page->sourceDic().isDictionary(); }));
    ASSERT_TRUE(kit::Touch::tap(*page->sinaButton()));
    EXPECT_EQ(kit::ServiceLog::shared().last("social.configureWechat")->arguments["appSecret"].stringValue(), secret);
    // Every log line is searched, not only the share lines.
    for (const std::string& line : logLines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(ShareUSViewControllerTest, AFailedRecordLeavesTheButtonsWithoutEffect) {
    // "share.index" fails with status 500 and a message, so the page never receives a record.
    server.registry().addAction("share.index", [](shop::Request&) { return shop::Reply::failure(500, "分享的内容不存在"); });
    open();
    ASSERT_TRUE(waitFor([&] { return !lastAlert().isNil(); }));
    // Dismisses the failure alert before tapping, so the tap reaches the button.
    kit::AlertAnswer::byIndex(0);
    settle();
    ASSERT_TRUE(kit::Touch::tap(*page->wechatButton()));
    // Without a record the button posts nothing.
    EXPECT_EQ(kit::ServiceLog::shared().count("social.share"), 0u);
}
