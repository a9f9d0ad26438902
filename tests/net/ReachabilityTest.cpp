/*
 * Tests Reachability's status tracking through the change handler the fixture installs, which
 * records each delivered status in seen and checks the thread it arrives on. Each test drives
 * RunLoop::main() with drain or runUntil. Statuses are set directly, probes go to a loopback
 * server that is later stopped, and probe pacing runs on a manual clock. Other tests check that
 * the "network.probe" setting overrides the caller's address, and that with no address the status
 * stays NotDetermined. SetUp and TearDown reset the main loop and set that setting to an empty
 * string around each test.
 */
#include "kit/net/Reachability.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "kit/foundation/Config.h"
#include "kit/foundation/ManualClockScope.h"
#include "kit/foundation/RunLoop.h"
#include "tests/net/LoopbackServer.h"

namespace kit {
namespace {

using Status = Reachability::Status;
using testing::LoopbackServer;

class ReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        Config::shared().set("network.probe", "");
        monitor.setChangeHandler([this](Status status) {
            // Every delivered change must run on the thread that built the fixture, which is the
            // thread driving the main loop.
            EXPECT_EQ(std::this_thread::get_id(), testThread);
            seen.push_back(status);
        });
    }
    void TearDown() override {
        // Monitoring stops first, then the setting and the loop are restored as SetUp left them.
        monitor.stopMonitoring();
        Config::shared().set("network.probe", "");
        RunLoop::main().reset();
    }
    // True once the newest recorded status equals status; runUntil runs the loop until the
    // predicate holds or its limit of 60 passes.
    bool waitFor(Status status) {
        return RunLoop::main().runUntil([&] { return !seen.empty() && seen.back() == status; }, 60);
    }

    std::thread::id testThread = std::this_thread::get_id();
    Reachability monitor;
    std::vector<Status> seen;
};

TEST_F(ReachabilityTest, HandlerRunsOnTheMainLoopForEachChange) {
    EXPECT_EQ(monitor.status(), Status::NotDetermined);
    EXPECT_FALSE(monitor.isReachable());

    // Four sets with one repeat give three handler calls, because the second ReachableViaWWAN
    // equals the current status and posts nothing.
    monitor.setStatusForTesting(Status::ReachableViaWWAN);
    EXPECT_TRUE(seen.empty());  // posted, not called in place
    RunLoop::main().drain();
    monitor.setStatusForTesting(Status::ReachableViaWWAN);  // no change, no call
    monitor.setStatusForTesting(Status::NotReachable);
    monitor.setStatusForTesting(Status::ReachableViaWiFi);
    RunLoop::main().drain();

    EXPECT_EQ(seen, (std::vector<Status>{Status::ReachableViaWWAN, Status::NotReachable, Status::ReachableViaWiFi}));
    EXPECT_TRUE(monitor.isReachable());
}

TEST_F(ReachabilityTest, MonitorFollowsTheProbeAddress) {
    LoopbackServer server;
    server.server().Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;  // any answer means the network is there
    });
    server.start();
    monitor.setProbeAddress(server.url("/"));
    // A 0.05 interval makes repeated probes notice the stopped server quickly.
    monitor.setProbeInterval(0.05);
    monitor.setProbeTimeout(1);
    monitor.startMonitoring();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !seen.empty(); }, 60));
    EXPECT_TRUE(seen.back() == Status::ReachableViaWiFi || seen.back() == Status::ReachableViaWWAN);
    EXPECT_TRUE(monitor.isReachable());

    server.stop();
    EXPECT_TRUE(waitFor(Status::NotReachable));
    EXPECT_FALSE(monitor.isReachable());
    monitor.stopMonitoring();
    EXPECT_FALSE(monitor.isMonitoring());
}

TEST_F(ReachabilityTest, ProbesComeAtTheLoopsPaceOrWhenAskedFor) {
    ManualClockScope clock;  // the pace follows the loop's clock, not the wall's
    auto answering = [](LoopbackServer& server) {
        server.server().Get("/", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        server.start();
    };
    LoopbackServer first;
    answering(first);
    monitor.setProbeAddress(first.url("/"));
    monitor.startMonitoring();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return monitor.isReachable(); }, 10));

    first.stop();
    // On the manual clock, the next periodic probe comes only after the clock moves by one default
    // interval.
    clock.advance(Reachability::kDefaultProbeInterval);
    EXPECT_TRUE(waitFor(Status::NotReachable));

    LoopbackServer second;
    answering(second);
    monitor.setProbeAddress(second.url("/"));
    monitor.probeSoon();  // as after a failed request: no need to wait for the next interval
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return monitor.isReachable(); }, 10));

    monitor.stopMonitoring();
    EXPECT_NE(monitor.probeNow(), Status::NotReachable) << "a probe on the caller's thread is not cut short by the stop";
}

TEST_F(ReachabilityTest, SettingOverridesTheCallersProbeAddress) {
    LoopbackServer server;
    server.server().Get("/probe", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    server.start();
    std::string dead = LoopbackServer::deadAddress("/");
    monitor.setProbeAddress(dead);
    monitor.setProbeTimeout(2);
    // deadAddress names a port that no server holds, so the probe ends in NotReachable.
    EXPECT_EQ(monitor.probeNow(), Status::NotReachable);

    // The setting takes precedence, so probeAddress now reports it instead of dead.
    Config::shared().set("network.probe", server.url("/probe"));
    EXPECT_EQ(monitor.probeAddress(), server.url("/probe"));
    EXPECT_NE(monitor.probeNow(), Status::NotReachable);
}

TEST_F(ReachabilityTest, WithoutAnAddressTheStateStaysUndetermined) {
    monitor.setProbeInterval(0.05);
    EXPECT_EQ(monitor.probeNow(), Status::NotDetermined);
    monitor.startMonitoring();
    auto& loop = RunLoop::main();
    // Waiting for three probes and an idle loop gives any posted change time to be delivered
    // before seen is checked.
    ASSERT_TRUE(loop.runUntil([&] { return monitor.probeCount() >= 3 && loop.isIdle(); }, 60));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(monitor.status(), Status::NotDetermined);
}

}  // namespace
}  // namespace kit
