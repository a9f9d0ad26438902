#pragma once
// What a promotion row reports: it was tapped, with its promotion record.

#include "kit/foundation/Value.h"

namespace kelvora {

class GoodsRowDelegate {
public:
    virtual ~GoodsRowDelegate() = default;
    virtual void goodsRow(const kit::Value& promotion) = 0;
};

}  // namespace kelvora
