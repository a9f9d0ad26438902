/*
 * Tests kit::NotificationCenter, which delivers posted notifications to handlers registered under
 * a name, or under "" to hear every name. Each observer is tied to a shared owner, and when the
 * owner is released, its observations stop. Handlers may add or remove observers while a post is
 * being delivered. The center also accepts posts, additions and removals from many threads at
 * once. A fixture helper registers handlers that log "owner:notification", so delivery order can
 * be compared as a list.
 */
#include "kit/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using kit::Notification;
using kit::NotificationCenter;
using kit::Value;

// Owner exists only to be held by shared_ptr and released, which ends the observations made with
// it.
struct Owner {
    std::string name;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter center;
    std::vector<std::string> calls;

    std::shared_ptr<Owner> makeOwner(std::string name) { return std::make_shared<Owner>(Owner{std::move(name)}); }

    // The owner's name is captured by value rather than the owner itself, so the handler does not
    // keep the owner alive.
    int observe(const std::shared_ptr<Owner>& owner, const std::string& name) {
        return center.addObserver(owner, name, [this, who = owner->name](const Notification& n) {
            calls.push_back(who + ":" + n.name);
        });
    }
};

TEST_F(NotificationCenterTest, DeliversByNameAndToCatchAllObserversInOrderAdded) {
    auto cart = makeOwner("cart");
    auto log = makeOwner("log");
    observe(cart, "CartChanged");
    // An empty name registers a catch-all observer that receives every notification.
    observe(log, "");
    Value received;
    center.addObserver(cart, "CartChanged", [&](const Notification& n) {
        received = n.userInfo["count"];
        EXPECT_EQ(n.object.stringValue(), "sender");
    });

    // post carries a sender object and a userInfo dictionary, and the third observer reads both.
    center.post("CartChanged", Value("sender"), Value::dictionary({{"count", Value(3)}}));
    center.post("LoggedIn");
    EXPECT_EQ(calls, (std::vector<std::string>{"cart:CartChanged", "log:CartChanged", "log:LoggedIn"}));
    EXPECT_EQ(received.intValue(), 3);
    // CartChanged has two observers, both from cart. The catch-all is counted only under "".
    EXPECT_EQ(center.observerCount("CartChanged"), 2);
    EXPECT_EQ(center.observerCount(""), 1);
    EXPECT_EQ(center.observerCount("LoggedIn"), 0);
}

TEST_F(NotificationCenterTest, ObservationsEndWithTheirOwner) {
    auto screen = makeOwner("screen");
    auto other = makeOwner("other");
    observe(screen, "Changed");
    observe(other, "Changed");
    // Releasing the owner is enough: no removeObserver call is made, yet the count drops and the
    // post skips it.
    screen.reset();

    EXPECT_EQ(center.observerCount("Changed"), 1);
    center.post("Changed");
    EXPECT_EQ(calls, (std::vector<std::string>{"other:Changed"}));
}

TEST_F(NotificationCenterTest, OwnerReleasedByAnEarlierHandlerIsNotCalled) {
    auto first = makeOwner("first");
    auto second = makeOwner("second");
    center.addObserver(first, "Closed", [&](const Notification&) {
        calls.push_back("first");
        // second is released after delivery of this post has started, and its handler, queued
        // behind this one, is still not called.
        second.reset();
    });
    observe(second, "Closed");
    center.post("Closed");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(NotificationCenterTest, HandlersMayRemoveAndAddObserversWhileBeingDelivered) {
    auto a = makeOwner("a");
    auto b = makeOwner("b");
    auto c = makeOwner("c");
    auto late = makeOwner("late");
    int aToken = 0;
    int cToken = 0;
    aToken = center.addObserver(a, "Tick", [&](const Notification&) {
        calls.push_back("a");
        // Removing itself and an observer not yet reached takes effect within the current post, so
        // c is skipped. The observer added here is only called from the next post on.
        center.removeObserver(aToken);  // itself
        center.removeObserver(cToken);  // one not yet reached
        observe(late, "Tick");          // waits for the next post
    });
    observe(b, "Tick");
    cToken = observe(c, "Tick");

    center.post("Tick");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b:Tick"}));
    calls.clear();
    center.post("Tick");
    EXPECT_EQ(calls, (std::vector<std::string>{"b:Tick", "late:Tick"}));
}

TEST_F(NotificationCenterTest, RemovesByTokenOwnerAndOwnerWithName) {
    auto screen = makeOwner("screen");
    auto other = makeOwner("other");
    int token = observe(screen, "A");
    observe(screen, "B");
    observe(screen, "C");
    observe(other, "B");

    center.removeObserver(token);
    // Removing a spent token again, or token 0, does nothing.
    center.removeObserver(token);  // again: nothing
    center.removeObserver(0);
    EXPECT_EQ(center.observerCount("A"), 0);
    // Removal by owner takes the raw pointer. With a name it drops only that owner's observer for
    // B; without one it drops all of that owner's observers.
    center.removeObserver(screen.get(), "B");
    EXPECT_EQ(center.observerCount("B"), 1);
    EXPECT_EQ(center.observerCount("C"), 1);
    center.removeObserver(screen.get());
    EXPECT_EQ(center.observerCount("C"), 0);
    EXPECT_EQ(center.observerCount("B"), 1);
    center.reset();
    EXPECT_EQ(center.observerCount("B"), 0);
}

TEST_F(NotificationCenterTest, ObserverWithoutOwnerOrHandlerIsIgnored) {
    EXPECT_EQ(center.addObserver(nullptr, "A", [&](const Notification&) { calls.push_back("x"); }), 0);
    EXPECT_EQ(center.addObserver(makeOwner("o"), "A", nullptr), 0);
    center.post("A");
    EXPECT_TRUE(calls.empty());
}

TEST_F(NotificationCenterTest, ConcurrentPostingAndObservingIsSafe) {
    auto keeper = makeOwner("keeper");
    std::atomic<int> delivered{0};
    center.addObserver(keeper, "Ping", [&](const Notification&) { ++delivered; });
    std::vector<std::thread> threads;
    // Four threads each post 500 times, so keeper's handler must run exactly 2000 times.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                auto transient = std::make_shared<int>(i);
                int token = center.addObserver(transient, "Ping", [](const Notification&) {});
                center.post("Ping");
                if (i % 2) center.removeObserver(token);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(delivered.load(), 2000);
    EXPECT_EQ(center.observerCount("Ping"), 1);
}

TEST(DefaultNotificationCenterTest, IsOneProcessWideCenterThatResets) {
    auto owner = std::make_shared<int>(0);
    int seen = 0;
    NotificationCenter::defaultCenter().addObserver(owner, "X", [&](const Notification&) { ++seen; });
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    NotificationCenter::defaultCenter().post("X");
    // defaultCenter returns one shared instance, and reset clears its observers, so only the first
    // post reaches the handler.
    NotificationCenter::defaultCenter().reset();
    NotificationCenter::defaultCenter().post("X");
    EXPECT_EQ(seen, 1);
}

}  // namespace
