// The category actions: the category tree of the categories tab (goods.getGoodCate) and, for the
// filter of a category's goods list, the brands (goods.getBrand) and attribute groups
// (goods.getColligate) that the category's goods have.

#include <set>

#include "shopserver/Catalogue.h"
#include "shopserver/Database.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/actions/CatalogueIndex.h"

namespace shop {

namespace {

// Takes gcid twice and matches goods filed under it either as their top category or as their
// sub-category.
constexpr const char* kOfCategory = "(gc_id = ? OR gc_sub_id = ?)";

kit::Value subCategories(const kit::Value& category) {
    kit::Value list = kit::Value::array();
    for (const kit::Value& sub : category["detailcate"].items()) {
        list.append(kit::Value::dictionary({{"gcid", sub["gc_id"].stringValue()}, {"gc_name", sub["gc_name"].stringValue()}}));
    }
    return list;
}

// Reads the catalogue directly and needs no index tables.
Reply goodCate(Request& q) {
    kit::Value list = kit::Value::array();
    kit::Value categories = q.catalogue().get("categories");
    for (const kit::Value& category : categories.items()) {
        list.append(kit::Value::dictionary({{"gcid", category["gc_id"].stringValue()},
                                            {"gc_name", category["gc_name"].stringValue()},
                                            {"gc_pic", q.imageUrl(category["gc_pic"].text())},
                                            {"detailcate", subCategories(category)}}));
    }
    return Reply::success().list(list);
}

Reply brands(Request& q) {
    // The index tables are per connection, so ensure must run before the query reads them.
    CatalogueIndex::ensure(q.db(), q.catalogue());
    std::string gcid = q.text("gcid");
    // The three bindings fill the three placeholders. An empty gcid makes "? = ''" true, which
    // lists the brands of every category. GROUP BY gives each brand once, ordered by its first
    // goods in the seed. Goods with no brand are excluded.
    return Reply::success().list(q.db().query(
        std::string("SELECT brand_id, brand_name FROM index_goods WHERE brand_id != '' AND (? = '' OR ") + kOfCategory +
            ") GROUP BY brand_id ORDER BY MIN(position)",
        {gcid, gcid, gcid}));
}

// The top category a category or sub-category identifier belongs to ("" when none).
std::string topCategory(const Catalogue& catalogue, const std::string& gcid) {
    kit::Value categories = catalogue.get("categories");
    for (const kit::Value& category : categories.items()) {
        // A match on a top category wins. A sub-category id maps to its parent's id, and an
        // unknown id gives "".
        if (category["gc_id"].stringValue() == gcid) return gcid;
        for (const kit::Value& sub : category["detailcate"].items()) {
            if (sub["gc_id"].stringValue() == gcid) return category["gc_id"].stringValue();
        }
    }
    return "";
}

// Unlike brands, an empty gcid is not treated as "all": it matches only goods whose gc_id or
// gc_sub_id is empty.
std::set<std::string> valuesInCategory(Database& db, const std::string& gcid) {
    std::set<std::string> zids;
    kit::Value rows = db.query(std::string("SELECT DISTINCT zid FROM index_goods_values WHERE goods_commonid IN "
                                           "(SELECT goods_commonid FROM index_goods WHERE ") + kOfCategory + ")",
                               {gcid, gcid});
    for (const kit::Value& row : rows.items()) zids.insert(row["zid"].stringValue());
    return zids;
}

// Groups name the top categories they belong to, so they are matched against topCategory's result
// and never against a sub-category id.
bool groupServes(const kit::Value& group, const std::string& category) {
    for (const kit::Value& id : group["gc_ids"].items()) {
        if (id.stringValue() == category) return true;
    }
    return false;
}

// Each group of the category with the values its goods have; groups left without values are left out.
Reply colligate(Request& q) {
    CatalogueIndex::ensure(q.db(), q.catalogue());
    std::string gcid = q.text("gcid");
    // Groups are chosen by the top category, but the values offered are only those present among
    // goods of gcid as given, which can be a narrower sub-category.
    std::string category = topCategory(q.catalogue(), gcid);
    std::set<std::string> present = valuesInCategory(q.db(), gcid);
    kit::Value list = kit::Value::array();
    kit::Value groups = q.catalogue().get("attributes");
    for (const kit::Value& group : groups.items()) {
        if (!groupServes(group, category)) continue;
        kit::Value values = kit::Value::array();
        for (const kit::Value& value : group["svalue"].items()) {
            // Values keep the group's own order; each one present is copied rather than shared
            // with the catalogue's group.
            if (present.count(value["zid"].stringValue())) values.append(value.copy());
        }
        if (values.count() == 0) continue;
        list.append(kit::Value::dictionary({{"sid", group["sid"]}, {"sname", group["sname"]}, {"svalue", values}}));
    }
    return Reply::success().list(list);
}

}  // namespace

// All three actions are registered without an access option, so guests can build the categories
// tab and its filters.
void registerCategoryActions(Registry& registry) {
    registry.addAction("goods.getGoodCate", goodCate);
    registry.addAction("goods.getBrand", brands);
    registry.addAction("goods.getColligate", colligate);
}

}  // namespace shop
