#pragma once
// ListPaging: the page loads of a paged list and which of their replies the list may apply. Every
// load asks for one page; a first-page load (a pull-down, or a new sort, filter or keyword) starts
// a new sequence. A first-page reply is applied only when it answers the newest first-page load; a
// later page only when it was asked after that load and is the page after the ones shown. So a
// late reply of an older query neither replaces nor duplicates rows, and a failed load moves
// nothing: when a load ends the list's page counter goes back to the last page shown.
//
// A load that a newer first-page load overtook is dropped whole: its reply and its end alike, so
// it neither stops the newer load's spinner nor moves the page counter under it. The newer load's
// end stands for both (endSpinners stops the footer too).
//
// Held by a shared pointer: the replies find it (or not) through a weak one.

#include <functional>
#include <memory>

#include "kit/foundation/Value.h"

namespace kit {
class ScrollView;
}

namespace kelvora {

class ListPaging : public std::enable_shared_from_this<ListPaging> {
public:
    struct Ticket {
        long long serial = 0;
        long long page = 0;
    };
    // The `list` of a reply to apply to the page.
    using Take = std::function<void(long long page, const kit::Value& list)>;
    // A load that was not overtaken has ended (answered, dropped or failed); the last page the
    // list shows.
    using Done = std::function<void(long long loadedPage)>;

    // Sends the page's request (no HUD) through the request layer, with the cache flag unless
    // the list turned it off.
    void load(long long page, const kit::Value& parameters, Take take, Done done);

    void setCacheEnabled(bool enabled) { _cacheEnabled = enabled; }

    Ticket begin(long long page);
    // True when the reply of the ticket is to be applied; the page is then the last one shown.
    bool accept(const Ticket& ticket);
    // False once a newer first-page load (or restart) overtook the ticket's load.
    bool isCurrent(const Ticket& ticket) const;
    // Overtakes every load on its way, as a new first-page load would (the list now shows another
    // query, whose first load is still to come).
    void restart() { _refreshSerial = ++_serial; }
    // The last page the list shows (0 before the first reply).
    long long loadedPage() const { return _loadedPage; }

    // Stops the list's spinners for a load that ended: the footer's, and for a first page the
    // header's too.
    static void endSpinners(const kit::ScrollView& list, bool firstPage);

private:
    bool _cacheEnabled = true;
    long long _loadedPage = 0;
    long long _serial = 0;         // the newest load
    long long _refreshSerial = 0;  // the newest first-page load
};

}  // namespace kelvora
