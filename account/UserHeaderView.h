#pragma once
// UserHeaderView: the user centre's header: background picture, the avatar (a circle with a
// button over it), the name and a bar of three counters (orders, favourites, followed stores).
// reloadData follows the login state: logged in, the user's picture and name and the counters of
// member.PersonCenter (from the cache when offline); logged out, the default avatar, "登录/注册"
// and zero counters. A tap on a button reports to the delegate, or asks for a login.

#include <functional>
#include <memory>

#include "account/UserheaderViewDelegate.h"
#include "kit/foundation/Value.h"
#include "kit/ui/View.h"

namespace kit {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace kit

namespace kelvora {

class UserHeaderView : public kit::View {
public:
    using Completion = std::function<void(const kit::Value& counters)>;

    UserHeaderView();
    void didCreate() override;
    std::string typeName() const override { return "UserHeaderView"; }

    std::shared_ptr<UserheaderViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<UserheaderViewDelegate>& delegate) { _delegate = delegate; }

    // The completion gets a copy of the counters record, or nil when logged out; offline without
    // a stored answer it is not called, nor for an answer that a newer reload overtook (a logout
    // in between included).
    void reloadData(Completion completion);
    void buttonClick(kit::Control& sender);

    const std::shared_ptr<kit::ImageView>& avatar() const { return _avatar; }
    const std::shared_ptr<kit::Button>& avatarBT() const { return _avatarBT; }
    const std::shared_ptr<kit::Label>& userNameLB() const { return _userNameLB; }
    const std::shared_ptr<kit::Button>& orderBT() const { return _orderBT; }
    const std::shared_ptr<kit::Button>& loveBT() const { return _loveBT; }
    const std::shared_ptr<kit::Button>& collectionBT() const { return _collectionBT; }
    const std::shared_ptr<kit::Label>& orderLB() const { return _orderLB; }
    const std::shared_ptr<kit::Label>& loveLB() const { return _loveLB; }
    const std::shared_ptr<kit::Label>& collectionLB() const { return _collectionLB; }

private:
    void buildAvatar();
    void buildCounters();
    std::shared_ptr<kit::Button> counterButton(const kit::Rect& frame, std::shared_ptr<kit::Label>& label,
                                               const std::string& firstText);
    void showCounters(const kit::Value& counters);

    std::weak_ptr<UserheaderViewDelegate> _delegate;
    std::shared_ptr<kit::ImageView> _background;
    std::shared_ptr<kit::ImageView> _avatar;
    std::shared_ptr<kit::Button> _avatarBT;
    std::shared_ptr<kit::Label> _userNameLB;
    std::shared_ptr<kit::View> _counterBar;
    std::shared_ptr<kit::Button> _orderBT;
    std::shared_ptr<kit::Button> _loveBT;
    std::shared_ptr<kit::Button> _collectionBT;
    std::shared_ptr<kit::Label> _orderLB;
    std::shared_ptr<kit::Label> _loveLB;
    std::shared_ptr<kit::Label> _collectionLB;
    unsigned long _reloadGeneration = 0;
};

}  // namespace kelvora
