#pragma once
// ChildClassDelegate: told which sub-category of a category row the shopper tapped.

#include "kit/foundation/Value.h"

namespace kelvora {

class ChildClassDelegate {
public:
    virtual ~ChildClassDelegate() = default;
    // The sub-category record as the server sent it ({gc_name, gcid, ...}).
    virtual void childClass(const kit::Value& subCategory) = 0;
};

}  // namespace kelvora
