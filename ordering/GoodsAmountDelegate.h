#pragma once
// What a totals row reports: its checkout button was tapped by a logged-in shopper, for the store
// buyID.

#include <string>

namespace kelvora {

class GoodsAmountTableViewCell;

class GoodsAmountDelegate {
public:
    virtual ~GoodsAmountDelegate() = default;
    virtual void buyID(GoodsAmountTableViewCell& cell, const std::string& storeId) = 0;
};

}  // namespace kelvora
