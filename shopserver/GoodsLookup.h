#pragma once
// Finding goods in the seed catalogue: a goods family (one record of goods.json, `goods_commonid`)
// and its variants (one per specification choice, each with its own `goods_id`).

#include <string>
#include <vector>

#include "kit/foundation/Value.h"

namespace shop {

class Catalogue;

class GoodsLookup {
public:
    // The seller's name of goods the platform sells itself (they have no store).
    static constexpr const char* ownShopName = "Kelvora自营";

    explicit GoodsLookup(const Catalogue& catalogue) : _catalogue(catalogue) {}

    // The family whose goods_commonid is the id, else the family that has a variant with that
    // goods_id; nil when neither.
    kit::Value family(const std::string& id) const;
    // The variant with that goods_id in the family, or nil.
    static kit::Value variant(const kit::Value& family, const std::string& goodsId);
    // The variant whose specification values match the chosen ones best (all of them when one
    // does), the first variant when nothing is chosen.
    static kit::Value bestVariant(const kit::Value& family, const std::vector<std::string>& chosenValueIds);
    // The speclist value records the variant stands for, in group order.
    static kit::Value chosenSpec(const kit::Value& family, const kit::Value& variant);

private:
    const Catalogue& _catalogue;
};

}  // namespace shop
