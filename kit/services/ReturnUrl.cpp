#include "kit/services/ReturnUrl.h"

#include <algorithm>
#include <cctype>

#include "kit/foundation/PercentEscape.h"
#include "kit/net/QueryString.h"

namespace kit {
namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

Value parseQuery(std::string_view query) {
    Value pairs = Value::dictionary();
    while (!query.empty()) {
        // The last pair has no '&', so end becomes the remaining length.
        std::size_t end = std::min(query.find('&'), query.size());
        std::string_view pair = query.substr(0, end);
        std::size_t equals = pair.find('=');
        // Empty pairs from && or a trailing & are skipped; a key without '=' gets an empty value;
        // a later repeat of a key overwrites the earlier one.
        if (!pair.empty()) {
            // Each side is unescaped only after splitting, so an escaped & or = stays inside its
            // value: ret=-2&returnKey=abc gives ret -2 and returnKey abc.
            std::string key = PercentEscape::unescape(pair.substr(0, equals));
            std::string value =
                equals == std::string_view::npos ? "" : PercentEscape::unescape(pair.substr(equals + 1));
            pairs.set(key, value);
        }
        query.remove_prefix(std::min(end + 1, query.size()));
    }
    return pairs;
}

}  // namespace

std::string ReturnUrl::make(std::string_view scheme, std::string_view host, const Value& query) {
    std::string url = std::string(scheme) + "://" + std::string(host) + "/";
    std::string encoded = QueryString::encode(query);
    return encoded.empty() ? url : url + "?" + encoded;
}

std::optional<ReturnUrl> ReturnUrl::parse(std::string_view url) {
    std::size_t separator = url.find("://");
    // A leading :// has no scheme and is refused.
    if (separator == std::string_view::npos || separator == 0) return std::nullopt;
    ReturnUrl parsed;
    parsed._scheme = lowerCase(url.substr(0, separator));
    std::string_view rest = url.substr(separator + 3);
    std::size_t hostEnd = std::min(rest.find_first_of("/?#"), rest.size());
    // The host is kept as written, not lowercased.
    parsed._host = std::string(rest.substr(0, hostEnd));
    std::size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        std::string_view query = rest.substr(question + 1);
        // A fragment after the query is cut off before parsing.
        parsed._query = parseQuery(query.substr(0, std::min(query.find('#'), query.size())));
    }
    return parsed;
}

}  // namespace kit
