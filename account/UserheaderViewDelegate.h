#pragma once
// UserheaderViewDelegate: what the user centre's header reports of a tap.

namespace kelvora {

class UserheaderViewDelegate {
public:
    virtual ~UserheaderViewDelegate() = default;
    // 0 avatar, 1 orders, 2 favourites, 3 followed stores.
    virtual void userHeaderViewClick(int index) = 0;
};

}  // namespace kelvora
