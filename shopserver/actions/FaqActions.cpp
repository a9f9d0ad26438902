// faq.index: the frequently asked questions with their answers, in the order the shop keeps them.

#include "shopserver/Catalogue.h"
#include "shopserver/Registry.h"
#include "shopserver/ShopServer.h"

namespace shop {

namespace {

Reply faqIndex(Request& request) {
    kit::Value seed = request.catalogue().get("faqs");
    kit::Value list = kit::Value::array();
    for (const kit::Value& entry : seed.items()) {
        list.append(kit::Value::dictionary({{"article_title", entry["article_title"].stringValue()},
                                            {"article_content", entry["article_content"].stringValue()}}));
    }
    return Reply::success().list(list);
}

}  // namespace

void registerFaqActions(Registry& registry) { registry.addAction("faq.index", faqIndex); }

}  // namespace shop
