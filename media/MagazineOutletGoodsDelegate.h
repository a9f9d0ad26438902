#pragma once

#include <string>

namespace kelvora {

// Told by a goods row of the article page that its buy button was tapped by a logged-in user.
class MagazineOutletGoodsDelegate {
public:
    virtual ~MagazineOutletGoodsDelegate() = default;
    virtual void magazineOutletGoodsTableViewCellAtBuy(const std::string& goodsID) = 0;
};

}  // namespace kelvora
