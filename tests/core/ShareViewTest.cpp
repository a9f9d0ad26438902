/*
 * Tests the share sheet from tap to outcome. A platform tap sends the caller's parameters to the
 * server's share.index action. The record that comes back is passed to the social service's share,
 * logged as "social.share". The service's confirm screen follows, then an alert reporting the
 * result. The fixture configures the social service, wraps share.index so each request's
 * parameters are recorded, and puts a SharingPage under a navigation controller. That page creates
 * the sheet at its first share, hands it new parameters on each share, and shows it. Other tests
 * cover how the share text is cut, dismissal without a request, error replies, the sheet's hold on
 * its page, and the server's record for each kind.
 */
#include "core/ShareView.h"

#include <gtest/gtest.h>

#include <mutex>

#include "core/ZTNetRequest.h"
#include "kit/net/HttpClient.h"
#include "kit/services/ServiceLog.h"
#include "kit/services/Services.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "shopserver/Reply.h"
#include "shopserver/Request.h"
#include "tests/support/ShopFixture.h"

using kelvora::ShareView;
using kit::Value;

namespace {

// A page that shares the way the application's pages do: the sheet made at the first share,
// kept for the page's life and added to the navigation controller's view.
class SharingPage : public kit::ViewController {
public:
    // Needs the page to be inside a navigation controller, whose view receives the sheet. Later
    // calls reuse the same sheet and only replace its parameters.
    void share(const Value& parameters) {
        if (!shareView) {
            shareView = kit::make<ShareView>();
            shareView->setPresentingController(shared_from_this());
            navigationController()->view()->addSubview(shareView);
        }
        shareView->setSrouceDic(parameters);
        shareView->show();
    }
    std::shared_ptr<ShareView> shareView;
};

// The id is left out when empty, as the parameterless kind in the last test needs.
Value shareParameters(const std::string& type, const std::string& id) {
    Value parameters = Value::dictionary({{"c", "share.index"}, {"type", type}});
    if (!id.empty()) parameters.set("id", id);
    return parameters;
}

}  // namespace

class ShareViewTest : public ShopFixture {
protected:
    // The social service is configured before the page and sheet exist. The log is cleared last,
    // so nothing from setup counts as a share.
    ShareViewTest() {
        auto social = kit::Services::social();
        social->configureWechat("wxf27fd0ec89ff1db0", "wechat-secret", "http://share.example/social");
        social->configureSina("7261935018", "sina-secret", "http://sns.example/sina2/callback");
        recordShareRequests();
        page = kit::make<SharingPage>();
        navigation = kit::make<kit::NavigationController>(page);
        window->setRootViewController(navigation);
        kit::ServiceLog::shared().clear();
    }

    // Wraps the server's share.index so that the test sees what each call carried.
    void recordShareRequests() {
        // Keeps the registered handler, so the wrapper can record each call and still answer as
        // the server would.
        auto original = server.registry().action("share.index");
        ASSERT_TRUE(original.has_value());
        server.registry().addAction("share.index", [this, handler = original->handler](shop::Request& q) {
            // The lock is needed because the server thread appends while the test thread reads.
            std::lock_guard lock(mutex);
            received.push_back(q.params().copy());
            return handler(q);
        });
    }

    // Replaces share.index outright. From then on, requests are no longer recorded in received.
    void replaceShareIndex(Value list) {
        server.registry().addAction("share.index", [list](shop::Request&) {
            return shop::Reply::success().list(list.copy());
        });
    }

    std::size_t receivedCount() {
        std::lock_guard lock(mutex);
        return received.size();
    }

    // Advances the clock by the sheet's animation, so it is fully shown before any tap.
    void openSheet(const Value& parameters) {
        page->share(parameters);
        advance(ShareView::animationDuration);
    }

    // Taps a platform and answers the platform's confirm screen; returns the alert that follows.
    std::string shareTo(const std::string& platformLabel, bool confirm) {
        EXPECT_TRUE(kit::Touch::tapText(*window, platformLabel)) << platformLabel;
        return answerServicePrompt(confirm ? "发送" : "取消");
    }

    Value lastShare() const {
        auto call = kit::ServiceLog::shared().last("social.share");
        // Gives a nil Value when no share was logged.
        return call ? call->arguments : Value();
    }

    std::mutex mutex;
    std::vector<Value> received;
    std::shared_ptr<SharingPage> page;
    std::shared_ptr<kit::NavigationController> navigation;
};

TEST_F(ShareViewTest, SharesTheRecordToEachPlatformAndReportsTheOutcome) {
    struct Case {
        const char* label;
        const char* platform;
        bool confirm;
        const char* alert;
    };
    // Confirming gives the success alert, and cancelling gives the failure alert. Both WeChat
    // targets and Sina Weibo are covered.
    const Case cases[] = {
        {"微信好友", "wxsession", true, "分享成功"},
        {"微信朋友圈", "wxtimeline", true, "分享成功"},
        {"新浪微博", "sina", true, "分享成功"},
        {"微信好友", "wxsession", false, "分享失败"},
        {"新浪微博", "sina", false, "分享失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.confirm ? " confirmed" : " cancelled"));
        // The log is cleared each pass, so lastShare can only be this pass's call.
        kit::ServiceLog::shared().clear();
        openSheet(shareParameters("goods", "4"));
        ASSERT_FALSE(page->shareView->isHidden());

        EXPECT_EQ(shareTo(c.label, c.confirm), c.alert);
        advance(ShareView::animationDuration);
        EXPECT_TRUE(page->shareView->isHidden());  // the platform tap closed the sheet

        Value share = lastShare();
        EXPECT_EQ(share["platform"].stringValue(), c.platform);
        EXPECT_EQ(share["text"].stringValue(), "资生堂红腰子精华原装进口，品质之选");
        EXPECT_EQ(share["image"].stringValue(), "");
        // The picture address goes out as resourceUrl, while the image field stays empty.
        EXPECT_EQ(share["resourceUrl"].stringValue(), server.baseAddress() + "images/goods-4_600x600.png");
        EXPECT_TRUE(share["presented"].boolValue());
        // Every platform, Sina Weibo too, sets both WeChat links to the record's address.
        auto social = kit::Services::social();
        EXPECT_EQ(social->wechatSessionUrl(), server.baseAddress() + "share?type=goods&id=4");
        EXPECT_EQ(social->wechatTimelineUrl(), social->wechatSessionUrl());
        // Dismisses the result alert, so the next pass starts with no alert up.
        ASSERT_TRUE(kit::AlertAnswer::byTitle("确定"));
    }
}

TEST_F(ShareViewTest, SendsTheCallersParametersEachTimeAndReusesTheSheet) {
    openSheet(shareParameters("goods", "4"));
    auto sheet = page->shareView;
    EXPECT_EQ(shareTo("微信好友", true), "分享成功");
    ASSERT_TRUE(kit::AlertAnswer::byTitle("确定"));

    openSheet(shareParameters("video", "2"));
    // The second share must reuse the first sheet object.
    EXPECT_EQ(page->shareView, sheet);
    EXPECT_EQ(shareTo("新浪微博", true), "分享成功");
    EXPECT_EQ(lastShare()["text"].stringValue(), "眼霜的正确用法眼霜的正确用法，跟着视频一起学。");

    std::lock_guard lock(mutex);
    ASSERT_EQ(received.size(), 2u);
    // Each request carries the action, client "1" and a token, besides the caller's own type and
    // id.
    for (std::size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i]["c"].stringValue(), "share.index");
        EXPECT_EQ(received[i]["client"].stringValue(), "1");
        EXPECT_TRUE(received[i].has("token"));
    }
    EXPECT_EQ(received[0]["type"].stringValue(), "goods");
    EXPECT_EQ(received[0]["id"].stringValue(), "4");
    EXPECT_EQ(received[1]["type"].stringValue(), "video");
    EXPECT_EQ(received[1]["id"].stringValue(), "2");
}

TEST_F(ShareViewTest, CloseButtonAndCoverHideTheSheetWithoutRequest) {
    openSheet(shareParameters("store", "1"));
    ASSERT_TRUE(kit::Touch::tapText(*window, "关闭"));
    advance(ShareView::animationDuration);
    EXPECT_TRUE(page->shareView->isHidden());

    openSheet(shareParameters("store", "1"));
    // Hits the cover above the panel. Like the close button, it hides the sheet with no request
    // and no share.
    kit::Touch::tap(*window, kit::Point{10, 10});  // on the cover, above the panel
    advance(ShareView::animationDuration);
    EXPECT_TRUE(page->shareView->isHidden());
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(receivedCount(), 0u);
    EXPECT_EQ(kit::ServiceLog::shared().count("social.share"), 0u);
}

TEST_F(ShareViewTest, AnErrorStatusOrAListThatIsNoRecordSharesNothing) {
    openSheet(shareParameters("goods", "99999"));
    ASSERT_TRUE(kit::Touch::tapText(*window, "微信好友"));
    // An id the server does not know brings back an error status, shown as an alert message.
    ASSERT_TRUE(waitFor([this] { return lastAlert().isDictionary(); }));
    EXPECT_EQ(lastAlert()["message"].stringValue(), "分享的内容不存在");
    ASSERT_TRUE(kit::AlertAnswer::byTitle("确定"));

    replaceShareIndex(Value::array({Value::dictionary({{"title", "x"}})}));
    openSheet(shareParameters("goods", "4"));
    // A list that is an array, not a record, gives no alert and no share. Waiting for one more
    // server request shows the reply was handled before the absence is checked.
    long long asked = serverRequests();
    ASSERT_TRUE(kit::Touch::tapText(*window, "新浪微博"));
    ASSERT_TRUE(waitForServerRequests(asked + 1));  // the reply has been handled
    EXPECT_TRUE(lastAlert().isNil());
    EXPECT_EQ(kit::ServiceLog::shared().count("social.share"), 0u);
}

TEST_F(ShareViewTest, NullFieldsCountAsMissingAndALongTextIsCutWholeCharacters) {
    std::string title(98, 'a');
    // The null url and image count as missing, so resourceUrl is empty and the earlier session
    // link is cleared. The 98 letters plus the emoji reach exactly 100 units, so the emoji stays
    // whole before the ellipsis.
    replaceShareIndex(Value::dictionary(
        {{"url", Value::null()}, {"title", title + "😀"}, {"description", "bc"}, {"image", Value::null()}}));
    kit::Services::social()->setWechatSessionUrl("http://old.example/");
    openSheet(shareParameters("article", "1"));
    EXPECT_EQ(shareTo("微信朋友圈", true), "分享成功");

    Value share = lastShare();
    EXPECT_EQ(share["text"].stringValue(), title + "😀...");
    EXPECT_EQ(share["resourceUrl"].stringValue(), "");
    EXPECT_EQ(kit::Services::social()->wechatSessionUrl(), "");
}

TEST(ShareViewText, TitleAndDescriptionCutAtOneHundredUnits) {
    struct Case {
        const char* name;
        Value record;
        std::string expected;
    };
    // The text is title then description. The cases fit counting UTF-16 code units with a limit of
    // 100. Exactly 100 units get "...", and 99 do not. A Han character counts 1 (50 + 51 is cut to
    // 100). An emoji counts 2: after 99 letters it would reach 101 and is dropped, and after 98 it
    // ends at 100 and is kept. Without a title there is no text at all.
    const std::string a60(60, 'a'), b40(40, 'b'), b39(39, 'b'), a99(99, 'a'), a98(98, 'a');
    std::string han50;
    for (int i = 0; i < 50; ++i) han50 += "汉";
    const Case cases[] = {
        {"exactly 100 gets the ellipsis", Value::dictionary({{"title", a60}, {"description", b40}}),
         a60 + b40 + "..."},
        {"99 stay as they are", Value::dictionary({{"title", a60}, {"description", b39}}), a60 + b39},
        {"longer is cut to 100", Value::dictionary({{"title", a60}, {"description", b40 + "ccc"}}),
         a60 + b40 + "..."},
        {"characters, not bytes", Value::dictionary({{"title", han50}, {"description", han50 + "汉"}}),
         han50 + han50 + "..."},
        {"emoji across the cut stays whole out", Value::dictionary({{"title", a99 + "😀"}, {"description", "x"}}),
         a99 + "..."},
        {"emoji ending at the cut stays whole in", Value::dictionary({{"title", a98 + "😀"}, {"description", "x"}}),
         a98 + "😀..."},
        {"no title, no text", Value::dictionary({{"description", "desc"}}), ""},
        {"null title, no text", Value::dictionary({{"title", Value::null()}, {"description", "desc"}}), ""},
        {"no description, the title alone", Value::dictionary({{"title", "标题"}, {"description", Value::null()}}),
         "标题"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShareView::shareText(c.record), c.expected) << c.name;
    }
}

TEST_F(ShareViewTest, TheSheetDoesNotKeepAClosedPageAlive) {
    auto pushed = kit::make<SharingPage>();
    navigation->pushViewController(pushed, false);
    pushed->share(shareParameters("goods", "4"));
    advance(ShareView::animationDuration);
    std::weak_ptr<ShareView> sheet = pushed->shareView;
    std::weak_ptr<SharingPage> weakPage = pushed;
    // While the page lives, the sheet reports it as its presenting controller.
    EXPECT_EQ(sheet.lock()->presentingController(), pushed);

    kit::Touch::tapText(*window, "关闭");
    advance(ShareView::animationDuration);
    navigation->popViewController(false);
    // Popping and dropping the last pointer must free the page, even though the sheet still refers
    // to it.
    pushed.reset();
    advance(1);
    EXPECT_TRUE(weakPage.expired());

    // The sheet lives on in the navigation controller's view and still shares, over nothing.
    auto stillThere = sheet.lock();
    ASSERT_TRUE(stillThere);
    // Once the page is gone, the sheet reports no presenting controller and shares without one, so
    // presented is false.
    EXPECT_EQ(stillThere->presentingController(), nullptr);
    stillThere->show();
    advance(ShareView::animationDuration);
    EXPECT_EQ(shareTo("微信好友", true), "分享成功");
    EXPECT_FALSE(lastShare()["presented"].boolValue());
}

TEST_F(ShareViewTest, ServerAnswersARecordForEveryKindAndItsLinkOpensAPage) {
    struct Case {
        const char* type;
        const char* id;
        const char* title;
        const char* image;
    };
    // One case for each kind the server knows. Variant id 101 answers with its goods picture, and
    // the last kind is asked with no id.
    const Case cases[] = {
        {"goods", "4", "资生堂红腰子精华", "images/goods-4_600x600.png"},
        {"goods", "101", "花王妙而舒纸尿裤 54片", "images/goods-1_600x600.png"},  // a variant's id
        {"store", "2", "首尔美妆铺", "images/store-2_200x200.png"},
        {"video", "1", "三分钟学会日系淡妆", "images/video-1_640x360.png"},
        {"article", "1", "日本药妆店必买清单", "images/article-1_750x400.png"},
        {"activity", "1", "母亲节感恩特惠", "images/activity-1_750x300.png"},
        {"coupon", "1", "新人专享券", "images/coupon-1_600x240.png"},
        {"pay", "17", "我在Kelvora全球购下单了", "images/share-pay_300x300.png"},
        {"kelvora", "", "Kelvora全球购", "images/share-kelvora_300x300.png"},
    };
    auto& net = kelvora::ZTNetRequest::request();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.id);
        Value reply;
        // Calls share.index straight through the request layer. The callback stores the reply, and
        // the wait ends once it is a dictionary.
        net.requestAction("", shareParameters(c.type, c.id), "", false, [&](Value r) { reply = r; });
        ASSERT_TRUE(waitFor([&] { return reply.isDictionary(); }));
        Value list = reply["list"];
        EXPECT_EQ(list["title"].stringValue(), c.title);
        EXPECT_FALSE(list["description"].stringValue().empty());
        EXPECT_EQ(list["image"].stringValue(), server.baseAddress() + c.image);

        // Fetches the record's link with a timeout of 5. The page must answer 200 and contain the
        // record's title.
        kit::HttpResponse page = kit::HttpClient::shared().getBlocking(list["url"].stringValue(), 5);
        EXPECT_EQ(page.status, 200);
        EXPECT_NE(page.text().find(c.title), std::string::npos);
    }
}
