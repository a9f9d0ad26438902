#pragma once
// kit::weakAction(object, &T::method): a control action that calls the member function while the
// object lives, without keeping it alive (a screen's buttons must not hold the screen).
//
//   button->addAction(kit::weakAction(self, &Page::buyClick), kit::ControlEvent::TouchUpInside);

#include <memory>

#include "kit/ui/Control.h"

namespace kit {

template <class T>
Control::Action weakAction(const std::shared_ptr<T>& object, void (T::*method)()) {
    std::weak_ptr<T> weakObject = object;
    return [weakObject, method](Control&) {
        if (auto strong = weakObject.lock()) ((*strong).*method)();
    };
}

template <class T>
Control::Action weakAction(const std::shared_ptr<T>& object, void (T::*method)(Control&)) {
    std::weak_ptr<T> weakObject = object;
    return [weakObject, method](Control& sender) {
        if (auto strong = weakObject.lock()) ((*strong).*method)(sender);
    };
}

}  // namespace kit
