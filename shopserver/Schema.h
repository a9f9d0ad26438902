#pragma once
// The tables of users and of their per-token and per-user state. The catalogue itself is read
// from the seed files and is not stored here.

namespace shop {

class Database;

class Schema {
public:
    static void create(Database& db);  // idempotent: an existing database keeps its rows

    // The merchant_state of the rows a providers' table held before it kept its notices: nothing
    // recorded whether the shop took them, until the server's start reads them.
    static constexpr const char* kUnreadOlderRow = "older";
};

}  // namespace shop
