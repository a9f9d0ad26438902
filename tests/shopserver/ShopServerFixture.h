#pragma once
// A shop server on a free loopback port and a plain cpp-httplib client talking to it.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "kit/foundation/Json.h"
#include "shopserver/ShopServer.h"

namespace shoptest {

struct Answer {
    int httpStatus = 0;
    std::string contentType;
    std::string body;
    kit::Value json;  // the decoded body, nil when it is not JSON
};

// The kelvora-shopserver program of the same build tree as the test program.
inline std::filesystem::path shopServerProgram() {
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return self.parent_path().parent_path() / "app" / "kelvora-shopserver";
}

class ShopServerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<shop::ShopServer>();
        ASSERT_TRUE(server->start(0)) << server->error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        client->set_read_timeout(10, 0);
    }

    // A server of these options in place of the running one, and a client of it.
    void startServer(shop::ShopOptions options) {
        client.reset();
        if (server) server->stop();
        server = std::make_unique<shop::ShopServer>(std::move(options));
        ASSERT_TRUE(server->start(0)) << server->error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        client->set_read_timeout(20, 0);
    }

    void TearDown() override {
        client.reset();
        if (server) server->stop();
    }

    static Answer answerOf(const httplib::Result& result) {
        Answer answer;
        if (!result) {
            ADD_FAILURE() << "no answer: " << httplib::to_string(result.error());
            return answer;
        }
        answer.httpStatus = result->status;
        answer.contentType = result->get_header_value("Content-Type");
        answer.body = result->body;
        answer.json = kit::Json::decode(result->body).value;
        return answer;
    }

    Answer get(const std::multimap<std::string, std::string>& params) {
        return answerOf(client->Get("/index.php", httplib::Params(params.begin(), params.end()), {}));
    }

    Answer getPath(const std::string& path) { return answerOf(client->Get(path.c_str())); }

    // A multipart POST as the application sends it: the action, client and token, and a social
    // login's platform fields (the fields the server admits an upload by) in the address as well as
    // in the form.
    Answer postForm(const httplib::MultipartFormDataItems& items) {
        static const std::set<std::string> inAddress = {"c", "client", "token", "type", "uid", "access_token"};
        httplib::Params head;
        for (const auto& item : items) {
            bool named = inAddress.count(item.name) > 0;
            if (named && item.filename.empty()) head.emplace(item.name, item.content);
        }
        return answerOf(client->Post("/index.php?" + httplib::detail::params_to_query_str(head), items));
    }

    std::string newToken() { return get({{"c", "token.index"}}).json["token"].stringValue(); }

    std::unique_ptr<shop::ShopServer> server;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace shoptest
