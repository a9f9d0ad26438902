#pragma once
// Shop users: accounts with a salted password hash.

#include <optional>
#include <string>
#include <string_view>

#include "kit/foundation/Value.h"

namespace shop {

class Database;

struct NewUser {
    std::string mobile;
    std::string password;
    std::string name;
    std::string avatar;  // relative image path ("images/...") or empty
    std::string sex;
    std::string birthday;
};

class UserStore {
public:
    explicit UserStore(Database& db) : _db(db) {}

    // The new user's id, or nothing when the mobile number is taken or empty.
    std::optional<long long> create(const NewUser& user);
    // The user's id when the mobile number and password match.
    std::optional<long long> authenticate(std::string_view mobile, std::string_view password);
    bool exists(long long userId);
    // The user's record without the password hash, or nil.
    kit::Value find(long long userId);
    bool setPassword(long long userId, std::string_view password);

    // The same as TokenStore::rememberDevice, which keeps the devices.
    void rememberDevice(long long userId, std::string_view deviceId);

private:
    Database& _db;
};

}  // namespace shop
