// The favourite queue against the local shop server: quick taps on one heart, some of whose
// requests fail, end with the heart showing what the server holds.

#include "media/FavouriteQueue.h"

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
        auto queue = std::make_shared<kelvora::FavouriteQueue>();
        auto heart = kit::make<kit::Button>();
        ActionProbe favourites(server, "favorite.favAddOrRemove");
        favourites.holdWhen([](const Value&) { return true; });
        auto answered = std::make_shared<std::atomic<std::size_t>>(0);
        favourites.answerWith([answered, succeeds = c.succeeds](const Value&) -> std::optional<shop::Reply> {
            if (succeeds.at((*answered)++)) return std::nullopt;
            return shop::Reply::httpError(503, "busy");
        });

        queue->toggleHeart(heart, "1", "4", kelvora::kLoveGoodsNotification);
        ASSERT_TRUE(waitFor([&] { return favourites.count() == 1; }));
        queue->toggleHeart(heart, "1", "4", kelvora::kLoveGoodsNotification);
        EXPECT_FALSE(heart->isSelected());
        favourites.release();
        ASSERT_TRUE(waitFor([&] { return queue->sending() == 0; }));
        EXPECT_EQ(favourites.count(), 2u);
        EXPECT_EQ(heart->isSelected(), c.heart);

        // Leave the server as the next case expects: the goods not a favourite.
        favourites.answerWith({});
        if (c.heart) {
            queue->toggleHeart(heart, "1", "4", kelvora::kLoveGoodsNotification);
            ASSERT_TRUE(waitFor([&] { return queue->sending() == 0; }));
            EXPECT_FALSE(heart->isSelected());
        }
    }
}
