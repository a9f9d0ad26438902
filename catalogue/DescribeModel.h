#pragma once
// One description parameter ("key:value"; only the first colon separates).

#include <memory>
#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

class DescribeModel {
public:
    explicit DescribeModel(const kit::Value& object);
    static std::shared_ptr<DescribeModel> statusWithObject(const kit::Value& object) {
        return std::make_shared<DescribeModel>(object);
    }
    const std::string& key() const { return _key; }
    const std::string& value() const { return _value; }

private:
    std::string _key;
    std::string _value;
};

}  // namespace kelvora
