// The server's HTTP surface: the envelope, dispatch by `c` over GET, form and multipart POST,
// user-only actions, other routes, faults, and starting and stopping.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "ShopServerFixture.h"
#include "ShopServerProcess.h"
#include "TinyJpeg.h"
#include "tests/foundation/TemporaryFolder.h"

namespace {

using shoptest::Answer;
using shoptest::ShopServerFixture;

// Answers what the handler saw: parameters, files and the user.
shop::Reply echo(shop::Request& request) {
    // Each uploaded file comes back with its field, name, content type and raw bytes, so tests can
    // compare exactly what the server parsed.
    kit::Value files = kit::Value::array();
    for (const shop::UploadedFile& file : request.files()) {
        files.append(kit::Value::dictionary({{"field", file.field},
                                             {"name", file.fileName},
                                             {"type", file.contentType},
                                             {"data", kit::Value(kit::Bytes(file.data.begin(), file.data.end()))}}));
    }
    // Null when the request has no user, and the user's id otherwise; this lets tests tell an
    // anonymous request from a logged-in one.
    kit::Value user = request.userId() ? kit::Value(*request.userId()) : kit::Value::null();
    return shop::Reply::success().list(
        kit::Value::dictionary({{"params", request.params()}, {"files", files}, {"user", user}}));
}

// Adds two echo actions to every test: test.echo, open to any caller, and test.mine, registered as
// UserOnly.
class ShopServerTest : public ShopServerFixture {
protected:
    void SetUp() override {
        ShopServerFixture::SetUp();
        server->registry().addAction("test.echo", echo);
        server->registry().addAction("test.mine", echo, shop::Access::UserOnly);
    }
};

// The envelope has an integer status, an errmsg that is always text (empty on success), and the
// handler's value under list.
TEST_F(ShopServerTest, SuccessAnswersTheEnvelopeAsJson) {
    Answer answer = get({{"c", "test.echo"}, {"client", "1"}});
    EXPECT_EQ(answer.httpStatus, 200);
    EXPECT_EQ(answer.contentType, "application/json; charset=utf-8");
    ASSERT_TRUE(answer.json.isDictionary()) << answer.body;
    EXPECT_TRUE(answer.json["status"].isInteger());
    EXPECT_EQ(answer.json["status"].integerValue(), 200);
    EXPECT_TRUE(answer.json["errmsg"].isText());
    EXPECT_EQ(answer.json["errmsg"].text(), "");
    EXPECT_EQ(answer.json["list"]["params"]["client"].text(), "1");
}

// Dispatch failures are real HTTP failures. An unknown action gets 404 and an errmsg naming it, a
// missing c gets 400, and any path other than /index.php gets 404.
TEST_F(ShopServerTest, MissingOrUnknownActionIsAnHttpFailureWithAMessage) {
    Answer unknown = get({{"c", "goods.noSuchThing"}});
    EXPECT_EQ(unknown.httpStatus, 404);
    EXPECT_NE(unknown.json["errmsg"].text().find("goods.noSuchThing"), std::string::npos) << unknown.body;

    Answer missing = get({{"page", "1"}});
    EXPECT_EQ(missing.httpStatus, 400);
    EXPECT_FALSE(missing.json["errmsg"].text().empty());

    EXPECT_EQ(getPath("/elsewhere").httpStatus, 404);
}

// The keyword mixes non-ASCII text, URL reserved characters and a bare percent sign. The server
// must decode it back to these exact bytes.
TEST_F(ShopServerTest, QueryParametersArriveDecodedExactly) {
    const std::string hostile = "中文 :/?&=;+!@#$()',* 100%";
    Answer answer = get({{"c", "test.echo"}, {"keyword", hostile}, {"page", "2"}});
    EXPECT_EQ(answer.json["list"]["params"]["keyword"].text(), hostile);
    EXPECT_EQ(answer.json["list"]["params"]["page"].text(), "2");
}

// A missing login is not an HTTP failure: the reply is HTTP 200 with status 402 in the envelope,
// the login message, and no list.
TEST_F(ShopServerTest, UserOnlyActionAsksForLoginUntilTheTokenHasAUser) {
    long long userId = server->createUser("13800000001", "secret1", "小明");
    std::string anonymous = newToken();
    struct Case {
        const char* what;
        std::multimap<std::string, std::string> params;
        int status;
    } cases[] = {
        {"no token", {{"c", "test.mine"}}, 402},
        {"unknown token", {{"c", "test.mine"}, {"token", "not-a-token"}}, 402},
        {"token of nobody", {{"c", "test.mine"}, {"token", anonymous}}, 402},
        {"logged-in token", {{"c", "test.mine"}, {"token", server->loginToken(userId)}}, 200},
    };
    for (const Case& c : cases) {
        Answer answer = get(c.params);
        EXPECT_EQ(answer.httpStatus, 200) << c.what;
        EXPECT_EQ(answer.json["status"].integerValue(), c.status) << c.what;
        if (c.status == 402) {
            EXPECT_EQ(answer.json["errmsg"].text(), "请先登录") << c.what;
            EXPECT_FALSE(answer.json.has("list")) << c.what;
        } else {
            EXPECT_EQ(answer.json["list"]["user"].integerValue(), userId) << c.what;
        }
    }
    // The same anonymous token passes once it is bound to the user. This shows the token's user is
    // looked up on each request and not fixed when the token is issued.
    server->bindToken(anonymous, userId);
    EXPECT_EQ(get({{"c", "test.mine"}, {"token", anonymous}}).json["status"].integerValue(), 200);
}

TEST_F(ShopServerTest, MultipartPostDispatchesWithFieldsAndFiles) {
    long long userId = server->createUser("13800000002", "secret2");
    std::string token = server->loginToken(userId);
    // The length is given explicitly because the content holds NUL bytes, which would end a plain
    // C-string constructor early.
    const std::string picture("\x89PNG\r\n\x1a\n\0\0\xff binary", 18);
    // The oid value contains an ampersand to show that a form field is not split like a query
    // string.
    Answer answer = postForm({
        {"c", "test.mine", "", ""},
        {"client", "1", "", ""},
        {"token", token, "", ""},
        {"oid", "订单 7&8", "", ""},
        {"images", picture, "photo.jpg", "image/png"},
        {"images", "second", "photo.jpg", "image/png"},
    });
    ASSERT_EQ(answer.json["status"].integerValue(), 200) << answer.body;
    kit::Value list = answer.json["list"];
    EXPECT_EQ(list["user"].integerValue(), userId);
    EXPECT_EQ(list["params"]["oid"].text(), "订单 7&8");
    // File parts go into files only and never appear among the parameters.
    EXPECT_FALSE(list["params"].has("images"));
    ASSERT_EQ(list["files"].count(), 2u);
    EXPECT_EQ(list["files"][0]["field"].text(), "images");
    EXPECT_EQ(list["files"][0]["name"].text(), "photo.jpg");
    EXPECT_EQ(list["files"][0]["type"].text(), "image/png");
    // Bytes travel as base64 in the JSON answer and must come back unchanged.
    kit::Value sent = kit::Value(kit::Bytes(picture.begin(), picture.end()));
    // The expected text is the sent bytes passed through JSON encoding and decoding, so the test
    // needs no knowledge of how Bytes are encoded.
    EXPECT_EQ(list["files"][0]["data"].text(), kit::Json::decode(kit::Json::encode(sent)).value.text());
}

TEST_F(ShopServerTest, UrlEncodedPostDispatchesLikeAGet) {
    // The key a%26b must decode to "a&b". This shows the body is split on ampersands before each
    // part is percent-decoded.
    Answer answer = answerOf(client->Post("/index.php", "c=test.echo&name=%E5%B0%8F%E7%BA%A2&a%26b=1",
                                          "application/x-www-form-urlencoded"));
    EXPECT_EQ(answer.json["status"].integerValue(), 200) << answer.body;
    EXPECT_EQ(answer.json["list"]["params"]["name"].text(), "小红");
    EXPECT_EQ(answer.json["list"]["params"]["a&b"].text(), "1");
}

// A handler exception becomes status 500 in both the HTTP reply and the envelope, the exception's
// message stays out of the body, and the next request is served normally.
TEST_F(ShopServerTest, FailingHandlerAnswers500AndTheServerGoesOn) {
    server->registry().addAction("test.fail", [](shop::Request&) -> shop::Reply {
        throw std::runtime_error("broken on purpose");
    });
    Answer failed = get({{"c", "test.fail"}});
    EXPECT_EQ(failed.httpStatus, 500);
    EXPECT_EQ(failed.json["status"].integerValue(), 500);
    EXPECT_EQ(failed.body.find("broken on purpose"), std::string::npos) << "internal details leaked";
    EXPECT_EQ(get({{"c", "test.echo"}}).httpStatus, 200);
}

// Routes other than index.php are matched on both method and path, and a raw reply carries its own
// content type and body unchanged.
TEST_F(ShopServerTest, OtherRoutesAnswerTheirOwnBodies) {
    server->registry().addRoute("POST", "/pay/unifiedorder", [](shop::Request& request) {
        return shop::Reply::raw(200, "text/xml", "<xml><echo>" + request.body() + "</echo></xml>");
    });
    auto result = client->Post("/pay/unifiedorder", "<xml><a>1</a></xml>", "text/xml");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/xml");
    EXPECT_EQ(result->body, "<xml><echo><xml><a>1</a></xml></echo></xml>");
    EXPECT_EQ(getPath("/pay/unifiedorder").httpStatus, 404) << "registered for POST only";
}

TEST_F(ShopServerTest, ParallelRequestsAllGetTheirOwnToken) {
    constexpr int kClients = 40;
    std::vector<std::string> tokens(kClients);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        // Each thread writes only its own slot, so no lock is needed. A failed request leaves an
        // empty string, which the check for "" catches, and a repeated token shrinks the set below
        // 40.
        threads.emplace_back([this, i, &tokens] {
            httplib::Client own("127.0.0.1", server->port());
            auto result = own.Get("/index.php?c=token.index");
            if (result && result->status == 200) {
                tokens[i] = kit::Json::decode(result->body).value["token"].stringValue();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::set<std::string> distinct(tokens.begin(), tokens.end());
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kClients));
    EXPECT_EQ(distinct.count(""), 0u);
}

// Starting a running server fails, and a port in use fails with an error. Stopping twice is
// harmless, and a stopped server can start again on a new free port.
TEST(ShopServerLifecycle, StartsOnFreePortsStopsAndStartsAgain) {
    shop::ShopServer first, second;
    ASSERT_TRUE(first.start(0)) << first.error();
    EXPECT_FALSE(first.start(0)) << "already running";
    EXPECT_EQ(first.endpoint(), "http://127.0.0.1:" + std::to_string(first.port()) + "/index.php");

    EXPECT_FALSE(second.start(first.port())) << "the port is taken";
    EXPECT_FALSE(second.error().empty());
    ASSERT_TRUE(second.start(0)) << second.error();
    EXPECT_NE(first.port(), second.port());

    first.stop();
    first.stop();
    EXPECT_FALSE(first.isRunning());
    ASSERT_TRUE(first.start(0)) << first.error();
    httplib::Client client("127.0.0.1", first.port());
    auto result = client.Get("/index.php?c=token.index");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

// The constructor checks the seed folder and throws a runtime_error that names the path.
TEST(ShopServerLifecycle, BadSeedFolderIsAClearError) {
    shop::ShopOptions options;
    options.seedFolder = "/nonexistent/seed";
    try {
        shop::ShopServer server(options);
        FAIL() << "a missing seed folder was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/seed"), std::string::npos);
    }
}

// The test is skipped when the program is not built. ShopServerProcess takes the port from the
// endpoint the program prints, and SIGTERM must end the program with exit code 0.
TEST(ShopServerProgram, PrintsItsEndpointServesAndEndsOnSigterm) {
    if (!std::filesystem::exists(shoptest::shopServerProgram())) GTEST_SKIP() << "not built";
    shoptest::ShopServerProcess running({"--port", "0"});
    ASSERT_EQ(running.endpoint().rfind("http://127.0.0.1:", 0), 0u) << running.endpoint();

    httplib::Client client("127.0.0.1", running.port());
    auto result = client.Get("/index.php?c=token.index");
    ASSERT_TRUE(result);
    EXPECT_EQ(kit::Json::decode(result->body).value["status"].integerValue(), 200);

    int status = running.stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(ShopServerProgram, UploadsInItsDataFolderSurviveARestart) {
    if (!std::filesystem::exists(shoptest::shopServerProgram())) GTEST_SKIP() << "not built";
    testing_support::TemporaryFolder home;
    std::vector<std::string> arguments = {"--port", "0", "--db", home / "shop.sqlite", "--data", home / "data"};
    std::string avatar;
    {
        shoptest::ShopServerProcess first(arguments);
        ASSERT_GT(first.port(), 0);
        httplib::Client client("127.0.0.1", first.port());
        auto call = [&](httplib::Params params) {
            auto answer = client.Get("/index.php", params, {});
            return answer ? kit::Json::decode(answer->body).value : kit::Value();
        };
        std::string token = call({{"c", "token.index"}})["token"].stringValue();
        ASSERT_EQ(call({{"c", "send.register"}, {"phone", "13600000009"}})["status"].integerValue(), 200);
        // The verification code is read from the SMS code file the program writes into its data
        // folder.
        std::string code = shop::SmsCodeStore::lastCodeIn(home / "data/sms-codes.txt", "13600000009");
        ASSERT_EQ(call({{"c", "user.register"}, {"token", token}, {"phone", "13600000009"}, {"passwd", "pass-word"},
                        {"vcode", code}})["status"].integerValue(), 200);
        auto uploaded = client.Post("/index.php?c=member.uploadAvatar&token=" + token, httplib::MultipartFormDataItems{
                                                      {"c", "member.uploadAvatar", "", ""},
                                                      {"token", token, "", ""},
                                                      {"avatar", shoptest::tinyJpeg(), "photo.jpg", "image/jpeg"}});
        ASSERT_TRUE(uploaded);
        avatar = kit::Json::decode(uploaded->body).value["info"]["member_avatar"].stringValue();
        ASSERT_NE(avatar.find("/images/"), std::string::npos) << uploaded->body;
        // Only the path is kept, because the host and port in the returned URL belong to the first
        // process.
        avatar = avatar.substr(avatar.find("/images/"));
    }
    shoptest::ShopServerProcess second(arguments);
    httplib::Client client("127.0.0.1", second.port());
    auto served = client.Get(avatar.c_str());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, shoptest::tinyJpeg());
}

TEST(ShopServerProgram, RejectsBadArguments) {
    std::filesystem::path program = shoptest::shopServerProgram();
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "not built: " << program;
    // A seed folder that surely is missing: a fixed path such as /nonexistent may exist on a machine.
    std::string missingSeed = (std::filesystem::temp_directory_path() / ("no-seed-" + std::to_string(getpid()))).string();
    // The four argument sets are a port above 65535, --port with no value, an unknown option, and
    // a seed folder that does not exist. Each must make the program exit with a non-zero code.
    for (std::string arguments : {std::string("--port 70000"), std::string("--port"), std::string("--colour red"),
                                  "--seed " + missingSeed}) {
        std::string command = program.string() + " " + arguments + " >/dev/null 2>&1";
        // std::system runs the command through the shell and returns a wait status, which is why
        // it is read with WIFEXITED and WEXITSTATUS.
        int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << arguments;
    }
}

}  // namespace
