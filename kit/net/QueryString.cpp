/*
 * Turns a parameter Value into ordered, escaped query text. flatten walks nested containers depth
 * first, building bracketed keys, and records beside each pair whether it is a bare key. pairs
 * returns the pairs as they are, encode escapes and joins them, and appendTo places the result in
 * an address ahead of any fragment.
 */
#include "kit/net/QueryString.h"

#include "kit/foundation/PercentEscape.h"

namespace kit {

namespace {

std::string scalarText(const Value& value) {
    // Data values are sent as their raw bytes; every other scalar goes through stringValue.
    if (value.isData()) return std::string(value.data().begin(), value.data().end());
    return value.stringValue();
}

}  // namespace

std::string QueryString::escape(std::string_view text) {
    return PercentEscape::escape(text, PercentEscape::queryValueAllowed);
}

void QueryString::flatten(const std::string& key, const Value& value, std::vector<Pair>& out,
                          std::vector<bool>& keyOnly) {
    switch (value.type()) {
    case Value::Type::Dictionary:
        // For example, a user entry holding a name entry gives the key user[name].
        for (const auto& [sub, item] : value.entries()) flatten(key + "[" + sub + "]", item, out, keyOnly);
        break;
    case Value::Type::Array:
        // Every element gets the same key, so an ids array of 1 and 2 gives ids[]=1&ids[]=2.
        for (const auto& item : value.items()) flatten(key + "[]", item, out, keyOnly);
        break;
    case Value::Type::Nil:
    case Value::Type::Object:
        break;
    case Value::Type::Null:
        // The empty value keeps out and keyOnly in step, and encode writes only the key for it.
        out.emplace_back(key, std::string());
        keyOnly.push_back(true);
        break;
    default:
        out.emplace_back(key, scalarText(value));
        keyOnly.push_back(false);
        break;
    }
}

void QueryString::flattenAll(const Value& parameters, std::vector<Pair>& out, std::vector<bool>& keyOnly) {
    // Dictionary entries iterate in byte order of their keys already.
    for (const auto& [key, value] : parameters.entries()) flatten(key, value, out, keyOnly);
}

std::vector<QueryString::Pair> QueryString::pairs(const Value& parameters) {
    std::vector<Pair> out;
    std::vector<bool> keyOnly;
    flattenAll(parameters, out, keyOnly);
    return out;
}

std::string QueryString::encode(const Value& parameters) {
    std::vector<Pair> out;
    std::vector<bool> keyOnly;
    flattenAll(parameters, out, keyOnly);
    std::string query;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i > 0) query.push_back('&');
        query += escape(out[i].first);
        if (keyOnly[i]) continue;
        query.push_back('=');
        query += escape(out[i].second);
    }
    return query;
}

std::string QueryString::appendTo(const std::string& url, const Value& parameters) {
    std::string query = encode(parameters);
    // With no query the address comes back untouched, with no trailing "?".
    if (query.empty()) return url;
    auto fragment = url.find('#');
    std::string base = url.substr(0, fragment);
    std::string tail = fragment == std::string::npos ? std::string() : url.substr(fragment);
    // back() is read only when a "?" was found, so base is never empty there. For example, /x gets
    // "?", /x?a=1 gets "&", and /x? or /x?a=1& get nothing, since the joiner is already there.
    char joiner = base.find('?') == std::string::npos ? '?' : (base.back() == '?' || base.back() == '&' ? '\0' : '&');
    if (joiner) base.push_back(joiner);
    // The fragment goes back after the query, so /p#top with a=1 becomes /p?a=1#top.
    return base + query + tail;
}

}  // namespace kit
