#pragma once
// OrderNumber: an order's id comes from the orders table's own sequence (AUTOINCREMENT), so an id,
// and the order number made from it ("KV" and ten digits), is never given twice, not even after
// the latest order is deleted. An order row is inserted with the placeholder number and given its
// own in the same transaction.

#include <string>

namespace shop {

class Database;

class OrderNumber {
public:
    static constexpr const char* placeholder = "KV-new";

    static std::string of(long long id);
    // Numbers the order row just inserted (with the placeholder) on this connection; its id.
    static long long assignToInserted(Database& db);
};

}  // namespace shop
