#pragma once
// InputViewDelegate: what the input bar tells its owner. Both operations are optional.

#include <string>

namespace kelvora {

class InputViewDelegate {
public:
    virtual ~InputViewDelegate() = default;
    // The text the user sent.
    virtual void inputView(const std::string& /*text*/) {}
    // The bar moved or changed height; startY is its new top edge.
    virtual void inputViewStartY(double /*startY*/) {}
};

}  // namespace kelvora
