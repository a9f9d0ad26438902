#pragma once
// CouponsViewDelegate: the coupon chooser reports the coupon confirmed.

#include "kit/foundation/Value.h"

namespace kelvora {

class CouponsView;

class CouponsViewDelegate {
public:
    virtual ~CouponsViewDelegate() = default;
    virtual void selectDic(CouponsView& chooser, const kit::Value& coupon) = 0;
};

}  // namespace kelvora
