// The account actions: login, SMS codes and the four code forms, social login, profile edits,
// avatar upload, the user centre's counters and logout.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "ReleasedTogether.h"
#include "ShopServerFixture.h"
#include "TinyJpeg.h"
#include "WritesHeld.h"
#include "kit/foundation/SignedToken.h"

namespace {

using shoptest::Answer;
using shoptest::ShopServerFixture;
using shoptest::tinyJpeg;

// The device that the fixture's token is issued for; logins bind the user's trust to it.
constexpr const char* kDevice = "DEVICE-0001";
// The server checks social access tokens against this secret, and the tests sign tokens with it or
// with another one.
constexpr const char* kSecret = "test-social-secret";

class AccountActionsTest : public ShopServerFixture {
public:  // the table of code refusals reaches these through a reference
    void SetUp() override {
        ShopServerFixture::SetUp();
        server->setSocialTokenSecret(kSecret);
        // The SMS code store and the login throttle both read `now`, so a test moves their time by
        // adding seconds to it.
        server->smsCodes().setClock([this] { return now; });
        server->logins().setClock([this] { return now; });
        // Every act() call carries this token; a login binds the user to it.
        token = get({{"c", "token.index"}, {"deviceid", kDevice}}).json["token"].stringValue();
        userId = server->createUser("13900000000", "pass-word", "小芳");
    }

    // The map is a multimap: emplace adds token and client alongside the given keys and does not
    // replace any key already present.
    Answer act(std::multimap<std::string, std::string> params) {
        params.emplace("token", token);
        params.emplace("client", "1");
        return get(params);
    }

    // The last code the outbox holds for the number.
    std::string lastCode(const std::string& mobile) {
        // Reads the code from the server's outbox file, the text an SMS would carry, not from the
        // action's answer.
        return shop::SmsCodeStore::lastCodeIn(server->smsCodes().outboxPath(), mobile);
    }

    // The four code forms share these parameter names; the default password "new-secret" is what
    // later authenticate checks use.
    Answer submit(const std::string& action, const std::string& mobile, const std::string& code,
                  const std::string& password = "new-secret") {
        return act({{"c", action}, {"phone", mobile}, {"passwd", password}, {"vcode", code}});
    }

    long long userOfToken() {
        // A token bound to no user gives 0.
        return server->tokens().userFor(token).value_or(0);
    }

    // A token of another device, logged in as the fixture's user with its password.
    std::string loggedInElsewhere(const std::string& device) {
        std::string other = get({{"c", "token.index"}, {"deviceid", device}}).json["token"].stringValue();
        // Logging in on the other device's token also makes that device trusted for the user.
        EXPECT_EQ(get({{"c", "user.login"}, {"token", other}, {"phone", "13900000000"}, {"passwd", "pass-word"}})
                      .json["status"].integerValue(), 200);
        return other;
    }

    // The user a relaunch of the device that claims the fixture's user is given: token.index with
    // `uid`, as the application sends it while it keeps the user record.
    long long userOfRelaunch(const std::string& device) {
        // `uid` only claims the user: the new token acts as the user only if the device is still
        // trusted for it, otherwise userOfRelaunch gives 0.
        std::string relaunched = get({{"c", "token.index"}, {"deviceid", device}, {"uid", std::to_string(userId)}})
                                     .json["token"].stringValue();
        return server->tokens().userFor(relaunched).value_or(0);
    }

    // A fixed starting time in seconds; the tests only ever add to it.
    double now = 1'800'000'000;
    std::string token;
    long long userId = 0;
};

// Reads the "status" field of the JSON body, which is separate from the HTTP status.
int statusOf(const Answer& answer) { return static_cast<int>(answer.json["status"].integerValue()); }

TEST_F(AccountActionsTest, LoginAnswersTheRecordAndBindsTokenAndDevice) {
    Answer wrong = act({{"c", "user.login"}, {"phone", "13900000000"}, {"passwd", "nope"}});
    EXPECT_EQ(statusOf(wrong), 400);
    EXPECT_EQ(wrong.json["errmsg"].text(), "手机号或密码错误");
    // A wrong password leaves the token acting as nobody.
    EXPECT_EQ(userOfToken(), 0);

    Answer right = act({{"c", "user.login"}, {"phone", "13900000000"}, {"passwd", "pass-word"}});
    ASSERT_EQ(statusOf(right), 200) << right.body;
    EXPECT_EQ(right.json["user"]["member_id"].text(), std::to_string(userId));
    EXPECT_EQ(right.json["user"]["member_name"].text(), "小芳");
    // A phone login answers isbind "1"; the social login below answers "0".
    EXPECT_EQ(right.json["user"]["isbind"].text(), "1");
    EXPECT_FALSE(right.json["token"].stringValue().empty());
    EXPECT_EQ(userOfToken(), userId);
    // The login also makes the device trusted, which later lets a relaunch with uid act as the
    // user again.
    EXPECT_TRUE(server->tokens().knowsDevice(userId, kDevice));
}

TEST_F(AccountActionsTest, LoginOnATokenTheServerNeverIssuedIsRefused) {
    token = "made-up";
    Answer answer = act({{"c", "user.login"}, {"phone", "13900000000"}, {"passwd", "pass-word"}});
    EXPECT_EQ(statusOf(answer), 400);
    // The made-up token is refused and not bound to anyone afterwards.
    EXPECT_FALSE(server->tokens().userFor("made-up"));
}

TEST_F(AccountActionsTest, RegistrationWithTheCodeFromTheOutbox) {
    ASSERT_EQ(statusOf(act({{"c", "send.register"}, {"phone", "13700000001"}})), 200);
    std::string code = lastCode("13700000001");
    ASSERT_EQ(code.size(), 6u);
    struct stat info {};
    ASSERT_EQ(::stat(server->smsCodes().outboxPath().c_str(), &info), 0);
    // Mode 0600 lets only the owning user read or write the outbox, which holds live codes.
    EXPECT_EQ(info.st_mode & 0777, 0600);

    Answer answer = submit("user.register", "13700000001", code);
    ASSERT_EQ(statusOf(answer), 200) << answer.body;
    EXPECT_EQ(answer.json["user"]["member_name"].text(), "用户0001");
    EXPECT_EQ(userOfToken(), answer.json["user"]["member_id"].integerValue());
    // The form's password, the "new-secret" default, is the one stored for the new number.
    EXPECT_TRUE(server->users().authenticate("13700000001", "new-secret"));
}

TEST_F(AccountActionsTest, CodeRefusals) {
    struct Case {
        const char* name;
        std::function<std::string(AccountActionsTest&)> prepare;  // answers the code to submit
        const char* message;
    };
    const std::vector<Case> cases = {
        {"wrong", [](AccountActionsTest& t) { return t.lastCode("13700000002") == "000000" ? "111111" : "000000"; },
         "验证码错误"},
        {"expired",
         [](AccountActionsTest& t) {
             // 601 seconds after the send, the code is refused as expired.
             t.now += 601;
             return t.lastCode("13700000002");
         },
         "验证码已失效，请重新获取"},
        {"reused",
         [](AccountActionsTest& t) {
             std::string code = t.lastCode("13700000002");
             // The first use succeeds and sets "new-secret", so the second use, with
             // "another-secret", must be refused.
             EXPECT_EQ(statusOf(t.submit("user.forget", "13700000002", code)), 200);
             return code;
         },
         "验证码已失效，请重新获取"},
    };
    server->createUser("13700000002", "old-secret");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 61 seconds per round keeps each send clear of the one-per-minute limit.
        now += 61;
        ASSERT_EQ(statusOf(act({{"c", "send.forget"}, {"phone", "13700000002"}})), 200);
        std::string code = c.prepare(*this);
        Answer answer = submit("user.forget", "13700000002", code, "another-secret");
        EXPECT_EQ(statusOf(answer), 400);
        EXPECT_EQ(answer.json["errmsg"].text(), c.message);
        // No refused form may change the password.
        EXPECT_FALSE(server->users().authenticate("13700000002", "another-secret"));
    }
}

TEST_F(AccountActionsTest, FiveWrongTriesEndTheCodeAndOneCodeAMinute) {
    ASSERT_EQ(statusOf(act({{"c", "send.register"}, {"phone", "13700000003"}})), 200);
    // A second send at the same `now` is refused.
    Answer tooSoon = act({{"c", "send.register"}, {"phone", "13700000003"}});
    EXPECT_EQ(statusOf(tooSoon), 400);
    EXPECT_EQ(tooSoon.json["errmsg"].text(), "验证码发送太频繁，请一分钟后再试");
    std::string code = lastCode("13700000003");
    std::string wrong = code == "000000" ? "111111" : "000000";
    // Five wrong tries use the code up: the right code then gets the expired message, not success.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(submit("user.register", "13700000003", wrong).json["errmsg"].text(), "验证码错误");
    EXPECT_EQ(submit("user.register", "13700000003", code).json["errmsg"].text(), "验证码已失效，请重新获取");
    // Sixty seconds after the first send, a new code may be sent.
    now += 60;
    EXPECT_EQ(statusOf(act({{"c", "send.register"}, {"phone", "13700000003"}})), 200);
}

TEST_F(AccountActionsTest, FormChecksComeBeforeTheCodeIsUsed) {
    ASSERT_EQ(statusOf(act({{"c", "send.register"}, {"phone", "13700000004"}})), 200);
    std::string code = lastCode("13700000004");
    // The short password is refused before the code is spent, which is why the same code succeeds
    // on the next line.
    EXPECT_EQ(submit("user.register", "13700000004", code, "12345").json["errmsg"].text(), "密码不能少于6位");
    EXPECT_EQ(statusOf(submit("user.register", "13700000004", code, "123456")), 200);
    // Sending checks the number first: already registered for register, unknown for forget,
    // malformed for either.
    EXPECT_EQ(act({{"c", "send.register"}, {"phone", "13900000000"}}).json["errmsg"].text(), "该手机号已注册");
    EXPECT_EQ(act({{"c", "send.forget"}, {"phone", "13911111111"}}).json["errmsg"].text(), "该手机号未注册");
    EXPECT_EQ(act({{"c", "send.register"}, {"phone", "1390000'"}}).json["errmsg"].text(), "请输入正确的手机号码");
}

TEST_F(AccountActionsTest, BindAndChangePasswordNeedTheLoggedInUser) {
    // 402 means no user is logged in on the token.
    EXPECT_EQ(statusOf(act({{"c", "send.bind"}, {"phone", "13700000005"}})), 402);
    ASSERT_EQ(statusOf(act({{"c", "user.login"}, {"phone", "13900000000"}, {"passwd", "pass-word"}})), 200);

    // The password-change code goes only to the number bound to the logged-in account.
    EXPECT_EQ(act({{"c", "send.modifypasswd"}, {"phone", "13700000005"}}).json["errmsg"].text(),
              "请输入账户绑定的手机号码");
    ASSERT_EQ(statusOf(act({{"c", "send.modifypasswd"}, {"phone", "13900000000"}})), 200);
    Answer changed = submit("user.modifypasswd", "13900000000", lastCode("13900000000"));
    ASSERT_EQ(statusOf(changed), 200) << changed.body;
    EXPECT_TRUE(server->users().authenticate("13900000000", "new-secret"));

    ASSERT_EQ(statusOf(act({{"c", "send.bind"}, {"phone", "13700000005"}})), 200);
    Answer bound = submit("user.bind", "13700000005", lastCode("13700000005"));
    ASSERT_EQ(statusOf(bound), 200) << bound.body;
    EXPECT_EQ(bound.json["user"]["member_mobile"].text(), "13700000005");
    // Binding changes the mobile number of the logged-in user, keeping the member id.
    EXPECT_EQ(bound.json["user"]["member_id"].text(), std::to_string(userId));
}

TEST_F(AccountActionsTest, SocialLoginNeedsATokenSignedForThatAccount) {
    auto social = [&](const std::string& uid, const std::string& accessToken) {
        // Each field is name, value, file name and content type; the empty "avatar" text field and
        // the file field share one name.
        return postForm({
            {"c", "user.thirdLogin", "", ""},
            {"token", token, "", ""},
            {"type", "2", "", ""},
            {"uid", uid, "", ""},
            {"username", "企鹅用户", "", ""},
            {"avatar", "", "", ""},
            {"access_token", accessToken, "", ""},
            {"avatar", tinyJpeg(), "photo.jpg", "image/jpeg"},
        });
    };
    // An empty token, a token signed with another secret, and one signed for another uid are all
    // refused; the signed text must be "qq:" followed by the uid sent.
    EXPECT_EQ(statusOf(social("qq-1", "")), 400);
    EXPECT_EQ(statusOf(social("qq-1", kit::SignedToken::make("other-secret", "qq:qq-1"))), 400);
    EXPECT_EQ(statusOf(social("qq-1", kit::SignedToken::make(kSecret, "qq:qq-2"))), 400);
    EXPECT_EQ(userOfToken(), 0);

    Answer first = social("qq-1", kit::SignedToken::make(kSecret, "qq:qq-1"));
    ASSERT_EQ(statusOf(first), 200) << first.body;
    EXPECT_EQ(first.json["user"]["member_name"].text(), "企鹅用户");
    EXPECT_EQ(first.json["user"]["isbind"].text(), "0");
    std::string avatar = first.json["user"]["member_avatar"].text();
    ASSERT_NE(avatar.find("/images/avatars/"), std::string::npos);
    // The avatar address serves back the exact bytes of the uploaded file.
    EXPECT_EQ(getPath(avatar.substr(avatar.find("/images/"))).body, tinyJpeg());
    Answer again = social("qq-1", kit::SignedToken::make(kSecret, "qq:qq-1"));
    // A second login with the same uid finds the same member instead of making a new one.
    EXPECT_EQ(again.json["user"]["member_id"], first.json["user"]["member_id"]);
}

// A first social login sent many times at once (a double tap, a resend) makes one user, even when
// every one of them looked the account up before any made it.
TEST_F(AccountActionsTest, FirstSocialLoginsSentTogetherMakeOneUser) {
    httplib::Params login{{"c", "user.thirdLogin"}, {"token", token}, {"type", "2"}, {"uid", "qq-9"},
                          {"username", "企鹅用户"}, {"access_token", kit::SignedToken::make(kSecret, "qq:qq-9")}};
    std::set<std::string> members;
    // Holds the server's writes until all 20 requests are waiting, so every request looks the
    // account up before any of them creates it.
    shoptest::writesHeldUntilWaiting(*server, 20, [&] {
        for (const std::string& body : shoptest::lastBytesTogether(server->port(), std::vector(20, login))) {
            members.insert(kit::Json::decode(body).value["user"]["member_id"].stringValue());
        }
    });
    EXPECT_EQ(members.size(), 1u) << "every answer names the same user";
    EXPECT_FALSE(members.begin()->empty());
    // Beyond the answers, the users table must hold a single row for the name.
    EXPECT_EQ(server->database().queryOne("SELECT COUNT(*) AS n FROM users WHERE name = '企鹅用户'")["n"].integerValue(), 1);
}

TEST_F(AccountActionsTest, ProfileEditsCheckTheirValues) {
    ASSERT_EQ(statusOf(act({{"c", "user.login"}, {"phone", "13900000000"}, {"passwd", "pass-word"}})), 200);
    struct Case {
        const char* type;
        const char* value;
        int status;
        const char* field;
        const char* stored;
    };
    // Each row gives the value, the expected status, the field read back and the stored value; a
    // refused row must leave the previous row's value, so the order of the rows matters.
    const std::vector<Case> cases = {
        {"nickname", " 新名字 ", 200, "member_name", "新名字"},
        {"nickname", "   ", 400, "member_name", "新名字"},
        {"nickname", "一二三四五六七八九十一二三四五六七八九十一", 400, "member_name", "新名字"},
        {"gender", "1", 200, "member_sex", "1"},
        {"gender", "2", 400, "member_sex", "1"},
        {"birthday", "1990-02-28", 200, "member_birthday", "1990-02-28"},
        {"birthday", "1990-02-30", 400, "member_birthday", "1990-02-28"},
        {"birthday", "2999-01-01", 400, "member_birthday", "1990-02-28"},
        {"mobile", "13700000009", 400, "member_mobile", "13900000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        Answer answer = act({{"c", "member.edit"}, {"type", c.type}, {"value", c.value}});
        EXPECT_EQ(statusOf(answer), c.status);
        // A fresh login answers the user record, which shows what was stored.
        Answer center = act({{"c", "user.login"}, {"phone", "13900000000"}, {"passwd", "pass-word"}});
        EXPECT_EQ(center.json["user"][c.field].text(), c.stored);
    }
}

TEST_F(AccountActionsTest, AvatarUploadKeepsOnlyPicturesThatDecode) {
    ASSERT_EQ(statusOf(act({{"c", "user.login"}, {"phone", "13900000000"}, {"passwd", "pass-word"}})), 200);
    auto upload = [&](const std::string& bytes) {
        return postForm({{"c", "member.uploadAvatar", "", ""},
                         {"token", token, "", ""},
                         {"avatar", bytes, "photo.jpg", "image/jpeg"}});
    };
    // The first 40 bytes of a real JPEG are refused just like plain text.
    std::string broken = tinyJpeg().substr(0, 40);
    for (const std::string& bytes : {std::string("not a picture"), broken}) {
        Answer refused = upload(bytes);
        EXPECT_EQ(statusOf(refused), 400);
        EXPECT_EQ(refused.json["errmsg"].text(), "图片无法识别，请换一张");
    }
    Answer accepted = upload(tinyJpeg());
    ASSERT_EQ(statusOf(accepted), 200) << accepted.body;
    std::string address = accepted.json["info"]["member_avatar"].text();
    ASSERT_NE(address.find("/images/avatars/"), std::string::npos);
    Answer picture = getPath(address.substr(address.find("/images/")));
    EXPECT_EQ(picture.httpStatus, 200);
    // The avatar is served with the JPEG content type and its original bytes.
    EXPECT_EQ(picture.contentType, "image/jpeg");
    EXPECT_EQ(picture.body, tinyJpeg());
}

TEST_F(AccountActionsTest, PersonCenterCountsAndLogoutEndsTheLogin) {
    EXPECT_EQ(statusOf(act({{"c", "member.PersonCenter"}})), 402);
    ASSERT_EQ(statusOf(act({{"c", "user.login"}, {"phone", "13900000000"}, {"passwd", "pass-word"}})), 200);
    // One favourite of kind 1 and one of kind 2: the centre counts the first as fav and the second
    // as store.
    server->database().run("INSERT INTO favourites (user_id, kind, item_id) VALUES (?, 1, 'a'), (?, 2, 'b')",
                           {userId, userId});
    Answer center = act({{"c", "member.PersonCenter"}});
    ASSERT_EQ(statusOf(center), 200);
    EXPECT_EQ(center.json["list"]["fav"].text(), "1");
    EXPECT_EQ(center.json["list"]["store"].text(), "1");
    EXPECT_EQ(center.json["list"]["order"].text(), "0");
    EXPECT_EQ(center.json["list"]["coupon"].text(), "0");

    EXPECT_EQ(statusOf(act({{"c", "user.logout"}})), 200);
    // Logout unbinds the token, so the centre answers 402 again.
    EXPECT_EQ(userOfToken(), 0);
    EXPECT_EQ(statusOf(act({{"c", "member.PersonCenter"}})), 402);
}

TEST_F(AccountActionsTest, ANewPasswordEndsEveryOtherSessionAndForgetsTheirDevices) {
    struct Flow {
        const char* send;
        const char* submit;
    };
    for (const Flow& flow : {Flow{"send.forget", "user.forget"}, Flow{"send.modifypasswd", "user.modifypasswd"}}) {
        SCOPED_TRACE(flow.submit);
        // Sixty-one seconds per flow keep each code send clear of the one-per-minute limit.
        now += 61;
        std::string old = loggedInElsewhere("DEVICE-OLD");
        // The form is sent from this device, logged in first where the flow needs it.
        ASSERT_EQ(statusOf(act({{"c", "user.login"}, {"phone", "13900000000"}, {"passwd", "pass-word"}})), 200);
        ASSERT_EQ(statusOf(act({{"c", flow.send}, {"phone", "13900000000"}})), 200);
        // Setting the same password still ends the other sessions: any successful change does it.
        ASSERT_EQ(statusOf(submit(flow.submit, "13900000000", lastCode("13900000000"), "pass-word")), 200);

        EXPECT_EQ(userOfToken(), userId) << "the session that set the password goes on";
        EXPECT_FALSE(server->tokens().userFor(old)) << "an old token acts as nobody";
        EXPECT_EQ(statusOf(get({{"c", "member.PersonCenter"}, {"token", old}})), 402);
        // The other device's trust is forgotten as well, so a relaunch there with uid gets no
        // user.
        EXPECT_EQ(userOfRelaunch("DEVICE-OLD"), 0) << "the old device is no longer trusted";
        EXPECT_EQ(userOfRelaunch(kDevice), userId) << "the device that set the password is";
    }
}

// A reset on a token the server does not know (a database made anew while the application kept
// its token) is refused before anything is written: the password, the other sessions and the code
// stay as they were.
TEST_F(AccountActionsTest, AResetOnAStaleTokenWritesNothing) {
    std::string other = loggedInElsewhere("DEVICE-OTHER");
    ASSERT_EQ(statusOf(act({{"c", "send.forget"}, {"phone", "13900000000"}})), 200);
    std::string code = lastCode("13900000000");
    std::string kept = token;
    // A token the server never issued, standing for one a rebuilt database has forgotten.
    token = "0123456789abcdef0123456789abcdef";
    Answer stale = submit("user.forget", "13900000000", code);
    // The refusal asks the person to reopen the application, so that a new token is fetched.
    EXPECT_EQ(stale.json["errmsg"].text(), "请重新打开应用后再登录");
    EXPECT_TRUE(server->users().authenticate("13900000000", "pass-word"));
    EXPECT_EQ(server->tokens().userFor(other), userId);
    token = kept;
    // The refused attempt neither spent the code nor ran into the send limit.
    EXPECT_EQ(statusOf(submit("user.forget", "13900000000", code)), 200) << "the code is still good";
    EXPECT_TRUE(server->users().authenticate("13900000000", "new-secret"));
}

// Relaunches that read their device's trust while a reset is being written, and bind their new
// token only after it: the trust is read again as the token is bound, so none is bound to the user.
TEST_F(AccountActionsTest, RelaunchesThatReadTrustBeforeAResetCommitsAreNotBoundByIt) {
    constexpr int kRelaunches = 8;
    std::vector<std::string> devices, tokens(kRelaunches);
    for (int i = 0; i < kRelaunches; ++i) {
        devices.push_back("DEVICE-RELAUNCH-" + std::to_string(i));
        // Every device starts out trusted, so without the reset each relaunch would be bound to
        // the user.
        server->tokens().rememberDevice(userId, devices.back());
    }
    auto relaunch = [&](int i) {
        httplib::Client http("127.0.0.1", server->port());
        http.set_read_timeout(30, 0);
        auto result = http.Get("/index.php", httplib::Params{{"c", "token.index"}, {"deviceid", devices[i]},
                                                             {"token", "unknown-" + std::to_string(i)},
                                                             {"uid", std::to_string(userId)}}, {});
        // A missing answer leaves the token empty, which the assertion below reports.
        if (result) tokens[i] = kit::Json::decode(result->body).value["token"].stringValue();
    };
    // The relaunches are released together and reach the held writes; then the reset's writes run
    // before they may bind.
    shoptest::writesHeldUntilWaiting(
        *server, kRelaunches, [&] { shoptest::releasedTogether(kRelaunches, relaunch); },
        [&] {  // the reset's own writes
            server->users().setPassword(userId, "reset-secret");
            // Ends every session of the user except the fixture's token.
            server->tokens().endOtherSessions(userId, token);
        });
    for (const std::string& relaunched : tokens) {
        ASSERT_FALSE(relaunched.empty());
        EXPECT_FALSE(server->tokens().userFor(relaunched)) << "a relaunch outlived the reset";
    }
}

// Logins with the old password and relaunches of trusted devices, sent together with a reset:
// whichever order they run in, none outlives the reset. One that ends before it is ended by it;
// one that ends after it had checked a password or a device that the reset has changed.
TEST_F(AccountActionsTest, LoginsAndRelaunchesInFlightDuringAResetDoNotOutliveIt) {
    constexpr int kLogins = 8;
    constexpr int kRelaunches = 8;
    std::string password = "pass-word";
    // Three rounds, each with a new password, since each reset changes the one the next round's
    // logins try.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::string> loginTokens, relaunchDevices;
        for (int i = 0; i < kLogins; ++i) {
            std::string device = "DEVICE-LOGIN-" + std::to_string(round) + "-" + std::to_string(i);
            // A fresh token for each login, so each login can be bound on its own.
            loginTokens.push_back(get({{"c", "token.index"}, {"deviceid", device}}).json["token"].stringValue());
        }
        for (int i = 0; i < kRelaunches; ++i) {
            relaunchDevices.push_back("DEVICE-RELAUNCH-" + std::to_string(round) + "-" + std::to_string(i));
            server->tokens().rememberDevice(userId, relaunchDevices.back());
        }
        now += 61;
        // Without this, the previous round's refused logins would count against the throttle in
        // this round.
        server->database().run("DELETE FROM login_attempts");  // the last round's refused logins
        ASSERT_EQ(statusOf(act({{"c", "send.forget"}, {"phone", "13900000000"}})), 200);
        std::string code = lastCode("13900000000");
        std::string newPassword = "reset-" + std::to_string(round);
        std::atomic<bool> resetDone{false};
        // Index 0 sends the reset, 1 to kLogins the logins and the rest the relaunches: with 8 and
        // 8, i from 9 to 16 maps to relaunchDevices 0 to 7.
        shoptest::releasedTogether(1 + kLogins + kRelaunches, [&](int i) {
            httplib::Client http("127.0.0.1", server->port());
            http.set_read_timeout(30, 0);
            httplib::Params params;
            if (i == 0) {
                params = {{"c", "user.forget"}, {"token", token}, {"phone", "13900000000"}, {"passwd", newPassword},
                          {"vcode", code}};
            } else if (i <= kLogins) {
                params = {{"c", "user.login"}, {"token", loginTokens[i - 1]}, {"phone", "13900000000"},
                          {"passwd", password}};
            } else {
                params = {{"c", "token.index"}, {"deviceid", relaunchDevices[i - 1 - kLogins]},
                          {"uid", std::to_string(userId)}};
            }
            auto result = http.Get("/index.php", params, {});
            // Only the reset's answer is kept; the others are judged afterwards by what the
            // database holds.
            if (i == 0) resetDone = result && kit::Json::decode(result->body).value["status"].integerValue() == 200;
        });
        ASSERT_TRUE(resetDone);
        password = newPassword;

        kit::Value bound = server->database().queryOne("SELECT COUNT(*) AS n FROM token_digests WHERE user_id = ?",
                                                       {userId});
        // A count of one means that every login and relaunch token ended unbound, whatever order
        // they ran in.
        EXPECT_EQ(bound["n"].integerValue(), 1) << "only the token that reset the password acts as the user";
        EXPECT_EQ(userOfToken(), userId);
        for (const std::string& device : relaunchDevices) EXPECT_EQ(userOfRelaunch(device), 0) << device;
        for (int i = 0; i < kLogins; ++i) {
            std::string device = "DEVICE-LOGIN-" + std::to_string(round) + "-" + std::to_string(i);
            EXPECT_EQ(userOfRelaunch(device), 0) << device;
        }
        EXPECT_EQ(userOfRelaunch(kDevice), userId) << "the device that reset the password is trusted";
    }
}

TEST_F(AccountActionsTest, LogoutEndsThatSessionOnly) {
    std::string other = loggedInElsewhere("DEVICE-OTHER");
    ASSERT_EQ(statusOf(act({{"c", "user.login"}, {"phone", "13900000000"}, {"passwd", "pass-word"}})), 200);
    ASSERT_EQ(statusOf(act({{"c", "user.logout"}})), 200);
    EXPECT_EQ(userOfToken(), 0);
    // Logout also forgets this device's trust, so a relaunch with uid gets no user.
    EXPECT_EQ(userOfRelaunch(kDevice), 0) << "a relaunch after the logout is not logged in again";
    EXPECT_EQ(server->tokens().userFor(other), userId);
    // The other device's session and trust survive.
    EXPECT_EQ(userOfRelaunch("DEVICE-OTHER"), userId);
}

TEST_F(AccountActionsTest, WrongPasswordsAreSlowedThenRefusedUntilThePause) {
    auto login = [&](const std::string& password) {
        return act({{"c", "user.login"}, {"phone", "13900000000"}, {"passwd", password}}).json["errmsg"].text();
    };
    // Released together, the guesses are counted one by one: the free tries, then waits.
    std::mutex mutex;
    std::multiset<std::string> answers;
    // Thirty clients of ten guesses each: 300 guesses in all.
    shoptest::releasedTogether(30, [&](int) {
        httplib::Client http("127.0.0.1", server->port());
        http.set_read_timeout(30, 0);  // the free tries check a password each, slowly on a busy machine
        for (int i = 0; i < 10; ++i) {
            auto result = http.Get("/index.php", httplib::Params{{"c", "user.login"}, {"token", token},
                                                                 {"phone", "13900000000"}, {"passwd", "guess"}}, {});
            std::lock_guard lock(mutex);
            answers.insert(result ? kit::Json::decode(result->body).value["errmsg"].stringValue() : "no answer");
        }
    });
    // Exactly kFreeTries guesses get the plain error and all the others get the 2-second wait,
    // however the threads interleave.
    EXPECT_EQ(answers.count("手机号或密码错误"), static_cast<std::size_t>(shop::LoginThrottle::kFreeTries));
    EXPECT_EQ(answers.count("尝试过于频繁，请2秒后再试"), 300u - shop::LoginThrottle::kFreeTries);
    // During a wait even the right password is refused.
    EXPECT_EQ(login("pass-word"), "尝试过于频繁，请2秒后再试") << "the right password waits too";

    // The waits double, 2, 4 and 8 seconds, and each lets exactly one guess through.
    for (int wait : {2, 4, 8}) {
        now += wait;
        EXPECT_EQ(login("guess"), "手机号或密码错误") << "after " << wait << " s";
    }
    // After the slowed tries the number is paused, and even the right password is refused.
    EXPECT_EQ(login("pass-word"), "密码错误次数过多，请15分钟后再试");
    // With 899 of the 900 seconds gone, the 1 second left is shown as 1 minute.
    now += 899;
    EXPECT_EQ(login("pass-word"), "密码错误次数过多，请1分钟后再试");
    now += 1;
    EXPECT_EQ(login("pass-word"), "") << "the right password after the pause";
    EXPECT_EQ(userOfToken(), userId);
    // A success clears the count, so the next wrong guess gets the plain error again.
    EXPECT_EQ(login("guess"), "手机号或密码错误") << "a right password starts afresh";
    EXPECT_EQ(login("pass-word"), "");
}

// After the pause a number gets one try, not a fresh count: a wrong one pauses it again.
TEST_F(AccountActionsTest, TheThrottleKeepsCountingAfterThePause) {
    auto login = [&](const std::string& password) {
        return act({{"c", "user.login"}, {"phone", "13900000000"}, {"passwd", password}}).json["errmsg"].text();
    };
    // Each guess comes a full pause apart, so no wait applies, yet each still counts: after
    // kSlowedTries of them the number is paused.
    for (int i = 0; i < shop::LoginThrottle::kSlowedTries; ++i) {
        now += shop::LoginThrottle::kPauseSeconds;
        ASSERT_EQ(login("guess"), "手机号或密码错误") << "try " << i;
    }
    EXPECT_EQ(login("guess"), "密码错误次数过多，请15分钟后再试");
    // At exactly kPauseSeconds the number would still be paused.
    now += shop::LoginThrottle::kPauseSeconds + 1;  // past the pause's edge, not at it
    EXPECT_EQ(login("guess"), "手机号或密码错误") << "the try after the pause";
    // The one try after the pause is wrong, so the number is paused again at once.
    EXPECT_EQ(login("guess"), "密码错误次数过多，请15分钟后再试");
    EXPECT_EQ(login("pass-word"), "密码错误次数过多，请15分钟后再试");
    // No login happened on the token through any of this.
    EXPECT_EQ(userOfToken(), 0);
}

TEST_F(AccountActionsTest, TheAgreementIsAPage) {
    // The agreement is served as a page with HTTP status 200, not as a JSON answer.
    Answer page = get({{"c", "member.protocol"}});
    EXPECT_EQ(page.httpStatus, 200);
    EXPECT_NE(page.body.find("Kelvora用户协议"), std::string::npos);
}

}  // namespace
