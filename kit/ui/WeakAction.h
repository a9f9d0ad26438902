#pragma once
// kit::weakAction: a control action that calls a member function of an object held weakly, so
// that a control never keeps its screen or view alive.
//
//   button->addAction(kit::weakAction(self, &Screen::shareClick), kit::ControlEvent::TouchUpInside);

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

}  // namespace kit
