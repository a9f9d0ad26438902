#pragma once
// What request bodies may cost the server: each route's bound (an upload's far above a form's), and
// the bytes of the bodies being read and handled at once. A request is admitted when its head
// arrives, before a byte of its body is read: a body declared above its route's bound is refused
// (413), and one its pool leaves no room for must come back later (503). A body of unknown length
// (chunked, or read to the end) reserves its route's whole bound.
//
// Bodies draw on three pools, so that no one without a login can keep out what a shopper needs:
// - forms, payments and notices have a pool of their own, which no upload can take;
// - uploads (multipart bodies to the shop's actions) are admitted only once their head has shown
//   who sends them (see UploadGate): a logged-in shopper's upload draws on the uploads' pool, in
//   which one peer address, and one shopper from any number of addresses, may hold only a share;
//   an upload from nobody the shop knows is told to log in ("请先登录") before any of its body is
//   read;
// - the picture of a first social login, sent before the shopper has a login, has a small pool
//   and bound of its own, one body per peer address and per social account; a social login whose
//   platform token does not check out is refused as the social login action refuses it.

#include <cstddef>
#include <string>
#include <vector>

#include "shopserver/BodyPool.h"
#include "shopserver/UploadGate.h"

namespace httplib {
struct Request;
}

namespace shop {

struct BodyLimits {
    // Any body but an upload: forms, payments, notices.
    std::size_t formBytes = 64 * 1024;
    // A multipart body to the shop's actions: photos, with room to tell one past 5 MB that it is.
    std::size_t uploadBytes = 8 * 1024 * 1024;
    // Logged-in shoppers' uploads at once.
    std::size_t inFlightBytes = 32 * 1024 * 1024;
    // The uploads of one peer address, and of one shopper, at once: an upload at its bound and a
    // little more.
    std::size_t shareBytes = 10 * 1024 * 1024;
    // Forms at once. Room for a form at its bound on every connection the server serves (see
    // GuardedHttpServer::workersNeeded), so that a form waits for a connection, never for memory.
    std::size_t formsInFlightBytes = 16 * 1024 * 1024;
    // A first social login's upload: the account's picture (at most 2 MB) and its fields.
    std::size_t signInBytes = 3 * 1024 * 1024;
    // First social logins' uploads at once.
    std::size_t signInsInFlightBytes = 6 * 1024 * 1024;
};

class BodyBudget {
public:
    // Refusal of an upload from nobody the shop knows: the shop's own "请先登录" envelope.
    static constexpr int kLoginNeeded = 402;
    // Refusal of a social login whose platform token does not check out: the social login action's
    // own envelope.
    static constexpr int kSocialLoginRefused = 400;

    // A request's place in its pool, given back when it is destroyed.
    class Admission {
    public:
        Admission() = default;
        Admission(Admission&& other) noexcept;
        Admission& operator=(Admission&& other) noexcept;
        Admission(const Admission&) = delete;
        Admission& operator=(const Admission&) = delete;
        ~Admission();

        // 0 when admitted, else what refuses the request: an HTTP status, kLoginNeeded or
        // kSocialLoginRefused.
        int refusal() const { return _refusal; }
        // The most body bytes the request may send.
        std::size_t bound() const { return _bound; }
        // The length the head declared (0 when it declared none).
        std::size_t declared() const { return _declared; }

    private:
        friend class BodyBudget;
        BodyPool* _pool = nullptr;
        std::vector<std::string> _holders;
        std::size_t _reserved = 0;
        std::size_t _bound = 0;
        std::size_t _declared = 0;
        int _refusal = 0;
    };

    explicit BodyBudget(BodyLimits limits);

    // Whether the head announces an upload, whose sender must be known before it is admitted.
    static bool isUpload(const httplib::Request& head);
    // `uploader` counts for uploads only.
    Admission admit(const httplib::Request& head, const std::string& peer, const Uploader& uploader);
    std::size_t inFlight() const;
    const BodyLimits& limits() const { return _limits; }

private:
    static int refusalOf(Uploader::Kind uploader);
    BodyPool& poolFor(bool upload, Uploader::Kind uploader);
    std::size_t boundFor(bool upload, Uploader::Kind uploader) const;

    BodyLimits _limits;
    BodyPool _forms;
    BodyPool _uploads;
    BodyPool _signIns;
};

}  // namespace shop
