#pragma once
// DefaultTopMenuDelegate: told which item of a DefaultTopMenu the shopper chose.

#include <cstddef>

namespace kelvora {

class DefaultTopMenu;

class DefaultTopMenuDelegate {
public:
    virtual ~DefaultTopMenuDelegate() = default;
    virtual void topMenuDidSelectMenuItemAtIndex(DefaultTopMenu& menu, std::size_t index) = 0;
};

}  // namespace kelvora
