#pragma once
// The seed catalogue's goods, stores and videos as SQL tables, so that list actions search, filter,
// sort and page in SQL with bound values. The tables are temporary (they live with the server's
// connection and never reach a database file) and are filled from the catalogue on first use.

#include <string>
#include <vector>

#include "kit/foundation/Value.h"

namespace shop {

class Catalogue;
class Database;

class CatalogueIndex {
public:
    // Creates and fills the tables when this connection does not have them yet.
    static void ensure(Database& db, const Catalogue& catalogue);

    // `text` as a LIKE pattern that matches it literally anywhere ("%" and "_" escaped with "\").
    static std::string containsPattern(const std::string& text);

private:
    static void fillGoods(Database& db, const Catalogue& catalogue);
    static void fillStores(Database& db, const Catalogue& catalogue);
    static void fillVideos(Database& db, const Catalogue& catalogue);
};

}  // namespace shop
