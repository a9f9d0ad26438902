#pragma once
// AddressDelegate: what an address row asks of its list: make the address the default, change it,
// or delete it (after the row's own confirm alert).

#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

class AddressTableViewCell;

class AddressDelegate {
public:
    virtual ~AddressDelegate() = default;
    virtual void normalDic(AddressTableViewCell& cell, const kit::Value& address) = 0;
    virtual void editDic(AddressTableViewCell& cell, const kit::Value& address) = 0;
    virtual void deleteID(AddressTableViewCell& cell, const std::string& addressId) = 0;
};

}  // namespace kelvora
