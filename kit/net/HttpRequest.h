#pragma once
// One HTTP request as the client sends it: a GET with a query, a multipart form POST, or a POST
// of a raw body. Built with the static makers; the client fills in its defaults (time-out).

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/Value.h"

namespace kit {

// One file part of a multipart form; its bytes are sent unchanged.
struct FilePart {
    std::string name;
    std::string filename;
    std::string contentType;
    Bytes data;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    // POST: either a raw body, or multipart text fields (in order) followed by file parts.
    std::string body;
    bool multipart = false;
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<FilePart> files;
    double timeoutSeconds = 0;  // 0: the client's default
    std::size_t maxResponseBytes = 0;  // 0: the client's cap; otherwise the smaller of the two
    // The request changes something on the server (a GET may too): it goes out at most once, as
    // every request that is not a GET does.
    bool changesData = false;

    // GET url with the parameters written as the query form.
    static HttpRequest get(const std::string& url, const Value& parameters = Value());
    // POST of a multipart form: the parameters as text fields ordered by key, then the files.
    static HttpRequest multipartPost(const std::string& url, const Value& parameters, std::vector<FilePart> files);
    // POST of a raw body with its content type (an XML document, for instance).
    static HttpRequest rawPost(const std::string& url, std::string body, const std::string& contentType);
};

}  // namespace kit
