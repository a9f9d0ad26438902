#include "catalogue/DescribeModel.h"

namespace kelvora {

// A parameter that is not a text reads as its text form (numbers) or as nothing.
DescribeModel::DescribeModel(const kit::Value& object) {
    std::string text = object.stringValue();
    std::size_t colon = text.find(':');
    _key = text.substr(0, colon);
    _value = colon == std::string::npos ? "" : text.substr(colon + 1);
}

}  // namespace kelvora
