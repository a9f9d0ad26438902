#pragma once

#include <string>

namespace kelvora {

// Told the category id (`vc_id`) of a category button the shopper tapped.
class VideoCateHeaderDelegate {
public:
    virtual ~VideoCateHeaderDelegate() = default;
    virtual void videoCateHeader(const std::string& categoryId) = 0;
};

}  // namespace kelvora
