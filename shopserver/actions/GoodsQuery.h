#pragma once
// The goods of a list request (goods.getAllChoose for goods): a keyword or a category, narrowed by
// the filter (brand, price range, attribute values) and put in the requested order, one page at a
// time. Every value the client sends is bound; the SQL text itself is fixed pieces only.

#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/Value.h"

namespace shop {

class Database;
class Request;

class GoodsQuery {
public:
    static constexpr long long kPageSize = 10;

    explicit GoodsQuery(const Request& request);

    // False for a request with neither keyword nor category: it searches nothing.
    bool searches() const { return _searches; }
    // The goods rows of the page (1 is the first), as the index table holds them.
    kit::Value page(Database& db, long long page) const;

    // The goods record of a grid cell from one row of the goods index table.
    static kit::Value record(const Request& request, const kit::Value& row);

    // A price bound as typed: a plain decimal number, else nothing (the bound is then not applied).
    static std::optional<double> priceBound(const std::string& text);

private:
    void addKeyword(const std::string& keyword);
    void addCategory(const std::string& gcid);
    void addFilter(const Request& request);
    void addValues(const std::string& zhid);
    void chooseOrder(const std::string& type, const std::string& value);

    bool _searches = false;
    std::string _where = "1";
    std::vector<kit::Value> _params;
    std::string _order = "position";
};

}  // namespace shop
