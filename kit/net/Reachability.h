#pragma once
// kit::Reachability: watches whether the network answers. A monitor thread probes an address
// (a GET; any response at all counts as reachable) when asked, and every change of state calls
// the change handler on the main loop. A repeating timer on the main loop asks every interval, so
// the pace follows the loop's clock (a test's manual clock too); probeSoon() asks at once. The
// probe address is the setting "network.probe" when it is set, else the one the caller gives.
// Tests may also set the state directly with setStatusForTesting.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "kit/foundation/RunLoop.h"

namespace kit {

class Reachability {
public:
    enum class Status { NotDetermined = -1, NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };
    using ChangeHandler = std::function<void(Status)>;

    static constexpr double kDefaultProbeInterval = 30;
    static constexpr double kDefaultProbeTimeout = 10;

    // The shared monitor.
    static Reachability& shared();

    Reachability();
    ~Reachability();  // stops monitoring
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    void setProbeAddress(std::string address);  // the caller's choice, under the setting
    std::string probeAddress() const;           // the address actually probed
    void setProbeInterval(double seconds);
    void setProbeTimeout(double seconds);
    void setChangeHandler(ChangeHandler handler);

    // Probes at once on the monitor thread, then every interval, until stopMonitoring(). Called
    // again, it asks for a probe now and schedules its timer again if a loop reset dropped it.
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const;
    // Asks the monitor for a probe now (after a transfer failed, for instance); no-op when stopped.
    void probeSoon();

    Status status() const;
    bool isReachable() const;
    // Probes the monitor has finished (what they saw already handed to the main loop).
    int probeCount() const;
    // As if the monitor had seen this state: the handler runs on the main loop when it changed.
    void setStatusForTesting(Status status);

    // One probe on the calling thread.
    Status probeNow() const;
    // One probe on the calling thread whose answer becomes the monitor's state (the handler runs
    // on the main loop when it changed). NotDetermined without a probe address.
    Status checkNow();
    static std::string describe(Status status);

private:
    struct State;
    static Status probe(const State& state, const std::shared_ptr<std::atomic<bool>>& abort);
    static void apply(const std::shared_ptr<State>& state, Status status);
    static void monitor(std::shared_ptr<State> state);
    void schedulePacing();

    std::shared_ptr<State> _state;
    std::thread _monitor;
    Timer _pacing;
};

}  // namespace kit
