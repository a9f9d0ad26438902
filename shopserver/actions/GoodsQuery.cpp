/*
 * Builds one parameterised search over the index_goods table from a request. The constructor
 * appends WHERE pieces and their bound values in a fixed order (keyword, category, brand, price
 * bounds, attribute values) and sets the ORDER BY; page binds _params in that same order and then
 * the page size and offset, so each piece added to _where must push exactly its own values. record
 * separately turns any index row into a grid cell.
 */
#include "shopserver/actions/GoodsQuery.h"

#include <charconv>
#include <cmath>

#include "kit/foundation/Json.h"
#include "shopserver/Database.h"
#include "shopserver/Request.h"
#include "shopserver/actions/CatalogueIndex.h"

namespace shop {

namespace {

// Chosen attribute values beyond this many are ignored: no shopper picks more groups than this.
constexpr std::size_t kMaxChosenValues = 16;

// The sort codes of the sort menu and the column each orders by.
const char* sortColumn(const std::string& type) {
    // Any other code leaves the default position order.
    if (type == "1") return "added";
    if (type == "2") return "discount";
    if (type == "3") return "price";
    if (type == "4") return "sales";
    return nullptr;
}

}  // namespace

kit::Value GoodsQuery::record(const Request& request, const kit::Value& row) {
    kit::Value record = kit::Value::dictionary({
        {"goods_id", row["goods_id"]},
        {"goods_name", row["goods_name"]},
        {"goods_image", request.imageUrl(row["goods_image"].text())},
        {"goods_price", row["goods_price"]},
        {"goods_marketprice", row["goods_marketprice"]},
        {"goods_stock", row["goods_stock"].stringValue()},
    });
    // goods_meal is added only for rows whose text is not empty.
    if (!row["goods_meal"].text().empty()) record.set("goods_meal", row["goods_meal"]);
    return record;
}

GoodsQuery::GoodsQuery(const Request& request) {
    addKeyword(request.text("keyword"));
    addCategory(request.text("gcid"));
    addFilter(request);
    chooseOrder(request.text("type"), request.text("value"));
}

void GoodsQuery::addKeyword(const std::string& keyword) {
    if (keyword.empty()) return;
    _searches = true;
    // The pattern is matched with backslash as the escape character, and the same pattern is bound
    // for name and brand.
    _where += " AND (goods_name LIKE ? ESCAPE '\\' OR brand_name LIKE ? ESCAPE '\\')";
    std::string pattern = CatalogueIndex::containsPattern(keyword);
    _params.insert(_params.end(), {pattern, pattern});
}

void GoodsQuery::addCategory(const std::string& gcid) {
    if (gcid.empty()) return;
    _searches = true;
    // A category id matches goods filed under it as a main or a sub category.
    _where += " AND (gc_id = ? OR gc_sub_id = ?)";
    _params.insert(_params.end(), {gcid, gcid});
}

void GoodsQuery::addFilter(const Request& request) {
    if (std::string brand = request.text("brand"); !brand.empty()) {
        _where += " AND brand_id = ?";
        _params.emplace_back(brand);
    }
    if (auto low = priceBound(request.text("pmin"))) {
        _where += " AND price >= ?";
        _params.emplace_back(*low);
    }
    if (auto high = priceBound(request.text("pmax"))) {
        _where += " AND price <= ?";
        _params.emplace_back(*high);
    }
    addValues(request.text("zhid"));
}

// `zhid`: the JSON text of the chosen values [{"sid":..,"zid":..}]; a goods must have every one.
// A text that is not such JSON filters by nothing.
void GoodsQuery::addValues(const std::string& zhid) {
    kit::Value chosen = kit::Json::decode(zhid).value;
    std::size_t used = 0;
    for (const kit::Value& value : chosen.items()) {
        std::string zid = value["zid"].stringValue();
        // Empty zids are skipped without counting; after 16 non-empty ones the rest are ignored.
        if (zid.empty() || ++used > kMaxChosenValues) continue;
        // Each value adds its own subquery, so a goods must carry every chosen value, not any one
        // of them.
        _where += " AND goods_commonid IN (SELECT goods_commonid FROM index_goods_values WHERE zid = ?)";
        _params.emplace_back(zid);
    }
}

// Value "1" orders downwards (dearest, newest, most sold first), anything else upwards.
void GoodsQuery::chooseOrder(const std::string& type, const std::string& value) {
    const char* column = sortColumn(type);
    if (!column) return;
    // Type "3" with value "1" gives "price DESC, position"; position breaks ties so pages do not
    // overlap.
    _order = std::string(column) + (value == "1" ? " DESC" : " ASC") + ", position";
}

kit::Value GoodsQuery::page(Database& db, long long page) const {
    Statement statement = db.prepare("SELECT * FROM index_goods WHERE " + _where + " ORDER BY " + _order +
                                     " LIMIT ? OFFSET ?");
    int index = 1;
    for (const kit::Value& param : _params) statement.bind(index++, param);
    statement.bind(index++, kPageSize);
    // Page 3 binds offset 20 after the filter values and the page size.
    statement.bind(index, (page - 1) * kPageSize);
    kit::Value rows = kit::Value::array();
    while (statement.step()) rows.append(statement.row());
    return rows;
}

std::optional<double> GoodsQuery::priceBound(const std::string& text) {
    double number = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    // "12.5" gives 12.5 and "-5" gives -5; "12a", an empty text or "inf" give nothing, so that
    // bound is not applied.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(number)) return std::nullopt;
    return number;
}

}  // namespace shop
