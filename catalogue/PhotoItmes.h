#pragma once
// One element of a goods description (tab "图文详情"): a text or a picture {url, width, height}.

#include <memory>

#include "kit/foundation/Value.h"

namespace kelvora {

class PhotoItmes {
public:
    explicit PhotoItmes(kit::Value object) : _object(std::move(object)) {}
    static std::shared_ptr<PhotoItmes> statusWithObject(const kit::Value& object) {
        return std::make_shared<PhotoItmes>(object.copy());
    }
    const kit::Value& object() const { return _object; }

private:
    kit::Value _object;
};

}  // namespace kelvora
