#pragma once
// Users' favourites of the four kinds the client numbers 1 goods, 2 store, 3 video, 4 article,
// and each item's favourite count: the count its seed record starts from plus the users who hold
// it now. Used inside a handler, so it needs no locking of its own.

#include <optional>
#include <string>
#include <string_view>

namespace shop {

class Catalogue;
class Database;

class FavouriteStore {
public:
    FavouriteStore(Database& db, const Catalogue& catalogue) : _db(db), _catalogue(catalogue) {}

    // 1 to 4 from the client's `type` text; nothing for any other text.
    static std::optional<int> kindOf(std::string_view text);
    // The kind of a route type ("goods", "store", "video", "article"); nothing for the others.
    static std::optional<int> kindOfRoute(std::string_view routeType);

    // The identifier the item's favourites are kept under (a goods variant's family), or nothing
    // when the catalogue has no such item. The operations below take that identifier.
    std::optional<std::string> itemId(int kind, std::string_view id) const;
    bool isFavourite(long long userId, int kind, std::string_view itemId);
    // Adding twice or removing what is not there changes nothing.
    void add(long long userId, int kind, std::string_view itemId);
    void remove(long long userId, int kind, std::string_view itemId);
    long long count(int kind, std::string_view itemId);

private:
    long long seedCount(int kind, std::string_view itemId) const;

    Database& _db;
    const Catalogue& _catalogue;
};

}  // namespace shop
