#pragma once
// OrderModel: one order as the order screens read it: the store, the status text, the number of
// goods and the amount, and the six flags of the buttons the server offers for it.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

class OrderModel {
public:
    static std::shared_ptr<OrderModel> statusWithDictionary(const kit::Value& record);
    void initWithDict(const kit::Value& record);

    bool is_own_shop = false;
    std::string store_avatar, store_name, order_status, order_id, store_id, total_num, total_price;
    bool order_cancel = false, order_comment = false, order_confirm = false, order_delete = false,
         order_following = false, pay_promptly = false;
};

}  // namespace kelvora
