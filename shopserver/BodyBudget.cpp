#include "shopserver/BodyBudget.h"

#include <httplib.h>

#include <algorithm>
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

BodyBudget::BodyBudget(BodyLimits limits)
    : _limits(limits),
      // A form's share of one peer is bounded by the peer's connections, not here: every client of
      // a loopback server may be 127.0.0.1.
      _forms(limits.formsInFlightBytes, limits.formsInFlightBytes),
      _uploads(limits.inFlightBytes, limits.shareBytes),
      _signIns(limits.signInsInFlightBytes, std::min(limits.signInBytes, limits.uploadBytes)) {}

BodyBudget::Admission::Admission(Admission&& other) noexcept { *this = std::move(other); }

BodyBudget::Admission& BodyBudget::Admission::operator=(Admission&& other) noexcept {
    if (this != &other) {
        if (_pool) _pool->giveBack(_holders, _reserved);
        _pool = std::exchange(other._pool, nullptr);
        _holders = std::move(other._holders);
        _reserved = std::exchange(other._reserved, 0);
        _bound = other._bound;
        _declared = other._declared;
        _refusal = other._refusal;
    }
    return *this;
}

BodyBudget::Admission::~Admission() {
    if (_pool) _pool->giveBack(_holders, _reserved);
}

// An upload from nobody the shop knows is refused before its size is looked at: whatever it
// declares, it has to log in first. An upload is held for its address and for its account.
BodyBudget::Admission BodyBudget::admit(const httplib::Request& head, const std::string& peer, const Uploader& uploader) {
    Admission admission;
    bool upload = isUpload(head);
    std::optional<std::size_t> declared = declaredLength(head);
    admission._declared = declared.value_or(0);
    if (upload && refusalOf(uploader.kind) != 0) {
        admission._refusal = refusalOf(uploader.kind);
        return admission;
    }
    std::size_t bound = boundFor(upload, uploader.kind);
    if (declared && *declared > bound) {
        admission._refusal = 413;
        return admission;
    }
    std::size_t reserved = declared.value_or(bound);
    admission._bound = reserved;
    std::vector<std::string> holders{"address " + peer};
    if (upload && !uploader.account.empty()) holders.push_back("account " + uploader.account);
    BodyPool& pool = poolFor(upload, uploader.kind);
    if (!pool.take(holders, reserved)) {
        admission._refusal = 503;
        return admission;
    }
    admission._pool = &pool;
    admission._holders = std::move(holders);
    admission._reserved = reserved;
    return admission;
}

std::size_t BodyBudget::inFlight() const { return _forms.inFlight() + _uploads.inFlight() + _signIns.inFlight(); }

// Uploads (multipart forms) are posted to the shop's actions; every other body is a small form or
// notice.
bool BodyBudget::isUpload(const httplib::Request& head) {
    return head.method == "POST" && head.path == "/index.php" &&
           head.get_header_value("Content-Type").starts_with("multipart/form-data");
}

// What refuses an upload from its sender alone, or 0: the token that could not be checked leaves
// the sender unknown for now, so the upload is to come back later.
int BodyBudget::refusalOf(Uploader::Kind uploader) {
    switch (uploader) {
        case Uploader::Kind::Member:
        case Uploader::Kind::SigningIn: return 0;
        case Uploader::Kind::Stranger: return kLoginNeeded;
        case Uploader::Kind::ForgedSignIn: return kSocialLoginRefused;
        case Uploader::Kind::Unverified: return 503;
    }
    return kLoginNeeded;
}

BodyPool& BodyBudget::poolFor(bool upload, Uploader::Kind uploader) {
    if (!upload) return _forms;
    return uploader == Uploader::Kind::Member ? _uploads : _signIns;
}

std::size_t BodyBudget::boundFor(bool upload, Uploader::Kind uploader) const {
    if (!upload) return _limits.formBytes;
    return uploader == Uploader::Kind::Member ? _limits.uploadBytes : std::min(_limits.signInBytes, _limits.uploadBytes);
}

}  // namespace shop
