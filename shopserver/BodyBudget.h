#pragma once
// What request bodies may cost the server: each route's bound (an upload's far above a form's), and
// the bytes of all bodies being read and handled at once. A request is admitted when its head
// arrives, before a byte of its body is read: a body declared above its route's bound is refused
// (413), and one that would take the bodies in flight past their bound must come back later (503).
// A body of unknown length (chunked, or read to the end) reserves its route's whole bound. One peer
// address may hold only its share of the bodies in flight, so that a client trickling large bodies
// cannot keep every other client's uploads, forms and payments out.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace httplib {
struct Request;
}

namespace shop {

struct BodyLimits {
    // Any body but an upload: forms, notices.
    std::size_t formBytes = 64 * 1024;
    // A multipart body to the shop's actions: photos, with room to tell one past 5 MB that it is.
    std::size_t uploadBytes = 8 * 1024 * 1024;
    // All admitted bodies at once.
    std::size_t inFlightBytes = 32 * 1024 * 1024;
    // The admitted bodies of one peer address at once: an upload at its bound and some forms.
    std::size_t peerBytes = 10 * 1024 * 1024;
};

class BodyBudget {
public:
    // A request's place in the budget, given back when it is destroyed.
    class Admission {
    public:
        Admission() = default;
        Admission(Admission&& other) noexcept;
        Admission& operator=(Admission&& other) noexcept;
        Admission(const Admission&) = delete;
        Admission& operator=(const Admission&) = delete;
        ~Admission();

        // 0 when admitted, else the HTTP status that refuses the request.
        int refusal() const { return _refusal; }
        // The most body bytes the request may send.
        std::size_t bound() const { return _bound; }
        // The length the head declared (0 when it declared none).
        std::size_t declared() const { return _declared; }

    private:
        friend class BodyBudget;
        BodyBudget* _budget = nullptr;
        std::string _peer;
        std::size_t _reserved = 0;
        std::size_t _bound = 0;
        std::size_t _declared = 0;
        int _refusal = 0;
    };

    explicit BodyBudget(BodyLimits limits) : _limits(limits) {}

    Admission admit(const httplib::Request& head, const std::string& peer);
    std::size_t inFlight() const;
    const BodyLimits& limits() const { return _limits; }

private:
    std::size_t boundFor(const httplib::Request& head) const;
    bool hasRoom(const std::string& peer, std::size_t bytes) const;
    void giveBack(const std::string& peer, std::size_t bytes);

    BodyLimits _limits;
    mutable std::mutex _mutex;
    std::size_t _inFlight = 0;
    std::map<std::string, std::size_t> _byPeer;  // peers with bodies in flight only
};

}  // namespace shop
