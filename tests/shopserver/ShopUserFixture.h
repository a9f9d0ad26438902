#pragma once
// A shop server with one logged-in user, whose actions are sent with that user's token.

#include "ShopServerFixture.h"

namespace shoptest {

class ShopUserFixture : public ShopServerFixture {
protected:
    void SetUp() override {
        ShopServerFixture::SetUp();
        userId = server->createUser("13700000000", "pass-word-2", "买家");
        token = server->loginToken(userId);
    }
    kit::Value call(std::multimap<std::string, std::string> params) {
        params.emplace("token", token);
        return get(params).json;
    }
    kit::Value row(const std::string& sql) { return server->database().queryOne(sql); }

    long long userId = 0;
    std::string token;
};

}  // namespace shoptest
