/*
 * Numbers each load with a ticket and uses that ticket to decide whether its reply and its end
 * still count. load begins a ticket and sends the request. It passes the reply's list to take only
 * when accept approves the ticket, and it calls done only while the ticket is still current.
 */
#include "core/ListPaging.h"

#include "core/ZTNetRequest.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"

namespace kelvora {

void ListPaging::load(long long page, const kit::Value& parameters, Take take, Done done) {
    Ticket ticket = begin(page);
    std::weak_ptr<ListPaging> weakSelf = shared_from_this();
    // finish serves both the reply path and the failure path, so done sees loadedPage whether or
    // not the reply was taken.
    auto finish = [weakSelf, ticket, done] {
        auto strong = weakSelf.lock();
        if (strong && strong->isCurrent(ticket) && done) done(strong->loadedPage());
    };
    ZTNetRequest::request().requestAction(
        "", parameters, "", _cacheEnabled,
        [weakSelf, ticket, take, finish](kit::Value reply) {
            auto strong = weakSelf.lock();
            if (strong && strong->accept(ticket) && take) take(ticket.page, reply["list"]);
            finish();
        },
        finish);
}

ListPaging::Ticket ListPaging::begin(long long page) {
    // Serials rise with every load; a page of 1 or less records its serial as the newest refresh.
    Ticket ticket{++_serial, page};
    if (page <= 1) _refreshSerial = ticket.serial;
    return ticket;
}

bool ListPaging::isCurrent(const Ticket& ticket) const {
    // After a refresh with serial 5, a page-2 ticket with serial 4 is stale, while one with serial
    // 6 is current.
    return ticket.page <= 1 ? ticket.serial == _refreshSerial : ticket.serial > _refreshSerial;
}

bool ListPaging::accept(const Ticket& ticket) {
    if (!isCurrent(ticket)) return false;
    // Only the page right after the last one shown is taken: with page 3 shown, a late page 3 or
    // an early page 5 is refused and leaves the counter unchanged.
    if (ticket.page > 1 && ticket.page != _loadedPage + 1) return false;
    _loadedPage = ticket.page;
    return true;
}

// A first page's end stands for the next pages it overtook, whose own ends are dropped.
void ListPaging::endSpinners(const kit::ScrollView& list, bool firstPage) {
    if (firstPage) {
        if (auto header = kit::RefreshHeader::of(list)) header->endRefreshing();
    }
    if (auto footer = kit::RefreshFooter::of(list)) footer->endRefreshing();
}

}  // namespace kelvora
