#pragma once
// The URLs by which the payment and social applications return to the application:
// "<scheme>://<host>/?<query>", the query in the shop's escaped form. Parsing accepts any such
// URL; the scheme comes back in lower case (schemes ignore case), the query values unescaped.

#include <optional>
#include <string>
#include <string_view>

#include "kit/foundation/Value.h"

namespace kit {

class ReturnUrl {
public:
    static std::string make(std::string_view scheme, std::string_view host, const Value& query);
    // Nothing when the text has no "scheme://".
    static std::optional<ReturnUrl> parse(std::string_view url);

    const std::string& scheme() const { return _scheme; }
    const std::string& host() const { return _host; }
    const Value& query() const { return _query; }  // dictionary of texts; a repeated key keeps its last value

private:
    std::string _scheme;
    std::string _host;
    Value _query = Value::dictionary();
};

}  // namespace kit
