#include "shopserver/actions/PaymentNotifier.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>

#include "kit/foundation/Date.h"
#include "kit/foundation/Log.h"
#include "shopserver/ShopServer.h"

namespace shop {

namespace {

// Deliveries that may wait on the shop at once; due notices take all but one of them, so that a
// payment's own notice always finds a thread.
constexpr int kDeliveryThreads = 4;
constexpr int kDueThreads = kDeliveryThreads - 1;

std::chrono::system_clock::time_point timeAt(double seconds) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
}

}  // namespace

struct PaymentNotifier::Outcome {
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<MerchantState> state;
};

PaymentNotifier::PaymentNotifier(ShopServer& server, NoticeSchedule schedule, std::vector<const PaymentOutbox*> outboxes)
    : _server(server), _schedule(schedule), _outboxes(std::move(outboxes)) {}

PaymentNotifier::~PaymentNotifier() { stop(); }

void PaymentNotifier::start() {
    std::lock_guard lock(_mutex);
    if (_running) return;
    _running = true;
    for (int i = 0; i < kDeliveryThreads; ++i) _threads.emplace_back([this] { work(); });
    _threads.emplace_back([this] { sweep(); });
}

void PaymentNotifier::stop() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(_mutex);
        if (!_running) return;
        _running = false;
        dropped.swap(_payments);
        _due.clear();
    }
    _changed.notify_all();
    for (const Job& job : dropped) finish(job, MerchantState::Pending);
    for (std::thread& thread : _threads) thread.join();
    _threads.clear();
    _inFlight.clear();
}

bool PaymentNotifier::isRunning() const {
    std::lock_guard lock(_mutex);
    return _running;
}

MerchantState PaymentNotifier::deliver(const PaymentOutbox& outbox, const std::string& id) {
    auto outcome = std::make_shared<Outcome>();
    {
        std::lock_guard lock(_mutex);
        if (!_running) return MerchantState::Pending;
        _inFlight.insert({&outbox, id});
        _payments.push_back({&outbox, id, outcome});
    }
    _changed.notify_all();
    std::unique_lock lock(outcome->mutex);
    outcome->ready.wait_for(lock, std::chrono::milliseconds(_schedule.answerWaitMs), [&] { return outcome->state.has_value(); });
    return outcome->state.value_or(MerchantState::Pending);
}

void PaymentNotifier::finish(const Job& job, MerchantState state) {
    if (!job.outcome) return;
    {
        std::lock_guard lock(job.outcome->mutex);
        job.outcome->state = state;
    }
    job.outcome->ready.notify_all();
}

// The next notice a delivery thread takes, under the lock: a payment's own first; a due one only
// while another thread stays free for payments.
std::optional<PaymentNotifier::Job> PaymentNotifier::nextJob() {
    std::deque<Job>* from = nullptr;
    if (!_payments.empty()) {
        from = &_payments;
    } else if (!_due.empty() && _dueDelivering < kDueThreads) {
        from = &_due;
        ++_dueDelivering;
    }
    if (!from) return std::nullopt;
    Job job = std::move(from->front());
    from->pop_front();
    return job;
}

void PaymentNotifier::work() {
    while (true) {
        std::optional<Job> job;
        {
            std::unique_lock lock(_mutex);
            _changed.wait(lock, [&] { return !_running || (job = nextJob()).has_value(); });
            if (!_running) return;
        }
        MerchantState state = MerchantState::Pending;
        try {
            state = job->outbox->deliver(_server, job->id, _schedule);
        } catch (const std::exception& error) {
            kit::Log::print("shop: a payment notice could not be delivered: ", error.what());
        }
        finish(*job, state);
        {
            std::lock_guard lock(_mutex);
            _inFlight.erase({job->outbox, job->id});
            if (!job->outcome) --_dueDelivering;
        }
        _changed.notify_all();  // a due notice may wait for this thread
    }
}

// Hands every due notice (at the start: every pending one) to the delivery threads, then sleeps
// until the next falls due.
void PaymentNotifier::sweep() {
    bool everyPending = true;
    while (true) {
        try {
            enqueueDue(everyPending);
            everyPending = false;
        } catch (const std::exception& error) {
            kit::Log::print("shop: pending payment notices could not be read: ", error.what());
        }
        double wake = nextWake();
        std::unique_lock lock(_mutex);
        _changed.wait_until(lock, timeAt(wake), [&] { return !_running; });
        if (!_running) return;
    }
}

void PaymentNotifier::enqueueDue(bool everyPending) {
    double now = everyPending ? std::numeric_limits<double>::infinity() : kit::Date::now();
    std::vector<Job> due;
    for (const PaymentOutbox* outbox : _outboxes) {
        for (std::string& id : outbox->due(_server.database(), now)) due.push_back({outbox, std::move(id), nullptr});
    }
    {
        std::lock_guard lock(_mutex);
        for (Job& job : due) {
            if (_inFlight.insert({job.outbox, job.id}).second) _due.push_back(std::move(job));
        }
    }
    _changed.notify_all();
}

// The next pending notice's time, but not sooner than half a first pause from now (a notice still
// being delivered may be due already) and not later than the longest pause.
double PaymentNotifier::nextWake() {
    double now = kit::Date::now();
    double wake = now + _schedule.longestPauseMs / 1000.0;
    try {
        for (const PaymentOutbox* outbox : _outboxes) {
            if (std::optional<double> next = outbox->nextDue(_server.database())) wake = std::min(wake, *next);
        }
    } catch (const std::exception& error) {
        kit::Log::print("shop: pending payment notices could not be read: ", error.what());
    }
    return std::max(wake, now + _schedule.firstPauseMs / 2000.0);
}

}  // namespace shop
