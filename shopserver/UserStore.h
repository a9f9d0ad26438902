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

// A password that matched: the user, and the stored hash it matched. Every new password is stored
// under a new salt, so the hash also tells whether the password is still the one checked.
struct CheckedPassword {
    long long userId = 0;
    std::string hash;
};

// The profile fields a user may change, each its own column.
enum class ProfileField { Name, Sex, Birthday, Avatar };

class UserStore {
public:
    explicit UserStore(Database& db) : _db(db) {}

    // The new user's id, or nothing when the mobile number is taken or empty.
    std::optional<long long> create(const NewUser& user);
    // The user's id when the mobile number and password match.
    std::optional<long long> authenticate(std::string_view mobile, std::string_view password);
    std::optional<CheckedPassword> checkPassword(std::string_view mobile, std::string_view password);
    // Whether the user's password is still the one that was checked.
    bool stillHas(const CheckedPassword& checked);
    bool exists(long long userId);
    // The user's record without the password hash, or nil.
    kit::Value find(long long userId);
    bool setPassword(long long userId, std::string_view password);
    // Stores a hash made by PasswordHash::make: made before a transaction, whose writers it would hold.
    bool setPasswordHash(long long userId, std::string_view hash);

    // A user without a mobile number or password (a social account's), with a name and avatar.
    long long createWithoutMobile(std::string_view name, std::string_view avatar);
    std::optional<long long> idForMobile(std::string_view mobile);
    // Binds the mobile number; false when another user has it.
    bool setMobile(long long userId, std::string_view mobile);
    void setProfileField(long long userId, ProfileField field, std::string_view value);

private:
    Database& _db;
};

}  // namespace shop
