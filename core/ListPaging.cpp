#include "core/ListPaging.h"

#include "core/ZTNetRequest.h"

namespace kelvora {

void ListPaging::load(long long page, const kit::Value& parameters, Take take, Done done) {
    Ticket ticket = begin(page);
    std::weak_ptr<ListPaging> weakSelf = shared_from_this();
    auto finish = [weakSelf, done] {
        auto strong = weakSelf.lock();
        if (strong && done) done(strong->loadedPage());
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
    Ticket ticket{++_serial, page};
    if (page <= 1) _refreshSerial = ticket.serial;
    return ticket;
}

bool ListPaging::accept(const Ticket& ticket) {
    if (ticket.page <= 1) {
        if (ticket.serial != _refreshSerial) return false;
    } else if (ticket.serial < _refreshSerial || ticket.page != _loadedPage + 1) {
        return false;
    }
    _loadedPage = ticket.page;
    return true;
}

}  // namespace kelvora
