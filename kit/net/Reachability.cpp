/*
 * Decides whether the network is reachable by sending an HTTP GET to a probe address. When any
 * response comes back, it classes the link by the name of the default route's interface. A monitor
 * thread sleeps on a condition variable until a probe is wanted, either from the main-loop pacing
 * timer or from probeSoon. It then runs the probe and hands a changed status to the change handler
 * on the main loop. Everything the thread and the main loop share sits in a State held by shared
 * pointer; the mutex guards its settings and flags, and the status and probe count are atomics.
 */
#include "kit/net/Reachability.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>

#include "kit/foundation/Config.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/CurlTransfer.h"

namespace kit {

namespace {

constexpr std::size_t kProbeBodyCap = 1u << 20;

// The interface of the default route, from the kernel's routing table ("" when there is none).
std::string defaultRouteInterface() {
    std::ifstream table("/proc/net/route");
    std::string line;
    std::getline(table, line);  // column titles
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string interface, destination;
        // Each row starts with the interface name and the destination in hex, and an all-zero
        // destination is the default route; a row "eth0 00000000 ..." gives eth0.
        if (fields >> interface >> destination && destination == "00000000") return interface;
    }
    // No readable table or no default route gives an empty name, which counts as not cellular, so
    // a reachable probe then reports Wi-Fi.
    return {};
}

bool isCellularInterface(const std::string& name) {
    for (const char* prefix : {"wwan", "ppp", "rmnet"}) {
        // rfind at position 0 tests for a prefix: wwan0 and rmnet_data0 count as cellular, while
        // wlan0 and eth0 do not.
        if (name.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

}  // namespace

struct Reachability::State {
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    // Many requests made during one probe collapse into a single further probe, since this is one
    // flag, not a count.
    bool probeWanted = false;
    std::atomic<Status> status{Status::NotDetermined};
    std::atomic<int> probes{0};
    ChangeHandler handler;
    std::string callerAddress;
    double interval = kDefaultProbeInterval;
    double timeout = kDefaultProbeTimeout;
    // Passed to the transfer in progress, so stopMonitoring can cut a running probe short.
    std::shared_ptr<std::atomic<bool>> abortProbe = std::make_shared<std::atomic<bool>>(false);

    void askForProbe() {
        std::lock_guard lock(mutex);
        if (stopping) return;
        probeWanted = true;
        wake.notify_all();
    }

    std::string address() const {
        // A configured network.probe setting overrides the address the caller set.
        std::string configured = Config::shared().get("network.probe");
        if (!configured.empty()) return configured;
        std::lock_guard lock(mutex);
        return callerAddress;
    }
};

Reachability& Reachability::shared() {
    static Reachability monitor;
    return monitor;
}

// The main loop is made first so that it outlives a monitor kept in a static.
Reachability::Reachability() : _state(std::make_shared<State>()) { RunLoop::main(); }

Reachability::~Reachability() { stopMonitoring(); }

void Reachability::setProbeAddress(std::string address) {
    std::lock_guard lock(_state->mutex);
    _state->callerAddress = std::move(address);
}

std::string Reachability::probeAddress() const { return _state->address(); }

void Reachability::setProbeInterval(double seconds) {
    {
        std::lock_guard lock(_state->mutex);
        // Zero or a negative value falls back to the default interval.
        _state->interval = seconds > 0 ? seconds : kDefaultProbeInterval;
    }
    // A running timer is replaced at once, so the new interval applies from now rather than after
    // the old one fires.
    if (_pacing.isValid()) schedulePacing();
}

void Reachability::setProbeTimeout(double seconds) {
    std::lock_guard lock(_state->mutex);
    _state->timeout = seconds > 0 ? seconds : kDefaultProbeTimeout;
}

void Reachability::setChangeHandler(ChangeHandler handler) {
    std::lock_guard lock(_state->mutex);
    _state->handler = std::move(handler);
}

void Reachability::startMonitoring() {
    if (!_monitor.joinable()) {
        std::lock_guard lock(_state->mutex);
        _state->stopping = false;
        // The abort flag is reset so a monitor restarted after stopMonitoring can probe again.
        _state->abortProbe->store(false);
        // The thread holds its own shared pointer to State.
        _monitor = std::thread(&Reachability::monitor, _state);
    }
    if (!_pacing.isValid()) schedulePacing();
    // Asks for a first probe now instead of waiting a whole interval.
    probeSoon();
}

void Reachability::schedulePacing() {
    double interval;
    {
        std::lock_guard lock(_state->mutex);
        interval = _state->interval;
    }
    std::weak_ptr<State> weakState = _state;
    _pacing.invalidate();
    _pacing = RunLoop::main().schedule(interval, true, [weakState](Timer&) {
        if (auto state = weakState.lock()) state->askForProbe();
    });
}

void Reachability::probeSoon() { _state->askForProbe(); }

void Reachability::stopMonitoring() {
    _pacing.invalidate();
    // Stopping twice, or before starting, only invalidates the timer.
    if (!_monitor.joinable()) return;
    {
        std::lock_guard lock(_state->mutex);
        _state->stopping = true;
        // Setting the abort flag ends a probe in flight, so the join below need not wait out the
        // probe's time-out.
        _state->abortProbe->store(true);
    }
    _state->wake.notify_all();
    _monitor.join();
}

bool Reachability::isMonitoring() const { return _monitor.joinable(); }

Reachability::Status Reachability::status() const { return _state->status.load(); }

int Reachability::probeCount() const { return _state->probes.load(); }

bool Reachability::isReachable() const {
    Status current = status();
    return current == Status::ReachableViaWWAN || current == Status::ReachableViaWiFi;
}

// Goes through apply, so a test sees the change handler called just as for a real change.
void Reachability::setStatusForTesting(Status status) { apply(_state, status); }

// Runs on the caller's thread with no abort flag, so it can take the whole time-out; it leaves the
// stored status alone.
Reachability::Status Reachability::probeNow() const { return probe(*_state, nullptr); }

Reachability::Status Reachability::checkNow() {
    Status seen = probeNow();
    // NotDetermined means no probe address is set, so that result is not stored.
    if (seen != Status::NotDetermined) apply(_state, seen);
    return seen;
}

std::string Reachability::describe(Status status) {
    switch (status) {
    case Status::NotDetermined: return "not determined";
    case Status::NotReachable: return "not reachable";
    case Status::ReachableViaWWAN: return "reachable via WWAN";
    case Status::ReachableViaWiFi: return "reachable via Wi-Fi";
    }
    return "unknown";
}

// abort, when given, ends the probe early (the monitor's, when it is stopped).
Reachability::Status Reachability::probe(const State& state, const std::shared_ptr<std::atomic<bool>>& abort) {
    std::string address = state.address();
    if (address.empty()) return Status::NotDetermined;
    TransferLimits limits;
    {
        std::lock_guard lock(state.mutex);
        limits.timeoutSeconds = state.timeout;
    }
    limits.maxResponseBytes = kProbeBodyCap;
    HttpResponse response = CurlTransfer::performNow(HttpRequest::get(address), limits, abort);
    // Any response counts, even an error status; only a response that never arrived means not
    // reachable.
    if (!response.received()) return Status::NotReachable;
    return isCellularInterface(defaultRouteInterface()) ? Status::ReachableViaWWAN : Status::ReachableViaWiFi;
}

void Reachability::apply(const std::shared_ptr<State>& state, Status status) {
    // exchange stores the new status and returns the old one. An unchanged status posts nothing,
    // so the handler runs only on changes.
    if (state->status.exchange(status) == status) return;
    RunLoop::main().post([state, status] {
        ChangeHandler handler;
        {
            std::lock_guard lock(state->mutex);
            // The handler is copied under the lock and called outside it, so it may call
            // setChangeHandler without deadlocking.
            handler = state->handler;
        }
        if (handler) handler(status);
    });
}

void Reachability::monitor(std::shared_ptr<State> state) {
    while (true) {
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&] { return state->stopping || state->probeWanted; });
            if (state->stopping) return;
            // Cleared before probing, so a request that arrives during the probe triggers one more
            // round.
            state->probeWanted = false;
        }
        Status seen = probe(*state, state->abortProbe);
        {
            std::lock_guard lock(state->mutex);
            // A stop during the probe drops its result, so no change is posted once stopMonitoring
            // has returned.
            if (state->stopping) return;
        }
        if (seen != Status::NotDetermined) apply(state, seen);
        // Counts every probe the monitor finishes, including those that found no address.
        ++state->probes;
    }
}

}  // namespace kit
