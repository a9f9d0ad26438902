/*
 * Finds goods families and their variants in the seed catalogue.
 */
#include "shopserver/GoodsLookup.h"

#include <algorithm>

#include "shopserver/Catalogue.h"

namespace shop {

// An id is tried first as a family's goods_commonid, then as a variant goods_id by scanning every
// family in catalogue order.
kit::Value GoodsLookup::family(const std::string& id) const {
    if (id.empty()) return {};
    kit::Value found = _catalogue.find("goods", "goods_commonid", id);
    if (!found.isNil()) return found;
    for (const kit::Value& goods : _catalogue.get("goods").items()) {
        if (!variant(goods, id).isNil()) return goods;
    }
    return {};
}

kit::Value GoodsLookup::variant(const kit::Value& family, const std::string& goodsId) {
    for (const kit::Value& v : family["variants"].items()) {
        if (v["goods_id"].stringValue() == goodsId) return v;
    }
    return {};
}

// A variant scores one point per spec value that was chosen. Because the comparison is strict, a
// tie keeps the earlier variant. With the choice {a, b}, a variant holding only a scores 1 and one
// holding a and b scores 2 and wins.
kit::Value GoodsLookup::bestVariant(const kit::Value& family, const std::vector<std::string>& chosenValueIds) {
    kit::Value best = family["variants"][0];
    long bestScore = -1;
    for (const kit::Value& v : family["variants"].items()) {
        long score = 0;
        for (const kit::Value& value : v["spec_values"].items()) {
            if (std::find(chosenValueIds.begin(), chosenValueIds.end(), value.stringValue()) != chosenValueIds.end()) {
                ++score;
            }
        }
        if (score > bestScore) {
            best = v;
            bestScore = score;
        }
    }
    return best;
}

// Records come out in speclist group and record order, not in the order of the variant's
// spec_values.
kit::Value GoodsLookup::chosenSpec(const kit::Value& family, const kit::Value& variant) {
    kit::Value chosen = kit::Value::array();
    for (const kit::Value& group : family["speclist"].items()) {
        for (const kit::Value& record : group["spec"].items()) {
            for (const kit::Value& id : variant["spec_values"].items()) {
                if (record["sp_value_id"].stringValue() == id.stringValue()) chosen.append(record.copy());
            }
        }
    }
    return chosen;
}

}  // namespace shop
