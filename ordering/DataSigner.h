#pragma once
// DataSigner: signs an order text for the Alipay client.

#include <optional>
#include <string>

namespace kelvora {

class DataSigner {
public:
    virtual ~DataSigner() = default;
    virtual std::string algorithmName() const = 0;
    // The escaped signature of the text's UTF-8 bytes (up to a NUL), or nothing on failure.
    virtual std::optional<std::string> signString(const std::string& text) const = 0;
};

}  // namespace kelvora
