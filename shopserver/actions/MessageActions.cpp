// message.Messagelist: the message centre's rows, one per kind of message ("ship" the shipping
// messages, "activity" the shop's activities, "kf" customer service), with their pictures.

#include "shopserver/Catalogue.h"
#include "shopserver/Registry.h"
#include "shopserver/ShopServer.h"

namespace shop {

namespace {

Reply messageList(Request& request) {
    kit::Value seed = request.catalogue().get("messages");
    kit::Value list = kit::Value::array();
    for (const kit::Value& message : seed.items()) {
        list.append(kit::Value::dictionary({{"title", message["title"].stringValue()},
                                            {"content", message["content"].stringValue()},
                                            {"image", request.imageUrl(message["image"].stringValue())},
                                            {"type", message["type"].stringValue()}}));
    }
    return Reply::success().list(list);
}

}  // namespace

void registerMessageActions(Registry& registry) { registry.addAction("message.Messagelist", messageList); }

}  // namespace shop
