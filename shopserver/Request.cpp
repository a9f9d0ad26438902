/*
 * Wraps one HTTP request with its parameters, uploaded files, lower-cased headers and body, and
 * reaches the shared databases, catalogue and pictures through it. It records each parameter name
 * read through read(), and marks the request as reading everything once a header is read, so
 * readNames() can tell a reply cache which inputs an answer depends on.
 */
#include "shopserver/Request.h"

#include <algorithm>
#include <cctype>

#include "shopserver/BadRequest.h"
#include "shopserver/DatabasePool.h"
#include "shopserver/NumberParam.h"
#include "shopserver/ShopResources.h"

namespace shop {

namespace {

constexpr std::string_view kImagePrefix = "images/";

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

// The user is resolved once, here, from the token parameter through the database; params that are
// not a dictionary become an empty one.
Request::Request(ShopServer& server, const ShopResources& resources, std::string method, std::string path,
                 kit::Value params, std::vector<UploadedFile> files, std::map<std::string, std::string> headers,
                 std::string body)
    : _server(server),
      _resources(resources),
      _method(std::move(method)),
      _path(std::move(path)),
      _params(params.isDictionary() ? std::move(params) : kit::Value::dictionary()),
      _files(std::move(files)),
      _body(std::move(body)),
      _token(text("token")),
      _userId(tokens().userFor(_token)) {
    // Names are lower-cased so header() matches any case; of two names differing only in case, the
    // later in map order wins.
    for (auto& [name, value] : headers) _headers[lowerCase(name)] = std::move(value);
}

kit::Value Request::read(std::string_view key) const {
    // Each name read is recorded, present or not, so an absent parameter also shapes the cache
    // key.
    if (!_read.contains(key)) _read.emplace(key);
    return _params[key];
}

std::optional<std::vector<std::string>> Request::readNames() const {
    // Nothing means any input may have mattered.
    if (_readAll) return std::nullopt;
    return std::vector<std::string>(_read.begin(), _read.end());
}

long long Request::integer(std::string_view key, long long min, long long max, long long fallback) const {
    std::string value = text(key);
    // An empty or absent parameter gives the fallback; one outside [min, max] or not a number ends
    // the request with BadRequest.
    if (value.empty()) return fallback;
    std::optional<long long> number = NumberParam::parse(value, min, max);
    if (!number) throw BadRequest("参数" + std::string(key) + "有误");
    return *number;
}

const UploadedFile* Request::file(std::string_view field) const {
    auto found = std::find_if(_files.begin(), _files.end(),
                              [&](const UploadedFile& file) { return file.field == field; });
    return found == _files.end() ? nullptr : &*found;
}

std::string Request::header(std::string_view name) const {
    // Headers are not part of a cache key, so reading any makes the answer depend on everything.
    _readAll = true;
    auto found = _headers.find(lowerCase(name));
    return found == _headers.end() ? std::string() : found->second;
}

std::string Request::imageUrl(std::string_view path) const {
    // Only paths under "images/" get the base address in front; others pass through unchanged.
    if (!path.starts_with(kImagePrefix)) return std::string(path);
    return _resources.baseAddress() + std::string(path);
}

kit::Value Request::expandImages(const kit::Value& record) const {
    if (record.isText()) return record.text().starts_with(kImagePrefix) ? kit::Value(imageUrl(record.text())) : record;
    if (record.isArray()) {
        kit::Value copy = kit::Value::array();
        for (const kit::Value& item : record.items()) copy.append(expandImages(item));
        return copy;
    }
    if (record.isDictionary()) {
        kit::Value copy = kit::Value::dictionary();
        for (const auto& [key, value] : record.entries()) copy.set(key, expandImages(value));
        return copy;
    }
    return record;
}

Database& Request::db() { return _resources.databases.connection(); }
const Catalogue& Request::catalogue() const { return _resources.catalogue; }
// A fresh store over db() on each call.
UserStore Request::users() { return UserStore(db()); }
TokenStore Request::tokens() { return TokenStore(db()); }
PictureStore& Request::pictures() { return _resources.pictures; }

}  // namespace shop
