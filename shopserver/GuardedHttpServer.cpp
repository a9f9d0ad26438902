#include "shopserver/GuardedHttpServer.h"

#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "shopserver/Reply.h"
#include "shopserver/SocialToken.h"

namespace shop {

namespace {

// How often an idle connection looks whether the server is stopping.
constexpr std::chrono::milliseconds kIdleStep{50};

// Marks a request refused from its head: the library then answers it as a refused
// "Expect: 100-continue", with the refusal, and never reads its body. A client's own copy of the
// mark is dropped before the head is admitted.
constexpr const char* kRefusedMark = "X-Kelvora-Refused";
// A refused body is dropped up to this size for its peer to read the refusal; past it the
// connection just ends.
constexpr std::size_t kMaxDroppedBytes = 64 * 1024 * 1024;

// The refusal's envelope, as the shop's other HTTP errors are; an upload without a login, or a
// social login whose platform token does not check out, is told so as the shop's actions tell it.
Reply refusalOf(int status) {
    if (status == BodyBudget::kLoginNeeded) return Reply::failure(status, "请先登录");
    if (status == BodyBudget::kSocialLoginRefused) return Reply::failure(status, SocialToken::kRefusedText);
    return Reply::httpError(status, status == 413 ? "请求内容过大" : "服务器繁忙，请稍后再试");
}

// The library asks this of a request that expects to be told to go on.
int answerExpectation(const httplib::Request& head, httplib::Response& response) {
    if (!head.has_header(kRefusedMark)) return 100;
    Reply refusal = refusalOf(std::stoi(head.get_header_value(kRefusedMark)));
    response.status = refusal.httpStatus();
    response.set_content(refusal.body(), refusal.contentType().c_str());
    if (refusal.httpStatus() == 503) response.set_header("Retry-After", "1");
    return refusal.httpStatus();
}

// As the library tells a chunked body (any other coding is read to the end of the stream).
bool isChunked(const httplib::Request& head) {
    return strcasecmp(head.get_header_value("Transfer-Encoding").c_str(), "chunked") == 0;
}

void replaceHeader(httplib::Request& head, const std::string& name, const std::string& value) {
    head.headers.erase(name);
    head.headers.emplace(name, value);
}

}  // namespace

GuardedHttpServer::GuardedHttpServer(ConnectionLimits limits, BodyLimits bodies, UploaderCheck uploaderOf)
    : _limits(limits),
      _connections(limits.maxPerPeer, limits.maxTotal),
      _bodies(bodies),
      _uploaderOf(std::move(uploaderOf)) {
    _requestLimits.head = std::chrono::seconds(limits.headSeconds);
    _requestLimits.whole = std::chrono::seconds(limits.requestSeconds);
    set_payload_max_length(std::max(bodies.formBytes, bodies.uploadBytes));
    set_expect_100_continue_handler(answerExpectation);
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
    DeadlineStream stream(sock, std::chrono::seconds(read_timeout_sec_), std::chrono::seconds(write_timeout_sec_));
    bool answered = false;
    if (std::optional<ConnectionTable::Id> id = _connections.admit(stream.peerAddress(), sock)) {
        stream.watchedBy(_connections, *id);
        answered = serveRequests(stream, *id);
        _connections.leave(*id);
    }
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return answered;
}

bool GuardedHttpServer::serveRequests(DeadlineStream& stream, ConnectionTable::Id id) {
    auto lifeEnd = std::chrono::steady_clock::now() + std::chrono::seconds(_limits.connectionSeconds);
    bool answered = false;
    for (std::size_t left = keep_alive_max_count_; left > 0 && awaitRequest(stream, lifeEnd); --left) {
        stream.startRequest(_requestLimits);
        bool closed = false;
        BodyBudget::Admission admission;
        answered = process_request(stream, left == 1, closed,
                                   [&](httplib::Request& head) { admission = admitBody(stream, head); });
        if (admission.refusal() != 0) {
            stream.discard(std::min(admission.declared(), kMaxDroppedBytes));
            break;
        }
        if (!answered || closed || stream.broken()) break;
        _connections.answered(id);
    }
    return answered;
}

// The head has arrived: the body is admitted within its bound, or the request is marked refused.
BodyBudget::Admission GuardedHttpServer::admitBody(DeadlineStream& stream, httplib::Request& head) {
    head.headers.erase(kRefusedMark);
    Uploader uploader = BodyBudget::isUpload(head) ? _uploaderOf(head) : Uploader{};
    BodyBudget::Admission admission = _bodies.admit(head, stream.peerAddress(), uploader);
    if (admission.refusal() == 0) {
        stream.limitBody(admission.bound(), isChunked(head));
        return admission;
    }
    replaceHeader(head, kRefusedMark, std::to_string(admission.refusal()));
    replaceHeader(head, "Expect", "100-continue");
    replaceHeader(head, "Connection", "close");
    return admission;
}

bool GuardedHttpServer::awaitRequest(DeadlineStream& stream, std::chrono::steady_clock::time_point lifeEnd) const {
    auto until = std::min(lifeEnd, std::chrono::steady_clock::now() + std::chrono::seconds(keep_alive_timeout_sec_));
    while (svr_sock_ != INVALID_SOCKET && !stream.broken()) {
        if (stream.awaitBytes(kIdleStep)) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
    }
    return false;
}

}  // namespace shop
