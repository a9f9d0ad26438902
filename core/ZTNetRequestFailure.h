#pragma once
// ZTNetRequestFailure: the failure block of a request, told why the request failed. A caller may
// give a block that takes the kind or one that takes nothing (most only undo what they showed).

#include <functional>
#include <type_traits>
#include <utility>

namespace kelvora {

enum class RequestFailureKind {
    Offline,     // no network, and no stored reply stood in
    Transport,   // no reply: refused connection, time-out, an HTTP status outside 200-299
    AnswerLost,  // sent, and the connection lost before the whole answer: the shop may have acted
                 // on it; a change is never sent again, so what it did is read back from the shop
    Unreadable,  // a reply that is not the shop's (not JSON, or JSON without a status): a portal's, a proxy's
    Refused,     // the shop's own refusal (a status other than 200), already shown to the shopper
};

class ZTNetRequestFailure {
public:
    ZTNetRequestFailure() = default;
    ZTNetRequestFailure(std::nullptr_t) {}
    template <class F, std::enable_if_t<std::is_invocable_v<F&, RequestFailureKind>, int> = 0>
    ZTNetRequestFailure(F block) : _block(std::move(block)) {}
    template <class F, std::enable_if_t<!std::is_invocable_v<F&, RequestFailureKind> && std::is_invocable_v<F&>, int> = 0>
    ZTNetRequestFailure(F block) {
        if (isEmpty(block)) return;
        _block = [block = std::move(block)](RequestFailureKind) mutable { block(); };
    }

    explicit operator bool() const { return static_cast<bool>(_block); }
    void operator()(RequestFailureKind kind) const {
        if (_block) _block(kind);
    }

private:
    // An empty std::function given for "no block" stays no block.
    template <class F>
    static bool isEmpty(const F& block) {
        if constexpr (std::is_constructible_v<bool, const F&>) {
            return !static_cast<bool>(block);
        } else {
            return false;
        }
    }

    std::function<void(RequestFailureKind)> _block;
};

}  // namespace kelvora
