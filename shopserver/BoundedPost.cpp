#include "shopserver/BoundedPost.h"

#include <curl/curl.h>

#include <memory>

namespace shop {

namespace {

struct Received {
    std::string body;
    bool tooLong = false;
};

std::size_t keep(char* data, std::size_t size, std::size_t count, void* user) {
    auto* received = static_cast<Received*>(user);
    std::size_t bytes = size * count;
    // The check is on the total received so far, so an answer arriving in pieces is cut as soon as
    // any piece would carry it past the bound. Returning fewer bytes than were passed makes
    // curl_easy_perform fail, and tooLong is checked as well.
    if (received->body.size() + bytes > BoundedPost::kMaxAnswerBytes) {
        received->tooLong = true;
        return 0;  // ends the transfer
    }
    received->body.append(data, bytes);
    return bytes;
}

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using Headers = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

}  // namespace

std::optional<BoundedPost::Answer> BoundedPost::send(const std::string& url, const std::string& body,
                                                     const std::string& contentType) const {
    if (!url.starts_with("http://")) return std::nullopt;
    Easy easy(curl_easy_init(), curl_easy_cleanup);
    if (!easy) return std::nullopt;
    Received received;
    Headers headers(curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str()), curl_slist_free_all);
    // No "Expect: 100-continue" wait before a larger body.
    if (headers) curl_slist_append(headers.get(), "Expect:");
    CURL* call = easy.get();
    curl_easy_setopt(call, CURLOPT_URL, url.c_str());
    curl_easy_setopt(call, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(call, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(call, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(call, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(call, CURLOPT_TIMEOUT_MS, static_cast<long>(_totalMilliseconds));
    curl_easy_setopt(call, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(call, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(call, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(call, CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(call, CURLOPT_WRITEDATA, &received);
    if (curl_easy_perform(call) != CURLE_OK || received.tooLong) return std::nullopt;
    Answer answer;
    curl_easy_getinfo(call, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.body = std::move(received.body);
    return answer;
}

}  // namespace shop
