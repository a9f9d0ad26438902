#pragma once

#include <string>

namespace kelvora {

// Told by a goods row of the earlier video page that its buy button was tapped by a logged-in user.
class VideoOutletGoodsDelegate {
public:
    virtual ~VideoOutletGoodsDelegate() = default;
    virtual void videoOutletGoodsTableViewCellAtBuy(const std::string& goodsID) = 0;
};

}  // namespace kelvora
