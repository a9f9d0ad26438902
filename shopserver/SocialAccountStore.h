#pragma once
// Accounts of the social platforms (1 WeChat, 2 QQ, 3 Sina Weibo), each tied to the shop user it
// logs in as.

#include <optional>
#include <string_view>

namespace shop {

class Database;

class SocialAccountStore {
public:
    explicit SocialAccountStore(Database& db) : _db(db) {}

    std::optional<long long> userFor(int platform, std::string_view platformUid);
    void link(int platform, std::string_view platformUid, long long userId);

private:
    Database& _db;
};

}  // namespace shop
