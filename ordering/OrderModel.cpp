/*
 * Builds an OrderModel from one order record from the server. The bool flags are the ones
 * OrderButtons reads to decide which buttons to show, and the strings feed headers and actions
 * such as order_id.
 */
#include "ordering/OrderModel.h"

namespace kelvora {

// Made with make_shared so the bar, the section header and the screen can share one model.
std::shared_ptr<OrderModel> OrderModel::statusWithDictionary(const kit::Value& record) {
    auto model = std::make_shared<OrderModel>();
    model->initWithDict(record);
    return model;
}

void OrderModel::initWithDict(const kit::Value& record) {
    is_own_shop = record["is_own_shop"].boolValue();
    store_avatar = record["store_avatar"].stringValue();
    store_name = record["store_name"].stringValue();
    order_status = record["order_status"].stringValue();
    order_id = record["order_id"].stringValue();
    store_id = record["store_id"].stringValue();
    total_num = record["total_num"].stringValue();
    // Read from key "total", not "total_price".
    total_price = record["total"].stringValue();
    order_cancel = record["order_cancel"].boolValue();
    order_comment = record["order_comment"].boolValue();
    order_confirm = record["order_confirm"].boolValue();
    order_delete = record["order_delete"].boolValue();
    order_following = record["order_following"].boolValue();
    pay_promptly = record["pay_promptly"].boolValue();
}

}  // namespace kelvora
