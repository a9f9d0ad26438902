/*
 * Exercises the ZTNetRequest request layer against the fixture's shop server. requestAction and
 * uploadImage add client and token to the caller's parameters and send them. They route each reply
 * by its status either to the completion or to a failure block told a RequestFailureKind, with
 * alerts, logout and a login screen for some statuses. Replies of read actions are stored under
 * cacheKey and served only while offline; actions that change data are never stored. getToken
 * retries after failures other than the shop's refusal, with pauses that double up to a bound and
 * at most one request on its way. Tests drive the clock with advance and wait with waitFor and
 * waitForIdle.
 */
#include "core/ZTNetRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "kit/foundation/Config.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/ModalAlert.h"
#include "kit/ui/ProgressHUD.h"
#include "kit/ui/ViewController.h"
#include "shopserver/Reply.h"
#include "shopserver/Request.h"
#include "tests/support/AnswerDroppingProxy.h"
#include "tests/support/ShopFixture.h"

using kelvora::ZTNetRequest;
using kit::Value;

namespace {

// Records the parameters of every call of an action on the server side.
struct Received {
    // add and size take the lock because actions record from the server side while the test reads.
    // Tests index calls directly only after the reply has arrived.
    std::mutex mutex;
    std::vector<Value> calls;
    void add(const Value& params) {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(params.copy());
    }
    std::size_t size() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls.size();
    }
};

const char* const kPortalJson = R"({"errmsg":"请先登录无线网络","login_url":"http://10.1.1.1/portal"})";

}  // namespace

class ZTNetRequestTest : public ShopFixture {
protected:
    // The stored UserToken is what the layer sends. Binding it to a created user lets uploads
    // through.
    ZTNetRequestTest() {
        kit::UserDefaults::standard().setObject("UserToken", "server-token-123");
        // A logged-in shopper's token: the server admits an upload only from such a token's head.
        server.bindToken("server-token-123", server.createUser("13900000123", "pass-word"));
        server.registry().addAction("test.echo", [this](shop::Request& q) {
            received.add(q.params());
            return shop::Reply::success().list(Value::dictionary({{"page", q.text("page")}}));
        });
        // Fails with the requested code and a message ending in that code, so code 500 gives the
        // message "出错了500".
        server.registry().addAction("test.status", [](shop::Request& q) {
            return shop::Reply::failure(static_cast<int>(q.param("code").integerValue()), "出错了" + q.text("code"));
        });
        server.registry().addAction("test.textStatus", [](shop::Request&) {
            // The status arrives as the text "200" rather than a number.
            return shop::Reply::raw(200, "application/json", R"({"status":"200","list":[1]})");
        });
        server.registry().addAction("test.notJson", [](shop::Request&) {
            return shop::Reply::raw(200, "text/html", "<html>oops</html>");
        });
        // Valid JSON that is not an object, so it cannot carry a status.
        server.registry().addAction("test.array", [](shop::Request&) {
            return shop::Reply::raw(200, "application/json", "[1,2,3]");
        });
        // A sign-in portal's own JSON: an object with a message but no status.
        server.registry().addAction("test.portal", [](shop::Request&) {
            return shop::Reply::raw(200, "application/json", kPortalJson);
        });
    }

    ZTNetRequest& net() { return ZTNetRequest::request(); }

    // Sends and waits for the reply: the reply given to the completion, or nil.
    Value send(const Value& params, bool cache = false, const std::string& hud = "", bool* failed = nullptr) {
        Value got;
        bool done = false;
        net().requestAction("", params, hud, cache, [&](Value reply) { got = reply; done = true; },
                            [&] { done = true; if (failed) *failed = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return got;
    }

    // Asks with the cache flag while offline: true when the completion ran, false when the
    // failure block ran instead.
    bool answeredOffline(const Value& params) {
        // Leaves the layer offline; callers turn it back on where later steps need the network.
        // Nothing is awaited before the check, so exactly one block must have run before
        // requestAction returned.
        net().setNetworkStatus(false);
        bool served = false, failed = false;
        net().requestAction("", params, "", true, [&](Value) { served = true; }, [&] { failed = true; });
        EXPECT_NE(served, failed) << "one of the two blocks, once";
        return served;
    }

    Received received;
};

TEST_F(ZTNetRequestTest, SendsCallerParametersWithClientAndTokenAndCallsBackOnSuccess) {
    Value params = Value::dictionary({{"c", "test.echo"}, {"page", 2}, {"keyword", "奶粉 & 尿裤"}});
    // The text containing Chinese characters and "&" must reach the server unchanged.
    Value reply = send(params);
    ASSERT_TRUE(reply.isDictionary());
    EXPECT_EQ(reply["list"]["page"].text(), "2");
    ASSERT_EQ(received.size(), 1u);
    Value sent = received.calls[0];
    EXPECT_EQ(sent["client"].text(), "1");
    EXPECT_EQ(sent["token"].text(), "server-token-123");
    EXPECT_EQ(sent["keyword"].text(), "奶粉 & 尿裤");
    // The layer adds client and token to its own copy, so the caller's dictionary gains neither.
    EXPECT_FALSE(params.has("client"));  // the caller's dictionary is left alone
}

TEST_F(ZTNetRequestTest, TokenIndexCarriesNeitherClientNorTokenFromTheLayer) {
    // token.index is sent without the layer's additions. Its client comes from getToken itself,
    // its token is empty, its channel is AppStore, and uid is included only once a user is logged
    // in. The token in the reply is stored as UserToken.
    server.registry().addAction("token.index", [this](shop::Request& q) {
        received.add(q.params());
        return shop::Reply::success().set("token", "fresh-token").set("update", Value::dictionary());
    });
    Value reply;
    net().getToken([&](Value r) { reply = r; });
    ASSERT_TRUE(waitFor([&] { return reply.isDictionary(); }));
    Value sent = received.calls.at(0);
    EXPECT_EQ(sent["client"].text(), "1");  // getToken's own parameter
    EXPECT_EQ(sent["token"].text(), "");    // the layer added no token
    EXPECT_EQ(sent["channel"].text(), "AppStore");
    EXPECT_FALSE(sent.has("uid"));
    EXPECT_EQ(kit::UserDefaults::standard().stringForKey("UserToken"), "fresh-token");

    received.calls.clear();
    logIn("77");
    net().getToken([&](Value r) { reply = r; });
    ASSERT_TRUE(waitFor([&] { return received.size() == 1; }));
    EXPECT_EQ(received.calls[0]["uid"].text(), "77");
}

// The server's token.index: refuses over HTTP while `refusing`, and holds each request at the
// gate while it is shut, so a test can act while a request is on its way.
struct TokenServer {
    // shut holds each action at the gate through the condition variable. refusing and asked are
    // atomics because both sides touch them without the mutex.
    std::mutex mutex;
    std::condition_variable opened;
    bool shut = false;
    std::atomic<bool> refusing{true};
    std::atomic<int> asked{0};

    void install(shop::ShopServer& server) {
        server.registry().addAction("token.index", [this](shop::Request&) {
            ++asked;
            std::unique_lock lock(mutex);
            // The wait releases the mutex while shut is true, so setShut can take it, and it
            // checks shut again after every wake.
            opened.wait(lock, [this] { return !shut; });
            if (refusing) return shop::Reply::httpError(503, "busy");
            return shop::Reply::success().set("token", "late-token").set("update", Value::dictionary());
        });
    }
    // The flag changes under the lock and the notification follows its release, so a waiting
    // action cannot miss the change.
    void setShut(bool value) {
        {
            std::lock_guard lock(mutex);
            shut = value;
        }
        opened.notify_all();
    }
};

// The first call fails at once. Each retry must not leave even 0.01 s before its pause ends, and
// must leave when the pause ends. The pause starts at tokenRetryFirstPause and doubles each round
// up to tokenRetryLongestPause. After seven updates it must equal that bound, so the bound is at
// most 128 times the first pause.
TEST_F(ZTNetRequestTest, ARefusedTokenIsAskedAgainAfterGrowingBoundedPausesUntilItComes) {
    TokenServer token;
    token.install(server);
    int failures = 0;
    Value answer;
    net().getToken([&](Value reply) { answer = reply; }, [&] { ++failures; });
    ASSERT_TRUE(waitFor([&] { return failures == 1; }));
    double pause = ZTNetRequest::tokenRetryFirstPause;
    for (int round = 2; round <= 8; ++round) {
        advance(pause - 0.01);
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(token.asked.load(), round - 1) << "asked again before its pause of " << pause << " s";
        advance(0.01);
        ASSERT_TRUE(waitFor([&] { return failures == round; })) << "not asked again after " << pause << " s";
        pause = std::min(pause * 2, ZTNetRequest::tokenRetryLongestPause);
    }
    EXPECT_EQ(pause, ZTNetRequest::tokenRetryLongestPause) << "the pauses grew to their bound";

    // Once the server answers, the next scheduled retry brings the answer to the original
    // completion with no further call. No more requests go out after that, so asked stops at nine:
    // eight refused and one answered.
    token.refusing = false;
    advance(pause);
    ASSERT_TRUE(waitFor([&] { return answer.isDictionary(); })) << "the answer reaches the caller by itself";
    EXPECT_EQ(ZTNetRequest::userToken(), "late-token");
    advance(ZTNetRequest::tokenRetryLongestPause * 2);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(token.asked.load(), 9) << "a token once received is not asked for again";
}

// A retry on its way counts as asking: a network change and the home shown again meanwhile send
// nothing more, and asking during a pause sends at once, in place of the retry.
TEST_F(ZTNetRequestTest, ARetriedTokenRequestOnItsWayIsNotAskedTwice) {
    TokenServer token;
    token.install(server);
    int failures = 0, answers = 0;
    auto ask = [&] { net().getToken([&](Value) { ++answers; }, [&] { ++failures; }); };
    ask();
    ASSERT_TRUE(waitFor([&] { return failures == 1; }));
    // An ask made during a pause goes out at once and takes the place of the scheduled retry, so
    // after the first pause only two requests have gone out.
    ask();  // during the pause: at once
    ASSERT_TRUE(waitFor([&] { return failures == 2; }));
    EXPECT_EQ(token.asked.load(), 2);
    advance(ZTNetRequest::tokenRetryFirstPause);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(token.asked.load(), 2) << "the retry replaced by the request asked again";

    token.setShut(true);
    // The pause doubled after the second failure, so the next retry leaves after twice the first
    // pause and is held at the closed gate.
    advance(ZTNetRequest::tokenRetryFirstPause * 2);  // the retry goes out and waits at the server
    ASSERT_TRUE(waitFor([&] { return token.asked.load() == 3; }));
    EXPECT_TRUE(net().isAskingForToken());
    // While that retry is on its way, isAskingForToken is true and these two asks send nothing.
    // The single answer reaches the completion once.
    ask();  // the network came back
    ask();  // the home was shown again
    token.refusing = false;
    token.setShut(false);
    ASSERT_TRUE(waitFor([&] { return answers == 1; }));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(token.asked.load(), 3);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(failures, 2);
}

// The failure block is told why, request by request, on every path of a request and an upload.
TEST_F(ZTNetRequestTest, TheFailureBlockIsToldWhyEachRequestFailed) {
    using Kind = kelvora::RequestFailureKind;
    // Answers according to the "as" parameter: an HTML page, the portal's JSON, or otherwise a
    // refusal with status 500.
    server.registry().addAction("member.uploadAvatar", [](shop::Request& q) {
        if (q.text("as") == "page") return shop::Reply::raw(200, "text/html", "<html>login to the wifi</html>");
        if (q.text("as") == "portal") return shop::Reply::raw(200, "application/json", kPortalJson);
        return shop::Reply::failure(500, "头像上传失败");
    });
    struct Case {
        const char* name;
        std::function<void(ZTNetRequest::Failure)> send;
        Kind kind;
    };
    // Each helper returns a sender that takes the failure block, so a case can change the endpoint
    // or the network around the call.
    auto get = [this](const char* action, bool cache) {
        return [this, action, cache](ZTNetRequest::Failure failure) {
            net().requestAction("", Value::dictionary({{"c", action}, {"code", 500}}), "", cache, [](Value) {},
                                std::move(failure));
        };
    };
    auto upload = [this](const char* as) {
        return [this, as](ZTNetRequest::Failure failure) {
            net().uploadImage("", Value::dictionary({{"c", "member.uploadAvatar"}, {"as", as}}), kit::Bytes{0xFF},
                              [](Value) {}, std::move(failure));
        };
    };
    auto offline = [this](bool cache) {
        return [this, cache](ZTNetRequest::Failure failure) {
            // The network is back on as soon as the call returns, so the layer must decide Offline
            // when requestAction is called.
            net().setNetworkStatus(false);
            net().requestAction("", Value::dictionary({{"c", "test.echo"}, {"page", 9}}), "", cache, [](Value) {},
                                std::move(failure));
            net().setNetworkStatus(true);
        };
    };
    auto unreachable = [this](std::function<void(ZTNetRequest::Failure)> send) {
        return [this, send](ZTNetRequest::Failure failure) {
            // Port 1 on the local host gives a transport failure. The endpoint is restored right
            // after send, so it is read when the call is made.
            kit::Config::shared().set("shop.endpoint", "http://127.0.0.1:1/index.php");
            send(std::move(failure));
            kit::Config::shared().set("shop.endpoint", server.endpoint());
        };
    };
    // The shop acts on the request, and its answer is lost on the way back.
    auto proxy = std::make_shared<AnswerDroppingProxy>(server.baseAddress());
    auto answerLost = [this, proxy](const char* action, std::function<void(ZTNetRequest::Failure)> send) {
        return [this, proxy, action, send](ZTNetRequest::Failure failure) {
            kit::Config::shared().set("shop.endpoint", proxy->url("/index.php"));
            proxy->dropNext(action);
            send(std::move(failure));
            kit::Config::shared().set("shop.endpoint", server.endpoint());
        };
    };
    auto change = [this](ZTNetRequest::Failure failure) {
        net().requestAction("", Value::dictionary({{"c", "cart.add"}, {"goodsid", "101"}}), "", false, [](Value) {},
                            std::move(failure));
    };
    const Case cases[] = {
        {"a change's answer lost", answerLost("cart.add", change), Kind::AnswerLost},
        {"an upload's answer lost", answerLost("member.uploadAvatar", upload("refusal")), Kind::AnswerLost},
        {"refusal", get("test.status", false), Kind::Refused},
        {"a page that is not JSON", get("test.notJson", false), Kind::Unreadable},
        {"JSON that is not an object", get("test.array", false), Kind::Unreadable},
        {"a portal's JSON object", get("test.portal", false), Kind::Unreadable},
        {"no server", unreachable(get("test.echo", false)), Kind::Transport},
        {"offline, nothing stored", offline(true), Kind::Offline},
        {"offline, no cache", offline(false), Kind::Offline},
        {"upload refused", upload("refusal"), Kind::Refused},
        {"upload answered by a page", upload("page"), Kind::Unreadable},
        {"upload answered by a portal's JSON", upload("portal"), Kind::Unreadable},
        {"upload without a server", unreachable(upload("refusal")), Kind::Transport},
    };
    // Each case must reach its failure block exactly once and with its own kind. Alerts are
    // dismissed and a second passes so that nothing carries over into the next case.
    for (const Case& c : cases) {
        std::vector<Kind> kinds;
        c.send([&](Kind kind) { kinds.push_back(kind); });
        ASSERT_TRUE(waitFor([&] { return !kinds.empty(); })) << c.name;
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(kinds, std::vector<Kind>{c.kind}) << c.name;
        kit::ModalAlert::dismissAllWithoutAnswer();
        advance(1);
    }
}

// A captive portal answers every address with its own page, or its own JSON, and status 200: the
// launch's token request is asked again as when no reply came, so the home fills once the network
// is the shop's. The shop's own refusal, shown to the shopper, is not repeated.
TEST_F(ZTNetRequestTest, ATokenAnsweredByAnythingButTheShopIsAskedAgainARefusalIsNot) {
    // A portal's page or JSON counts as unreadable: getToken asks again after the first pause and
    // gets a token on the second ask. The shop's refusal is not asked again, so asked stays 1 and
    // no answer comes. resetShared between cases discards the layer's retry state.
    struct Case {
        const char* name;
        shop::Reply first;
        kelvora::RequestFailureKind kind;
        int askedAfterThePause;
    };
    const Case cases[] = {
        {"a captive portal's page", shop::Reply::raw(200, "text/html", "<html>wifi login</html>"),
         kelvora::RequestFailureKind::Unreadable, 2},
        {"a sign-in portal's JSON", shop::Reply::raw(200, "application/json", kPortalJson),
         kelvora::RequestFailureKind::Unreadable, 2},
        {"the shop's refusal", shop::Reply::failure(500, "系统维护"), kelvora::RequestFailureKind::Refused, 1},
    };
    for (const Case& c : cases) {
        std::atomic<int> asked{0};
        // asked and c are captured by reference, which holds because every wait in a case ends
        // before the loop moves on.
        server.registry().addAction("token.index", [&asked, &c](shop::Request&) {
            if (++asked == 1) return c.first;
            return shop::Reply::success().set("token", "after-portal").set("update", Value::dictionary());
        });
        std::vector<kelvora::RequestFailureKind> failures;
        Value answer;
        net().getToken([&](Value reply) { answer = reply; },
                       [&](kelvora::RequestFailureKind kind) { failures.push_back(kind); });
        ASSERT_TRUE(waitFor([&] { return !failures.empty(); })) << c.name;
        EXPECT_EQ(failures, std::vector<kelvora::RequestFailureKind>{c.kind}) << c.name;
        kit::ModalAlert::dismissAllWithoutAnswer();
        advance(ZTNetRequest::tokenRetryFirstPause);
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(asked.load(), c.askedAfterThePause) << c.name;
        EXPECT_EQ(answer.isDictionary(), c.askedAfterThePause == 2) << c.name;
        ZTNetRequest::resetShared();
    }
    EXPECT_EQ(ZTNetRequest::userToken(), "after-portal");
}

// Only an object with a status is the shop's answer. Anything else that arrives with status 200
// (a portal's own JSON, an array, a bare value) is not a refusal: nothing of it is shown, no login
// ends, nothing is kept for offline, and the caller is told it was unreadable.
TEST_F(ZTNetRequestTest, RepliesThatAreNotTheShopsShowNothingEndNoLoginAndAreNotKept) {
    // Each body comes with status 200 but is not the shop's answer: a missing or null status, a
    // status that is non-numeric text, an object or a boolean, an array, a bare number, a bare
    // string, or null.
    const char* const bodies[] = {
        kPortalJson,
        R"({"status":null,"errmsg":"请先登录无线网络"})",
        R"({"status":"fail","errmsg":"请先登录无线网络"})",
        R"({"status":{"code":403},"errmsg":"请先登录无线网络"})",
        R"({"status":true,"errmsg":"请先登录无线网络"})",
        R"({"status":false,"errmsg":"请先登录无线网络"})",
        R"(["status",403])",
        "403",
        R"("请先登录无线网络")",
        "null",
    };
    for (const char* body : bodies) {
        server.registry().addAction("test.other", [body](shop::Request&) {
            return shop::Reply::raw(200, "application/json", body);
        });
        // Set before each body, so a logout caused by that body would show as NO.
        kit::UserDefaults::standard().setObject("LoginFlag", "YES");
        Value params = Value::dictionary({{"c", "test.other"}});
        std::vector<kelvora::RequestFailureKind> kinds;
        bool answered = false;
        net().requestAction("", params, "", true, [&](Value) { answered = true; },
                            [&](kelvora::RequestFailureKind kind) { kinds.push_back(kind); });
        ASSERT_TRUE(waitFor([&] { return answered || !kinds.empty(); })) << body;
        ASSERT_TRUE(waitForIdle());
        EXPECT_FALSE(answered) << body;
        EXPECT_EQ(kinds, std::vector<kelvora::RequestFailureKind>{kelvora::RequestFailureKind::Unreadable}) << body;
        EXPECT_TRUE(lastAlert().isNil()) << body << " shown as the shop's: " << lastAlert().description();
        EXPECT_EQ(kit::UserDefaults::standard().stringForKey("LoginFlag"), "YES") << body;
        EXPECT_EQ(root->presentedViewController(), nullptr) << body;
        // Asking offline with the same parameters must get no answer, showing that nothing of the
        // body was stored.
        EXPECT_FALSE(answeredOffline(params)) << body;
        net().setNetworkStatus(true);
        kit::ModalAlert::dismissAllWithoutAnswer();
        if (root->presentedViewController()) root->dismissViewController(false);
        advance(1);
    }
}

// A refusal without a message text (a body that is not JSON counts as status 0) is logged, and
// shows no alert with nothing to read.
TEST_F(ZTNetRequestTest, StatusIsReadFromTextAndRefusalsWithoutAMessageShowNoAlert) {
    // A status given as the text "200" counts as success.
    EXPECT_TRUE(send(Value::dictionary({{"c", "test.textStatus"}})).isDictionary());

    server.registry().addAction("test.silent", [](shop::Request&) {
        return shop::Reply::raw(200, "application/json", R"({"status":"517","errmsg":""})");
    });
    // A body that is not JSON, an array, and status 517 with an empty errmsg all fail with a nil
    // reply and no alert. The 517 case is logged with its status.
    for (const char* action : {"test.notJson", "test.array", "test.silent"}) {
        bool failed = false;
        Value reply = send(Value::dictionary({{"c", action}}), false, "", &failed);
        EXPECT_TRUE(reply.isNil()) << action;
        EXPECT_TRUE(failed) << action;
        EXPECT_TRUE(lastAlert().isNil()) << action;
    }
    std::vector<std::string> lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("refused without a message, status 517") != std::string::npos;
    }));
}

// The statuses that end the login still end it without a message, but show nothing to read.
TEST_F(ZTNetRequestTest, LoginEndingStatusesWithoutAMessageLogOutWithoutAnEmptyAlert) {
    server.registry().addAction("test.bare", [](shop::Request& q) {
        return shop::Reply::raw(200, "application/json", R"({"status":)" + q.text("code") + "}");
    });
    // Without a message, 402, 403 and 404 still set LoginFlag to NO. 402 and 403 present the login
    // screen and 404 does not. None of them shows an alert.
    for (int status : {402, 403, 404}) {
        kit::UserDefaults::standard().setObject("LoginFlag", "YES");
        bool failed = false;
        send(Value::dictionary({{"c", "test.bare"}, {"code", status}}), false, "", &failed);
        EXPECT_TRUE(failed) << status;
        EXPECT_EQ(kit::UserDefaults::standard().stringForKey("LoginFlag"), "NO") << status;
        EXPECT_EQ(root->presentedViewController() != nullptr, status != 404) << status;
        EXPECT_TRUE(lastAlert().isNil()) << status << ": " << lastAlert().description();
        kit::ModalAlert::dismissAllWithoutAnswer();
        if (root->presentedViewController()) root->dismissViewController(false);
        advance(1);
    }
}

TEST_F(ZTNetRequestTest, ErrorStatusesLogOutPresentLoginAndAlertAsTheTableSays) {
    struct Case {
        int status;
        bool loggedOut;
        bool loginShown;
        bool titled;
    };
    // Only 200 is success: another 2xx status is an error like any other.
    for (Case c : {Case{402, true, true, true}, Case{403, true, true, true}, Case{404, true, false, false},
                   Case{500, false, false, true}, Case{201, false, false, true}, Case{204, false, false, true}}) {
        kit::UserDefaults::standard().setObject("LoginFlag", "YES");
        bool called = false;
        bool failed = false;
        net().requestAction("", Value::dictionary({{"c", "test.status"}, {"code", c.status}}), "", false,
                            [&](Value) { called = true; }, [&] { failed = true; });
        ASSERT_TRUE(waitFor([&] { return failed; })) << c.status;
        EXPECT_FALSE(called);
        EXPECT_EQ(kit::UserDefaults::standard().stringForKey("LoginFlag"), c.loggedOut ? "NO" : "YES") << c.status;
        EXPECT_EQ(root->presentedViewController() != nullptr, c.loginShown) << c.status;
        Value alert = lastAlert();
        EXPECT_EQ(alert["message"].text(), "出错了" + std::to_string(c.status));
        EXPECT_EQ(alert["title"].isNull(), !c.titled) << c.status;
        if (c.titled) {
            EXPECT_EQ(alert["title"].text(), "温馨提示");
        }
        kit::ModalAlert::dismissAllWithoutAnswer();
        if (root->presentedViewController()) root->dismissViewController(false);
        advance(1);
    }
}

// The online reply is stored with the cache flag on. A second online call still reaches the
// server, for two calls in all, even after the stored entry was replaced with stale data.
TEST_F(ZTNetRequestTest, OnlineRepliesAreStoredButTheCacheIsNeverReadWhileOnline) {
    Value params = Value::dictionary({{"c", "test.echo"}, {"page", 1}});
    send(params, true);
    EXPECT_EQ(net().cache().getDataForURL(ZTNetRequest::cacheKey(params))["list"]["page"].text(), "1");
    net().cache().setData(Value::dictionary({{"status", 200}, {"list", "stale"}}), ZTNetRequest::cacheKey(params));
    Value reply = send(params, true);
    EXPECT_EQ(reply["list"]["page"].text(), "1");
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(ZTNetRequestTest, OfflineAnswersFromTheCacheBeforeReturningOrShowsTheOfflineText) {
    Value params = Value::dictionary({{"c", "test.echo"}, {"page", 3}});
    send(params, true);
    net().setNetworkStatus(false);

    Value cached;
    // Offline with a stored reply, the completion runs before requestAction returns, so cached is
    // read without waiting.
    net().requestAction("", params, "加载中", true, [&](Value reply) { cached = reply; });
    EXPECT_EQ(cached["list"]["page"].text(), "3");  // before requestAction returned

    bool failed = false;
    net().requestAction("", Value::dictionary({{"c", "test.echo"}, {"page", 4}}), "", true, [](Value) {},
                        [&] { failed = true; });
    EXPECT_TRUE(failed);  // nothing stored: nothing happens but the failure block

    // Without the cache flag, the completion never runs, and the shared HUD shows the offline text
    // for about a second. The server saw only the first, online request.
    net().requestAction("", params, "", false, [](Value) { FAIL(); });
    ASSERT_NE(net().hud(), nullptr);
    EXPECT_EQ(net().hud()->labelText(), "请连接网络");
    EXPECT_TRUE(net().hud()->isShowing());
    advance(1.1);
    EXPECT_FALSE(net().hud()->isShowing());
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(ZTNetRequestTest, AnErrorReplyIsNotKeptToBeReplayedOfflineAsASuccess) {
    Value params = Value::dictionary({{"c", "test.status"}, {"code", 500}});
    bool failed = false;
    send(params, true, "", &failed);
    ASSERT_TRUE(failed);
    kit::ModalAlert::dismissAllWithoutAnswer();
    // A 500 reply sent with the cache flag must not be stored; otherwise it would come back
    // offline as a success.
    EXPECT_FALSE(answeredOffline(params)) << "the server's refusal came back offline as a success";
}

TEST_F(ZTNetRequestTest, CacheKeysLeaveOutClientAndTokenButSeparateUsers) {
    Value params = Value::dictionary({{"c", "home.getArtVideo"}, {"page", 2}});
    std::string anonymous = ZTNetRequest::cacheKey(params);
    // The key is the endpoint followed by "/name:value" pieces for the parameters other than
    // client and token. A logged-in user adds member_id first, so user 42 gives
    // endpoint/member_id:42/c:home.getArtVideo/page:2.
    EXPECT_EQ(anonymous, server.endpoint() + "/c:home.getArtVideo/page:2");
    logIn("42");
    EXPECT_EQ(ZTNetRequest::cacheKey(params), server.endpoint() + "/member_id:42/c:home.getArtVideo/page:2");
    EXPECT_EQ(ZTNetRequest::combinationParams(Value::dictionary()), "");
}

// After the server's 402 logs user 42 out, an offline request with the same parameters must not
// receive user 42's stored reply.
TEST_F(ZTNetRequestTest, AfterALogoutByTheServerTheUsersCachedRepliesAreNotServedOffline) {
    logIn("42");
    Value params = Value::dictionary({{"c", "test.echo"}, {"page", 5}});
    EXPECT_EQ(send(params, true)["list"]["page"].text(), "5");
    bool failed = false;
    send(Value::dictionary({{"c", "test.status"}, {"code", 402}}), false, "", &failed);
    ASSERT_TRUE(failed);
    ASSERT_EQ(kit::UserDefaults::standard().stringForKey("LoginFlag"), "NO");
    kit::ModalAlert::dismissAllWithoutAnswer();
    EXPECT_FALSE(answeredOffline(params)) << "the logged-out device got the previous user's reply";
}

TEST_F(ZTNetRequestTest, ChangeActionsAreNeverAnsweredFromTheCache) {
    server.registry().addAction("favorite.favAddOrRemove",
                                [](shop::Request&) { return shop::Reply::success().set("count", 5); });
    Value params = Value::dictionary({{"c", "favorite.favAddOrRemove"}, {"id", "9"}});
    // With the cache flag on, favorite.favAddOrRemove is still not stored, and offline its
    // completion never runs.
    send(params, true);
    EXPECT_TRUE(net().cache().getDataForURL(ZTNetRequest::cacheKey(params)).isNil());
    net().setNetworkStatus(false);
    bool called = false;
    net().requestAction("", params, "", true, [&](Value) { called = true; });
    EXPECT_FALSE(called);
}

TEST_F(ZTNetRequestTest, AReplyLandingAfterALogoutIsStoredUnderTheUserWhoSentTheRequest) {
    logIn("42");
    Value params = Value::dictionary({{"c", "test.echo"}, {"page", 6}});
    // The key is taken when the request is sent. Logging out before the reply arrives stores it
    // under the sender's member_id key, not under the key computed afterwards, and an offline ask
    // made after the logout is not answered from it.
    std::string sendersKey = ZTNetRequest::cacheKey(params);
    bool done = false;
    net().requestAction("", params, "", true, [&](Value) { done = true; }, [&] { done = true; });
    kit::UserDefaults::standard().setObject("LoginFlag", "NO");  // before the reply is handled
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(net().cache().getDataForURL(ZTNetRequest::cacheKey(params)).isNil())
        << "the sender's reply was kept for whoever is logged in now";
    EXPECT_EQ(net().cache().getDataForURL(sendersKey)["list"]["page"].text(), "6");
    EXPECT_FALSE(answeredOffline(params));
}

// What the application sends to change data is never stored nor replayed offline, whatever cache
// flag the caller passed; reads that share a module with them still are.
TEST_F(ZTNetRequestTest, TheActionsThatChangeDataAreNeverReplayedAndReadsAre) {
    struct Case {
        const char* action;
        bool changes;
    };
    // Matching is by whole action, not by module or by wording in the name. cart.add is a change,
    // yet goods.addToCart, coupon.couponShare and coupon.getCouponList are reads, so they are
    // stored and replayed.
    const Case cases[] = {
        {"coupon.couponShareSuccess", true}, {"user.login", true},        {"user.logout", true},
        {"user.thirdLogin", true},           {"user.register", true},     {"user.forget", true},
        {"user.modifypasswd", true},         {"user.bind", true},         {"send.register", true},
        {"send.forget", true},               {"send.modifypasswd", true}, {"send.bind", true},
        {"cart.add", true},                  {"member.edit", true},       {"order.ordersub", true},
        {"coupon.couponShare", false},       {"goods.addToCart", false},  {"coupon.getCouponList", false},
    };
    for (const Case& c : cases) {
        server.registry().addAction(c.action, [](shop::Request&) { return shop::Reply::success().set("list", "done"); });
        Value params = Value::dictionary({{"c", c.action}, {"id", "7"}});
        // Turned back on each round because answeredOffline leaves the layer offline.
        net().setNetworkStatus(true);
        EXPECT_EQ(send(params, true)["list"].text(), "done") << c.action;
        EXPECT_EQ(net().cache().getDataForURL(ZTNetRequest::cacheKey(params)).isNil(), c.changes) << c.action;
        EXPECT_EQ(answeredOffline(params), !c.changes) << c.action;
        kit::ModalAlert::dismissAllWithoutAnswer();
    }
}

// The layer has one HUD. The second request replaces its label, and the first reply hides it
// within a second even while the other request may still be pending.
TEST_F(ZTNetRequestTest, OneSharedHudIsHiddenByTheFirstReply) {
    bool first = false, second = false;
    net().requestAction("", Value::dictionary({{"c", "test.echo"}, {"page", 1}}), "加载中...", false,
                        [&](Value) { first = true; });
    ASSERT_NE(net().hud(), nullptr);
    EXPECT_TRUE(net().hud()->isShowing());
    net().requestAction("", Value::dictionary({{"c", "test.echo"}, {"page", 2}}), "请稍候", false,
                        [&](Value) { second = true; });
    EXPECT_EQ(net().hud()->labelText(), "请稍候");
    ASSERT_TRUE(waitFor([&] { return first || second; }));
    advance(1);
    EXPECT_FALSE(net().hud()->isShowing());
    EXPECT_TRUE(waitFor([&] { return first && second; }));
}

TEST_F(ZTNetRequestTest, TransportFailuresAreOnlyLoggedAndTheLogHoldsNoToken) {
    // An unreachable endpoint runs only the failure block and shows no alert, and its HUD hides
    // within a second. After one successful request, no log line may contain the token, while the
    // line marked "接口路径==" is still written.
    kit::Config::shared().set("shop.endpoint", "http://127.0.0.1:1/index.php");
    bool called = false, failed = false;
    net().requestAction("", Value::dictionary({{"c", "test.echo"}}), "加载中", false, [&](Value) { called = true; },
                        [&] { failed = true; });
    ASSERT_TRUE(waitFor([&] { return failed; }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(lastAlert().isNil());
    advance(1);
    EXPECT_FALSE(net().hud()->isShowing()) << "the failed request's HUD stayed on the screen";
    kit::Config::shared().set("shop.endpoint", server.endpoint());
    send(Value::dictionary({{"c", "test.echo"}}));
    bool sawAddress = false;
    for (const auto& line : logLines()) {
        EXPECT_EQ(line.find("server-token-123"), std::string::npos) << line;
        if (line.find("接口路径==") != std::string::npos) sawAddress = true;
    }
    EXPECT_TRUE(sawAddress);
}

TEST_F(ZTNetRequestTest, UploadsTheImageAsTheAvatarPart) {
    std::string fileName, contentType, bytes;
    // The image is sent as the avatar file part, named photo.jpg with type image/jpeg, along with
    // the stored token. The HUD label is set as soon as uploadImage is called.
    server.registry().addAction("member.uploadAvatar", [&](shop::Request& q) {
        if (const auto* file = q.file("avatar")) {
            fileName = file->fileName;
            contentType = file->contentType;
            bytes = file->data;
        }
        return shop::Reply::success().list(Value::dictionary({{"token", q.text("token")}}));
    });
    Value reply;
    net().uploadImage("", Value::dictionary({{"c", "member.uploadAvatar"}}), kit::Bytes{0xFF, 0xD8, 0x00, 0x01},
                      [&](Value r) { reply = r; });
    EXPECT_EQ(net().hud()->labelText(), "请稍等...");
    ASSERT_TRUE(waitFor([&] { return reply.isDictionary(); }));
    EXPECT_EQ(fileName, "photo.jpg");
    EXPECT_EQ(contentType, "image/jpeg");
    EXPECT_EQ(bytes, std::string("\xFF\xD8\x00\x01", 4));
    EXPECT_EQ(reply["list"]["token"].text(), "server-token-123");
}

TEST_F(ZTNetRequestTest, AnAvatarUploadTheServerRefusesFailsWithItsMessage) {
    // A refused upload runs only the failure block and alerts with the server's own message. The
    // HUD is hidden a second later.
    server.registry().addAction("member.uploadAvatar",
                                [](shop::Request&) { return shop::Reply::failure(500, "头像上传失败"); });
    bool called = false, failed = false;
    net().uploadImage("", Value::dictionary({{"c", "member.uploadAvatar"}}), kit::Bytes{0xFF, 0xD8},
                      [&](Value) { called = true; }, [&] { failed = true; });
    ASSERT_TRUE(waitFor([&] { return failed || called; }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(failed);
    EXPECT_EQ(lastAlert()["message"].text(), "头像上传失败");
    advance(1);
    EXPECT_FALSE(net().hud()->isShowing());
}

TEST_F(ZTNetRequestTest, LargeReplyArrivesWholeAndIsLoggedCutShortWithItsSize) {
    // Two 1 MiB strings must arrive whole, and no log line may reach 8 KiB. logged keeps the
    // result for the last line that starts with the reply prefix, which must mention its size in
    // bytes. The wait allows 60 s.
    std::string big(1024 * 1024, 'x');
    server.registry().addAction("test.large", [big](shop::Request&) {
        return shop::Reply::success().list(Value::array({big, big}));
    });
    Value reply;
    net().requestAction("", Value::dictionary({{"c", "test.large"}}), "", false, [&](Value got) { reply = got; });
    waitFor([&] { return reply.isDictionary(); }, 60);  // a loaded machine takes its time over megabytes
    ASSERT_TRUE(reply.isDictionary()) << "the completion got no reply";
    EXPECT_EQ(reply["list"][1].text().size(), big.size());
    bool logged = false;
    for (const auto& line : logLines()) {
        EXPECT_LT(line.size(), 8u * 1024) << "a line of the log holds the whole reply";
        if (line.rfind("收到网络信息 = ", 0) == 0) logged = line.find("bytes)") != std::string::npos;
    }
    EXPECT_TRUE(logged) << "the reply is logged with its size";
}
