/*
 * Copies each key of a goods record as text into the field of the same name. The aggregate is
 * filled by position, so the order here must follow the order of the struct's fields.
 */
#include "media/FooterItem.h"

namespace kelvora {

FooterItem FooterItem::fromRecord(const kit::Value& record) {
    return FooterItem{record["fav_goods"].stringValue(),     record["goods_id"].stringValue(),
                      record["goods_image"].stringValue(),   record["goods_marketprice"].stringValue(),
                      record["goods_name"].stringValue(),    record["goods_price"].stringValue(),
                      record["goods_tag"].stringValue()};
}

}  // namespace kelvora
