#pragma once
// kit::weakAction: a control action that calls a member function of an object held weakly, so
// that a control never keeps its screen or view alive. The object is given as its shared pointer
// or, from inside its own member functions, as itself:
//
//   button->addAction(kit::weakAction(self, &Screen::shareClick), kit::ControlEvent::TouchUpInside);
//   button->addAction(kit::weakAction(*this, &LoginViewController::loginClick), ControlEvent::TouchUpInside);

#include <memory>

#include "kit/ui/Control.h"

namespace kit {

template <class T>
Control::Action weakAction(const std::shared_ptr<T>& owner, void (T::*method)(Control&)) {
    std::weak_ptr<T> weakOwner = owner;
    return [weakOwner, method](Control& sender) {
        if (auto strong = weakOwner.lock()) ((*strong).*method)(sender);
    };
}

template <class T>
Control::Action weakAction(const std::shared_ptr<T>& owner, void (T::*method)()) {
    std::weak_ptr<T> weakOwner = owner;
    return [weakOwner, method](Control&) {
        if (auto strong = weakOwner.lock()) ((*strong).*method)();
    };
}

template <class T>
Control::Action weakAction(T& owner, void (T::*method)()) {
    return weakAction(std::static_pointer_cast<T>(owner.shared_from_this()), method);
}

template <class T>
Control::Action weakAction(T& owner, void (T::*method)(Control&)) {
    return weakAction(std::static_pointer_cast<T>(owner.shared_from_this()), method);
}

}  // namespace kit
