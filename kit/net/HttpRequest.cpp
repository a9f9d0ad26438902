/*
 * Builds the three request shapes. get folds the parameters into the address's query and keeps the
 * default GET method. The two POST makers set the method and fill either the multipart fields and
 * files or a raw body.
 */
#include "kit/net/HttpRequest.h"

#include "kit/net/QueryString.h"

namespace kit {

HttpRequest HttpRequest::get(const std::string& url, const Value& parameters) {
    HttpRequest request;
    request.url = QueryString::appendTo(url, parameters);
    return request;
}

HttpRequest HttpRequest::multipartPost(const std::string& url, const Value& parameters, std::vector<FilePart> files) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.multipart = true;
    request.fields = QueryString::pairs(parameters);
    request.files = std::move(files);
    return request;
}

HttpRequest HttpRequest::rawPost(const std::string& url, std::string body, const std::string& contentType) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = std::move(body);
    // An empty content type adds no Content-Type header at all.
    if (!contentType.empty()) request.headers.emplace_back("Content-Type", contentType);
    return request;
}

}  // namespace kit
