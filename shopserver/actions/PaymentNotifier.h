#pragma once
// PaymentNotifier: the providers' stand-ins' side of a payment's notice, run on the server's own
// threads. A payment hands its notice over and waits a bounded time for the shop's answer; its
// notice goes before every due one, and one delivery thread is always left for such notices, so
// that a backlog of due notices never holds a payer's answer. A notice the shop has not
// acknowledged is delivered again when its pause is over, and every pending one once when the
// server starts. stop() ends the threads; nothing pending is lost, the provider's table keeps it
// for the next start.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shopserver/NoticeSchedule.h"
#include "shopserver/actions/PaymentOutbox.h"

namespace shop {

class ShopServer;

class PaymentNotifier {
public:
    PaymentNotifier(ShopServer& server, NoticeSchedule schedule, std::vector<const PaymentOutbox*> outboxes);
    ~PaymentNotifier();
    PaymentNotifier(const PaymentNotifier&) = delete;
    PaymentNotifier& operator=(const PaymentNotifier&) = delete;

    void start();
    void stop();
    // From start() until stop() begins; a test's stand-in for a slow shop lets go of what it holds
    // once it is false, as stop() waits for every delivery.
    bool isRunning() const;
    // Delivers the payment's notice now and answers what came of it, or Pending when the shop has
    // not answered within the schedule's answer wait (the delivery goes on without the caller).
    MerchantState deliver(const PaymentOutbox& outbox, const std::string& id);
    const NoticeSchedule& schedule() const { return _schedule; }

private:
    struct Outcome;
    struct Job {
        const PaymentOutbox* outbox;
        std::string id;
        std::shared_ptr<Outcome> outcome;  // null for a delivery nobody waits for
    };

    void work();
    std::optional<Job> nextJob();
    void sweep();
    void enqueueDue(bool everyPending);
    double nextWake();
    void finish(const Job& job, MerchantState state);

    ShopServer& _server;
    NoticeSchedule _schedule;
    std::vector<const PaymentOutbox*> _outboxes;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Job> _payments;  // payments' own notices, their payers waiting
    std::deque<Job> _due;       // notices due again
    int _dueDelivering = 0;
    std::set<std::pair<const PaymentOutbox*, std::string>> _inFlight;
    bool _running = false;
    std::vector<std::thread> _threads;
};

}  // namespace shop
