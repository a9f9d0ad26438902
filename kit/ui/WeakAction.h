#pragma once
// kit::weakAction: a control action that calls a member function of its owner while the owner
// lives, without keeping it alive (screens and views own the controls that call them back).
//
//   button->addAction(kit::weakAction(*this, &LoginViewController::loginClick), ControlEvent::TouchUpInside);

#include <memory>

#include "kit/ui/Control.h"

namespace kit {

template <class Owner>
Control::Action weakAction(Owner& owner, void (Owner::*method)()) {
    std::weak_ptr<Owner> weakOwner = std::static_pointer_cast<Owner>(owner.shared_from_this());
    return [weakOwner, method](Control&) {
        if (auto strong = weakOwner.lock()) ((*strong).*method)();
    };
}

template <class Owner>
Control::Action weakAction(Owner& owner, void (Owner::*method)(Control&)) {
    std::weak_ptr<Owner> weakOwner = std::static_pointer_cast<Owner>(owner.shared_from_this());
    return [weakOwner, method](Control& sender) {
        if (auto strong = weakOwner.lock()) ((*strong).*method)(sender);
    };
}

}  // namespace kit
