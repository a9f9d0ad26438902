/*
 * Finds a header by name without regard to case, scanning in arrival order so the first match
 * wins.
 */
#include "kit/net/HttpResponse.h"

#include <strings.h>

namespace kit {

std::string HttpResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
    }
    return {};
}

}  // namespace kit
