#pragma once
// What a handler gets: the parameters (query and form fields, texts in a dictionary), the
// uploaded files, the token and the user bound to it, and the server's stores. It notes which
// parameters the handler read (the token always), so that a kept answer is keyed on those alone.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/Value.h"
#include "shopserver/TokenStore.h"
#include "shopserver/UserStore.h"

namespace shop {

class ShopServer;
class Database;
class Catalogue;
class PictureStore;
struct ShopResources;

struct UploadedFile {
    std::string field;  // the form part's name ("avatar", "images")
    std::string fileName;
    std::string contentType;
    std::string data;
};

class Request {
public:
    // `resources` are the server's, and outlive the request.
    Request(ShopServer& server, const ShopResources& resources, std::string method, std::string path, kit::Value params,
            std::vector<UploadedFile> files, std::map<std::string, std::string> headers, std::string body);

    const std::string& method() const { return _method; }
    const std::string& path() const { return _path; }
    const kit::Value& params() const {  // all of them: every parameter counts as read
        _readAll = true;
        return _params;
    }
    kit::Value param(std::string_view key) const { return read(key); }
    std::string text(std::string_view key) const { return read(key).stringValue(); }
    bool has(std::string_view key) const {
        read(key);
        return _params.has(key);
    }
    // The parameter as a whole number within [min, max], or `fallback` when it is absent or empty.
    // Any other text, or a number out of range, throws BadRequest: the client is answered status
    // 400 with a message naming the parameter.
    long long integer(std::string_view key, long long min, long long max, long long fallback) const;
    const std::vector<UploadedFile>& files() const { return _files; }
    const UploadedFile* file(std::string_view field) const;  // the first file of that part name
    std::string header(std::string_view name) const;  // any letter case; "" when absent
    const std::string& body() const {
        _readAll = true;
        return _body;
    }

    // The names of the parameters read so far, in order; nothing when the handler asked for
    // params(), a header or the body (its answer may follow from anything the request holds).
    std::optional<std::vector<std::string>> readNames() const;

    const std::string& token() const { return _token; }
    std::optional<long long> userId() const { return _userId; }
    bool hasUser() const { return _userId.has_value(); }

    // "images/x.png" -> "http://127.0.0.1:PORT/images/x.png"; absolute addresses stay as they are.
    std::string imageUrl(std::string_view path) const;
    // A deep copy in which every text starting with "images/" is made absolute. Use it on seed
    // records and stored picture paths, not on texts that users wrote.
    kit::Value expandImages(const kit::Value& record) const;

    ShopServer& server() { return _server; }
    Database& db();
    const Catalogue& catalogue() const;
    UserStore users();
    TokenStore tokens();
    PictureStore& pictures();

private:
    kit::Value read(std::string_view key) const;

    ShopServer& _server;
    const ShopResources& _resources;
    std::string _method;
    std::string _path;
    kit::Value _params;
    std::vector<UploadedFile> _files;
    std::map<std::string, std::string> _headers;
    std::string _body;
    mutable std::set<std::string, std::less<>> _read;
    mutable bool _readAll = false;
    std::string _token;
    std::optional<long long> _userId;
};

}  // namespace shop
