// The favourite queue against the local shop server: quick taps on one heart, some of whose
// requests fail, end with the heart showing what the server holds; a failure shows nothing on a
// heart while a newer tap waits behind it, nor on a row's heart that now shows another item; taps
// still waiting when another user logs in are not sent as that user.

#include "core/FavouriteQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "core/Notifications.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/Button.h"
#include "kit/ui/Make.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/ShopFixture.h"
#include "shopserver/FavouriteStore.h"
#include "shopserver/Request.h"

using kit::Value;

class FavouriteQueueTest : public ShopFixture {};

TEST_F(FavouriteQueueTest, AfterFailuresTheHeartShowsWhatTheServerLastConfirmed) {
    struct Case {
        const char* name;
        std::vector<bool> succeeds;  // the answers to the two taps, in order
        bool heart;                  // the heart at the end: the server's state
    };
    const Case cases[] = {
        {"both fail", {false, false}, false},
        {"the first saved, the second fails", {true, false}, true},
        {"the first fails, the second saved", {false, true}, false},
    };
    logIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& queue = kelvora::FavouriteQueue::shared();
        auto heart = kit::make<kit::Button>();
        ActionProbe favourites(server, "favorite.favAddOrRemove");
        favourites.holdWhen([](const Value&) { return true; });
        auto answered = std::make_shared<std::atomic<std::size_t>>(0);
        favourites.answerWith([answered, succeeds = c.succeeds](const Value&) -> std::optional<shop::Reply> {
            if (succeeds.at((*answered)++)) return std::nullopt;
            return shop::Reply::httpError(503, "busy");
        });

        queue.toggleButton(heart, "1", "4", kelvora::kLoveGoodsNotification);
        ASSERT_TRUE(waitFor([&] { return favourites.count() == 1; }));
        queue.toggleButton(heart, "1", "4", kelvora::kLoveGoodsNotification);
        EXPECT_FALSE(heart->isSelected());
        favourites.release();
        ASSERT_TRUE(waitFor([&] { return queue.sending() == 0; }));
        EXPECT_EQ(favourites.count(), 2u);
        EXPECT_EQ(heart->isSelected(), c.heart);

        // Leave the server as the next case expects: the goods not a favourite.
        favourites.answerWith({});
        if (c.heart) {
            queue.toggleButton(heart, "1", "4", kelvora::kLoveGoodsNotification);
            ASSERT_TRUE(waitFor([&] { return queue.sending() == 0; }));
            EXPECT_FALSE(heart->isSelected());
        }
    }
}

namespace {

// Answers the probe's requests in turn: true saves, false fails.
void answerInTurn(ActionProbe& probe, std::vector<bool> succeeds) {
    auto answered = std::make_shared<std::atomic<std::size_t>>(0);
    probe.answerWith([answered, succeeds](const Value&) -> std::optional<shop::Reply> {
        std::size_t index = (*answered)++;
        if (index >= succeeds.size() || succeeds[index]) return std::nullopt;
        return shop::Reply::httpError(503, "busy");
    });
}

}  // namespace

// On, off, on: the first request fails while the third tap waits behind it. The heart keeps the
// last tap until that one is answered, then shows what the server holds.
TEST_F(FavouriteQueueTest, AFailureLeavesTheHeartAloneWhileANewerTapWaits) {
    logIn();
    auto& queue = kelvora::FavouriteQueue::shared();
    auto heart = kit::make<kit::Button>();
    ActionProbe favourites(server, "favorite.favAddOrRemove");
    favourites.holdWhen([](const Value&) { return true; });
    answerInTurn(favourites, {false, false});
    for (int tap = 0; tap < 3; ++tap) {
        queue.toggleButton(heart, "1", "4", kelvora::kLoveGoodsNotification);
        if (tap == 0) ASSERT_TRUE(waitFor([&] { return favourites.count() == 1; }));
    }
    favourites.release();
    favourites.holdWhen([](const Value&) { return true; });
    ASSERT_TRUE(waitFor([&] { return favourites.count() == 2; }));  // the first has failed
    EXPECT_TRUE(heart->isSelected()) << "the waiting tap's state stays shown";
    EXPECT_EQ(favourites.last()["am"].text(), "1");
    favourites.release();
    ASSERT_TRUE(waitFor([&] { return queue.sending() == 0; }));
    EXPECT_FALSE(heart->isSelected()) << "both failed: the server's state";
}

// A row's heart whose request fails after the row was given another item keeps that item's state.
TEST_F(FavouriteQueueTest, AFailureForAnItemARowNoLongerShowsLeavesItsHeartAlone) {
    logIn();
    auto& queue = kelvora::FavouriteQueue::shared();
    ActionProbe favourites(server, "favorite.favAddOrRemove");
    answerInTurn(favourites, {false, false});
    for (bool reused : {false, true}) {
        SCOPED_TRACE(reused ? "reused for goods 5" : "still goods 4");
        auto heart = kit::make<kit::Button>();
        auto shown = std::make_shared<std::string>("4");
        favourites.holdWhen([](const Value&) { return true; });
        queue.toggleButton(heart, "1", "4", kelvora::kLoveGoodsNotification, [shown] { return *shown; });
        ASSERT_TRUE(waitFor([&] { return favourites.count() == (reused ? 2u : 1u); }));
        if (reused) {
            *shown = "5";  // the row now shows goods 5, a favourite
            heart->setSelected(true);
        }
        favourites.release();
        ASSERT_TRUE(waitFor([&] { return queue.sending() == 0; }));
        EXPECT_EQ(heart->isSelected(), reused);
    }
}

namespace {

// Handles each request of an action at once (as the user its token names then) and holds the
// reply back until released: a reply still on its way while the shopper goes on.
class HeldReplies {
public:
    HeldReplies(shop::ShopServer& server, const std::string& action) {
        shop::Handler handled = server.registry().action(action)->handler;
        auto state = _state;
        server.registry().addAction(action, [handled, state](shop::Request& q) {
            shop::Reply reply = handled(q);
            std::unique_lock lock(state->mutex);
            ++state->handled;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->released; });
            return reply;
        });
    }
    ~HeldReplies() { release(); }
    std::size_t handled() const {
        std::lock_guard lock(_state->mutex);
        return _state->handled;
    }
    void release() {
        std::lock_guard lock(_state->mutex);
        _state->released = true;
        _state->changed.notify_all();
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        std::size_t handled = 0;
        bool released = false;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace

// A goods favourite of user A: tap, tap again, then A logs out and B logs in on the same
// device before the first reply comes. The second tap is never sent (it would change
// B's favourites), and nothing of A's requests shows on B's heart or in B's screens. What B does
// meanwhile is B's own: it waits behind A's request, then is sent, and a failure of B's tap shows
// B's state.
TEST_F(FavouriteQueueTest, TapsWaitingWhenAnotherUserLogsInAreDropped) {
    enum class ByB { Nothing, TapsOff, Sends };
    struct Case {
        const char* name;
        const char* goods;
        std::vector<bool> succeeds;  // A's first request, then B's
        bool aHadIt;                 // the goods is A's favourite before (A's first tap turns it over)
        bool bHadIt;                 // and B's
        ByB meanwhile;
        bool heart;  // B's heart at the end
    };
    const Case cases[] = {
        {"the first saved", "4", {true}, true, false, ByB::Nothing, false},
        {"the first fails", "5", {false}, true, false, ByB::Nothing, false},
        {"B turns it off, which fails", "6", {true, false}, false, true, ByB::TapsOff, true},
        {"B's own request", "7", {true, true}, true, false, ByB::Sends, false},
    };
    logIn();
    const long long userA = userId;
    const long long userB = server.createUser("13900000000", "secret-pass", "另一个用户");
    const std::string token = kit::UserDefaults::standard().stringForKey("UserToken");
    auto logInAs = [&](long long user) {
        server.bindToken(token, user);
        auto& defaults = kit::UserDefaults::standard();
        defaults.setObject("LoginFlag", "YES");
        defaults.setObject("User_Info", Value::dictionary({{"member_id", std::to_string(user)}}));
    };
    auto favourites = [&] { return shop::FavouriteStore(server.database(), server.catalogue()); };
    auto& queue = kelvora::FavouriteQueue::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logInAs(userA);
        if (c.aHadIt) favourites().add(userA, 1, c.goods);
        if (c.bHadIt) favourites().add(userB, 1, c.goods);
        ActionProbe requests(server, "favorite.favAddOrRemove");
        answerInTurn(requests, c.succeeds);
        HeldReplies late(server, "favorite.favAddOrRemove");
        auto heart = kit::make<kit::Button>();
        heart->setSelected(c.aHadIt);
        queue.toggleButton(heart, "1", c.goods, kelvora::kLoveGoodsNotification);
        ASSERT_TRUE(waitFor([&] { return late.handled() == 1; }));
        queue.toggleButton(heart, "1", c.goods, kelvora::kLoveGoodsNotification);

        kit::UserDefaults::standard().setObject("LoginFlag", "NO");
        logInAs(userB);
        heart->setSelected(c.bHadIt);  // B's page shows B's state
        int posted = 0, answered = 0;
        auto observer = std::make_shared<int>(0);
        kit::NotificationCenter::defaultCenter().addObserver(observer, kelvora::kLoveGoodsNotification,
                                                             [&](const kit::Notification&) { ++posted; });
        if (c.meanwhile == ByB::TapsOff) queue.toggleButton(heart, "1", c.goods, kelvora::kLoveGoodsNotification);
        if (c.meanwhile == ByB::Sends) queue.send("1", c.goods, true, [&](Value) { ++answered; }, {});
        late.release();
        ASSERT_TRUE(waitFor([&] { return queue.sending() == 0; }));
        ASSERT_TRUE(waitForIdle());
        kit::NotificationCenter::defaultCenter().removeObserver(observer.get());

        bool byB = c.meanwhile != ByB::Nothing;
        ASSERT_EQ(requests.count(), byB ? 2u : 1u) << "A's second tap is not sent as B";
        if (byB) EXPECT_EQ(requests.last()["am"].text(), c.meanwhile == ByB::Sends ? "1" : "2");
        EXPECT_EQ(favourites().isFavourite(userA, 1, c.goods), c.succeeds[0] != c.aHadIt);
        EXPECT_EQ(favourites().isFavourite(userB, 1, c.goods), c.bHadIt || c.meanwhile == ByB::Sends);
        EXPECT_EQ(heart->isSelected(), c.heart) << "only B's own state shows on B's heart";
        EXPECT_EQ(posted, 0);
        EXPECT_EQ(answered, c.meanwhile == ByB::Sends ? 1 : 0);
    }
}
