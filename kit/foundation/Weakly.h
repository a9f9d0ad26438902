#pragma once
// kit::weakly(object, &Class::method): a callable that runs the method on the object while it is
// alive and does nothing once it is gone, for control actions, blocks and observers that must not
// keep their owner alive. Arguments are passed on when the method takes them, dropped otherwise:
//
//   button->addAction(kit::weakly(self(), &SearchViewController::cancelClick), kit::ControlEvent::TouchUpInside);

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace kit {

template <class T, class Method>
auto weakly(const std::shared_ptr<T>& object, Method method) {
    return [weak = std::weak_ptr<T>(object), method](auto&&... args) {
        auto strong = weak.lock();
        if (!strong) return;
        if constexpr (std::is_invocable_v<Method, T&, decltype(args)...>) {
            std::invoke(method, *strong, std::forward<decltype(args)>(args)...);
        } else {
            std::invoke(method, *strong);
        }
    };
}

}  // namespace kit
