// The favourite queue against the local shop server: quick taps on one heart, some of whose
// requests fail, end with the heart showing what the server holds; a failure shows nothing on a
// heart while a newer tap waits behind it, nor on a row's heart that now shows another item.

#include "core/FavouriteQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "core/Notifications.h"
#include "kit/ui/Button.h"
#include "kit/ui/Make.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/ShopFixture.h"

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
