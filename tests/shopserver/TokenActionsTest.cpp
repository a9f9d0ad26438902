// token.index: new and reused tokens, the version record, and when a claimed `uid` is trusted.

#include <gtest/gtest.h>

#include <regex>
#include <thread>
#include <vector>

#include "ShopServerFixture.h"

namespace {

using shoptest::Answer;
using shoptest::ShopServerFixture;

// Echoes the request's user id as the reply's list, so a test can read which user a token is bound
// to. It dereferences userId() unchecked and is registered in SetUp with UserOnly access.
shop::Reply whoAmI(shop::Request& request) {
    return shop::Reply::success().list(kit::Value(*request.userId()));
}

class TokenActionsTest : public ShopServerFixture {
protected:
    void SetUp() override {
        ShopServerFixture::SetUp();
        server->registry().addAction("test.whoami", whoAmI, shop::Access::UserOnly);
        // This user's id is the uid the tests claim, and the id rememberDevice ties to devices.
        userId = server->createUser("13900000000", "pass-word", "小芳");
    }

    // The parameters the client sends at launch.
    std::multimap<std::string, std::string> launch(const std::string& uid = "", const std::string& token = "") {
        // Every launch comes from the same 750 by 1334 device. uid and token are added only when
        // non-empty, so launch() with no arguments is a first launch that claims nothing.
        std::multimap<std::string, std::string> params = {
            {"c", "token.index"}, {"w", "750"},         {"h", "1334"},         {"v", "1.0"},
            {"model", "iPhone"},  {"client", "1"},      {"deviceid", kDevice}, {"channel", "AppStore"}};
        if (!uid.empty()) params.emplace("uid", uid);
        if (!token.empty()) params.emplace("token", token);
        return params;
    }

    // The user the token is bound to, or 0.
    long long userOf(const std::string& token) {
        Answer answer = get({{"c", "test.whoami"}, {"token", token}});
        // Any status other than 200 reads as 0, so a refused probe and an unbound token look the
        // same to the tests.
        return answer.json["status"].integerValue() == 200 ? answer.json["list"].integerValue() : 0;
    }

    // Every launch carries this device unless a test overwrites deviceid, so
    // rememberDevice(userId, kDevice) is what makes a plain launch trusted.
    static constexpr const char* kDevice = "6D2B1B8E-5A7C-4C8F-9E0A-1B2C3D4E5F60";
    long long userId = 0;
};

TEST_F(TokenActionsTest, AnswersANewTokenAndTheVersionRecord) {
    Answer answer = get(launch());
    ASSERT_EQ(answer.httpStatus, 200);
    EXPECT_EQ(answer.json["status"].integerValue(), 200);
    EXPECT_TRUE(std::regex_match(answer.json["token"].stringValue(), std::regex("[0-9a-f]{32}"))) << answer.body;
    kit::Value update = answer.json["update"];
    kit::Value seed = server->catalogue().get("version");
    for (const char* key : {"update_version", "update_need", "update_title", "update_intro"}) {
        EXPECT_TRUE(update[key].isText()) << key;
        // Each update field goes out as text equal to the catalogue's version seed read as a
        // string.
        EXPECT_EQ(update[key].text(), seed[key].stringValue()) << key;
    }
    EXPECT_NE(get(launch()).json["token"].text(), answer.json["token"].text()) << "each launch gets its own";
}

TEST_F(TokenActionsTest, VersionRecordFollowsTheCatalogue) {
    // Setting the catalogue's version record changes the next launch's answer. The integer 1 in
    // update_need arrives as the text "1".
    server->catalogue().set("version", kit::Value::dictionary({{"update_version", "2.0"},
                                                                {"update_need", 1},
                                                                {"update_title", "新版本"},
                                                                {"update_intro", "请更新"}}));
    kit::Value update = get(launch()).json["update"];
    EXPECT_EQ(update["update_version"].text(), "2.0");
    EXPECT_EQ(update["update_need"].text(), "1") << "numbers in the seed still go out as texts";
}

TEST_F(TokenActionsTest, KnownTokenIsReusedAndAnUnknownOneReplaced) {
    std::string token = newToken();
    // A token the server knows comes back unchanged. A made-up one is answered with another, and
    // nothing is stored under the made-up text.
    EXPECT_EQ(get(launch("", token)).json["token"].text(), token);
    std::string replaced = get(launch("", "made-up-token")).json["token"].text();
    EXPECT_NE(replaced, "made-up-token");
    EXPECT_FALSE(server->tokens().exists("made-up-token"));
}

TEST_F(TokenActionsTest, ClaimedUidBindsOnlyFromATrustedDeviceOrToken) {
    std::string uid = std::to_string(userId);
    EXPECT_EQ(userOf(get(launch(uid)).json["token"].text()), 0) << "a bare uid proves nothing";

    // From here kDevice is remembered for userId, so the untrusted cases below are refused on the
    // uid alone, not on the device.
    server->tokens().rememberDevice(userId, kDevice);
    std::string trusted = get(launch(uid)).json["token"].text();
    EXPECT_EQ(userOf(trusted), userId) << "the user logged in from this device before";

    struct Case {
        const char* what;
        std::string uid;
    } untrusted[] = {{"unknown user", "999"}, {"not a number", uid + "abc"}, {"injection", uid + " OR 1=1"},
                     {"negative", "-" + uid}};
    for (const Case& c : untrusted) {
        EXPECT_EQ(userOf(get(launch(c.uid)).json["token"].text()), 0) << c.what;
    }
}

TEST_F(TokenActionsTest, ReusedTokenKeepsItsUserOnlyWhileTheClientStillClaimsIt) {
    std::string token = server->loginToken(userId);
    std::multimap<std::string, std::string> otherDevice = launch(std::to_string(userId), token);
    // The token is replayed from a device other than kDevice, and the claim of its own user still
    // keeps the binding.
    otherDevice.find("deviceid")->second = "another-device";
    EXPECT_EQ(get(otherDevice).json["token"].text(), token);
    EXPECT_EQ(userOf(token), userId);

    long long otherUser = server->createUser("13900000001", "pass-word");
    get(launch(std::to_string(otherUser), token));
    // Claiming a second user with this token unbinds it rather than binding it to the claimed
    // user.
    EXPECT_EQ(userOf(token), 0) << "a token is never moved to another user by a claim";

    // The token is bound again so that the next launch, which claims no uid, has a binding to
    // drop.
    server->bindToken(token, userId);
    get(launch("", token));
    EXPECT_EQ(userOf(token), 0) << "the client says it is logged out";
}

TEST_F(TokenActionsTest, ARelaunchThatChangesNothingWritesNothing) {
    std::string token = get(launch()).json["token"].text();
    std::uint64_t before = server->databaseChanges();
    EXPECT_EQ(get(launch("", token)).json["token"].text(), token);
    EXPECT_EQ(server->databaseChanges(), before);

    std::multimap<std::string, std::string> otherDevice = launch("", token);
    otherDevice.find("deviceid")->second = "another-device";
    get(otherDevice);
    EXPECT_GT(server->databaseChanges(), before) << "the token notes its new device";
    // Taken after the device note, so the next check sees only the write that binds the user.
    std::uint64_t noted = server->databaseChanges();
    server->tokens().rememberDevice(userId, "another-device");
    get(launch(std::to_string(userId), token));
    EXPECT_GT(server->databaseChanges(), noted) << "the token is bound to its trusted user";
}

TEST_F(TokenActionsTest, InjectionInTheTokenStaysData) {
    std::string token = newToken();
    // The quotes would widen a lookup that pasted the token into SQL. The launch must still answer
    // 200 with a fresh token and leave the existing one stored.
    std::string hostile = "x' OR '1'='1";
    Answer answer = get(launch("", hostile));
    EXPECT_EQ(answer.json["status"].integerValue(), 200);
    EXPECT_NE(answer.json["token"].text(), token) << "the hostile text matched an existing token";
    EXPECT_NE(answer.json["token"].text(), hostile);
    EXPECT_TRUE(server->tokens().exists(token));
}

// Relaunches that checked their device or token while a reset was ending the user's sessions:
// each waits for the reset's transaction to commit and must then find itself no longer trusted.
TEST_F(TokenActionsTest, RelaunchesWaitingOnAResetAreNotTrustedAfterIt) {
    // There are eight remembered devices, each launching with the uid. Odd ones bring a fresh
    // login token, and even ones ask for a new token.
    constexpr int kRelaunches = 8;
    std::string uid = std::to_string(userId);
    std::vector<std::multimap<std::string, std::string>> relaunches;
    for (int i = 0; i < kRelaunches; ++i) {
        std::string device = "device-" + std::to_string(i);
        server->tokens().rememberDevice(userId, device);
        // Half come with a token of theirs that the user is logged in on, half ask for a new one.
        std::multimap<std::string, std::string> params = launch(uid, i % 2 ? server->loginToken(userId) : "");
        params.find("deviceid")->second = device;
        relaunches.push_back(params);
    }
    std::vector<std::string> tokens(kRelaunches);
    std::vector<std::thread> clients;
    // Read before any thread starts, so the wait below counts only these eight requests.
    long long before = server->actionRequests();
    // The threads start inside the held transaction. A loop spins until the server has counted all
    // eight requests, and only then are sessions ended, so each relaunch arrives before the reset
    // and waits for its commit.
    server->database().transaction([&] {  // the reset's transaction, holding the other writers
        for (int i = 0; i < kRelaunches; ++i) {
            clients.emplace_back([&, i] {
                httplib::Client http("127.0.0.1", server->port());
                // The 30 second read timeout covers the time the requests spend blocked behind the
                // transaction.
                http.set_read_timeout(30, 0);
                auto answer = http.Get("/index.php", httplib::Params(relaunches[i].begin(), relaunches[i].end()), {});
                // With no answer, tokens[i] stays empty, which the ASSERT below reports with its
                // index.
                if (answer) tokens[i] = kit::Json::decode(answer->body).value["token"].stringValue();
            });
        }
        while (server->actionRequests() < before + kRelaunches) std::this_thread::yield();
        server->tokens().endOtherSessions(userId, "");
    });
    for (std::thread& client : clients) client.join();
    for (int i = 0; i < kRelaunches; ++i) {
        ASSERT_FALSE(tokens[i].empty()) << i;
        // Every relaunch got a token, yet none of them is bound to the user once the reset has
        // committed.
        EXPECT_EQ(userOf(tokens[i]), 0) << "relaunch " << i;
    }
}

}  // namespace
