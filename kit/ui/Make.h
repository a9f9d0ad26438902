#pragma once
// kit::make<T>(args...): how views, screens and other shared objects are created. The object is
// owned by a shared_ptr from the start, and its didCreate() hook (when it has one) runs right after
// construction, where shared_from_this() works: subclasses build their subviews there.

#include <memory>
#include <utility>

namespace kit {

template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    if constexpr (requires { object->didCreate(); }) object->didCreate();
    return object;
}

}  // namespace kit
