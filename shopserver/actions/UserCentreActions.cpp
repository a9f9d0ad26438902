// The user centre's plain lists, kept in the seed: message.Messagelist, the message centre's rows
// (one per kind: "ship" the shipping messages, "activity" the shop's activities, "kf" customer
// service), and faq.index, the frequently asked questions with their answers, in the seed's order.

#include <initializer_list>

#include "shopserver/Catalogue.h"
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

Reply messageList(Request& request) {
    return Reply::success().list(seedRecords(request, "messages", {"title", "content", "type"}, "image"));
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
