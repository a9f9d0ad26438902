#include "shopserver/BodyBudget.h"

#include <httplib.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "shopserver/NumberParam.h"

namespace shop {

namespace {

// The declared length, or nothing when the body's length is not known before it is read.
std::optional<std::size_t> declaredLength(const httplib::Request& head) {
    if (head.has_header("Transfer-Encoding") || !head.has_header("Content-Length")) {
        bool bodyless = head.method == "GET" || head.method == "HEAD" || head.method == "OPTIONS";
        if (bodyless && !head.has_header("Transfer-Encoding")) return 0;
        return std::nullopt;
    }
    std::string text = head.get_header_value("Content-Length");
    std::optional<long long> length = NumberParam::parse(text, 0, std::numeric_limits<long long>::max());
    if (length) return static_cast<std::size_t>(*length);
    // Digits past any number declare more than any bound; any other text declares nothing.
    bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (digits) return std::numeric_limits<std::size_t>::max();
    return std::nullopt;
}

}  // namespace

BodyBudget::Admission::Admission(Admission&& other) noexcept { *this = std::move(other); }

BodyBudget::Admission& BodyBudget::Admission::operator=(Admission&& other) noexcept {
    if (this != &other) {
        if (_budget) _budget->giveBack(_peer, _reserved);
        _budget = std::exchange(other._budget, nullptr);
        _peer = std::move(other._peer);
        _reserved = std::exchange(other._reserved, 0);
        _bound = other._bound;
        _declared = other._declared;
        _refusal = other._refusal;
    }
    return *this;
}

BodyBudget::Admission::~Admission() {
    if (_budget) _budget->giveBack(_peer, _reserved);
}

BodyBudget::Admission BodyBudget::admit(const httplib::Request& head, const std::string& peer) {
    Admission admission;
    std::size_t bound = boundFor(head);
    std::optional<std::size_t> declared = declaredLength(head);
    admission._declared = declared.value_or(0);
    if (declared && *declared > bound) {
        admission._refusal = 413;
        return admission;
    }
    std::size_t reserved = declared.value_or(bound);
    admission._bound = reserved;
    std::lock_guard lock(_mutex);
    if (!hasRoom(peer, reserved)) {
        admission._refusal = 503;
        return admission;
    }
    _inFlight += reserved;
    _byPeer[peer] += reserved;
    admission._budget = this;
    admission._peer = peer;
    admission._reserved = reserved;
    return admission;
}

bool BodyBudget::hasRoom(const std::string& peer, std::size_t bytes) const {
    auto held = _byPeer.find(peer);
    std::size_t peerHeld = held == _byPeer.end() ? 0 : held->second;
    return bytes <= _limits.inFlightBytes - std::min(_inFlight, _limits.inFlightBytes) &&
           bytes <= _limits.peerBytes - std::min(peerHeld, _limits.peerBytes);
}

std::size_t BodyBudget::inFlight() const {
    std::lock_guard lock(_mutex);
    return _inFlight;
}

// Uploads (multipart forms) go to the shop's actions; every other body is a small form or notice.
std::size_t BodyBudget::boundFor(const httplib::Request& head) const {
    bool upload = head.path == "/index.php" && head.get_header_value("Content-Type").starts_with("multipart/form-data");
    return upload ? _limits.uploadBytes : _limits.formBytes;
}

void BodyBudget::giveBack(const std::string& peer, std::size_t bytes) {
    std::lock_guard lock(_mutex);
    _inFlight -= bytes;
    if ((_byPeer[peer] -= bytes) == 0) _byPeer.erase(peer);
}

}  // namespace shop
