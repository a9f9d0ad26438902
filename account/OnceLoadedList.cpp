/*
 * Sends one cached request for an action, then appends the dictionaries in the reply's list to the
 * records and calls back; it skips both steps once the owner has expired.
 */
#include "account/OnceLoadedList.h"

#include "core/ZTNetRequest.h"

namespace kelvora {

void OnceLoadedList::load(const std::string& action, const std::weak_ptr<void>& owner, kit::Value records,
                          std::function<void()> appended) {
    kit::Value parameters = kit::Value::dictionary({{"c", action}});
    ZTNetRequest::request().requestAction("", parameters, "", true, [owner, records, appended](kit::Value reply) mutable {
        if (owner.expired()) return;
        append(records, reply["list"]);
        appended();
    });
}

void OnceLoadedList::append(kit::Value& records, const kit::Value& list) {
    // A list that is not an array, and any item that is not a dictionary, adds nothing.
    if (!list.isArray()) return;
    for (const kit::Value& record : list.items()) {
        if (record.isDictionary()) records.append(record);
    }
}

}  // namespace kelvora
