/*
 * Stands in for a scene the test does not run: on creation it titles itself with the scene name
 * and declares a setter and getter for each hand-over key, keeping handed values in a dictionary
 * by key.
 */
#include "tests/support/StandInViewController.h"

#include "kit/ui/NavigationItem.h"

namespace kelvora {

const std::vector<std::string>& StandInViewController::handOverKeys() {
    static const std::vector<std::string> keys = {"goodID",  "goodsID",   "videoID", "magazineID",
                                                  "orderID", "sourceDic", "configDic", "status",
                                                  "activityID", "shopDetail"};
    return keys;
}

StandInViewController::StandInViewController(std::string sceneName) : _sceneName(std::move(sceneName)) {}

void StandInViewController::didCreate() {
    navigationItem()->setTitle(_sceneName);
    acceptKeys(handOverKeys());
}

void StandInViewController::acceptKeys(const std::vector<std::string>& keys) {
    // A weak pointer keeps the stored closures from holding the controller alive; shared_from_this
    // needs the controller to be owned by a shared_ptr already.
    std::weak_ptr<StandInViewController> weakSelf =
        std::static_pointer_cast<StandInViewController>(shared_from_this());
    for (const std::string& key : keys) {
        // "_goodID" is stored as "goodID", and so is a plain "goodID".
        std::string name = key.starts_with('_') ? key.substr(1) : key;
        declareKey(
            name,
            [weakSelf, name](const kit::Value& value) {
                // A nil value is stored as an explicit null, so the key still shows as handed
                // over.
                if (auto self = weakSelf.lock()) self->_handed.set(name, value.isNil() ? kit::Value::null() : value);
            },
            [weakSelf, name] {
                auto self = weakSelf.lock();
                // Once the controller is gone the getter returns an empty Value.
                return self ? self->_handed[name] : kit::Value();
            });
    }
}

}  // namespace kelvora
