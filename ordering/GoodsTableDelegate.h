#pragma once
// What a goods row reports to its owner. Every operation is optional: the defaults do nothing.
// The row never changes its model; the owner answers by reloading.

#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

class GoodsTableViewCell;

class GoodsTableDelegate {
public:
    virtual ~GoodsTableDelegate() = default;
    // The check box now shows selected.
    virtual void select(GoodsTableViewCell& /*cell*/, bool /*selected*/, const std::string& /*rowID*/) {}
    // The stepper went down or up to number.
    virtual void reduceRowID(GoodsTableViewCell& /*cell*/, const std::string& /*number*/, const std::string& /*rowID*/) {}
    virtual void plusRowID(GoodsTableViewCell& /*cell*/, const std::string& /*number*/, const std::string& /*rowID*/) {}
    // The promotion row on top of the line was tapped.
    virtual void activityDic(GoodsTableViewCell& /*cell*/, const kit::Value& /*promotion*/) {}
    // The picture was tapped.
    virtual void goodsID(GoodsTableViewCell& /*cell*/, const std::string& /*goodsId*/) {}
};

}  // namespace kelvora
