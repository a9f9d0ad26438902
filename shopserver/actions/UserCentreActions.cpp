// The user centre's plain lists, kept in the seed: message.Messagelist, the message centre's rows
// (one per kind: "ship" the shipping messages, "activity" the shop's activities, "kf" customer
// service), and faq.index, the frequently asked questions with their answers, in the seed's order.

#include <initializer_list>

#include "shopserver/Catalogue.h"
#include "shopserver/Database.h"
#include "shopserver/Registry.h"
#include "shopserver/ShopServer.h"

namespace shop {

namespace {

// The records of a seed collection with the keys as texts; a picture key's path made absolute.
kit::Value seedRecords(const Request& request, const char* collection, std::initializer_list<const char*> keys,
                       const char* pictureKey = nullptr) {
    kit::Value seed = request.catalogue().get(collection);
    kit::Value list = kit::Value::array();
    for (const kit::Value& entry : seed.items()) {
        kit::Value record = kit::Value::dictionary();
        for (const char* key : keys) record.set(key, entry[key].stringValue());
        if (pictureKey) record.set(pictureKey, request.imageUrl(entry[pictureKey].stringValue()));
        list.append(record);
    }
    return list;
}

// The shipping row says a parcel is on its way only when the shipping messages hold one.
bool hasShipment(Request& request) {
    std::optional<long long> user = request.userId();
    if (!user) return false;
    return !request.db()
                .queryOne("SELECT s.order_id FROM order_shipping s JOIN orders o ON o.id = s.order_id "
                          "WHERE o.user_id = ? LIMIT 1",
                          {*user})
                .isNil();
}

Reply messageList(Request& request) {
    kit::Value list = seedRecords(request, "messages", {"title", "content", "type"}, "image");
    bool shipped = hasShipment(request);
    for (std::size_t i = 0; i < list.count() && !shipped; ++i) {
        kit::Value message = list[i];  // shared: the change lands in the list
        if (message["type"].stringValue() == "ship") message.set("content", "暂无物流消息");
    }
    return Reply::success().list(list);
}

Reply faqIndex(Request& request) {
    return Reply::success().list(seedRecords(request, "faqs", {"article_title", "article_content"}));
}

}  // namespace

void registerUserCentreActions(Registry& registry) {
    registry.addAction("message.Messagelist", messageList);
    registry.addAction("faq.index", faqIndex);
}

}  // namespace shop
