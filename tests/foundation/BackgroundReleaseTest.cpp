#include "kit/foundation/BackgroundRelease.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "tests/foundation/LargeBlockWatch.h"

namespace {

using kit::RunLoop;
using kit::Value;

// Records the thread its destruction ran on.
struct Departure {
    std::mutex mutex;
    std::optional<std::thread::id> thread;
    std::optional<std::thread::id> where() {
        std::lock_guard lock(mutex);
        return thread;
    }
};

class Witness : public kit::Object {
public:
    explicit Witness(std::shared_ptr<Departure> departure) : _departure(std::move(departure)) {}
    ~Witness() override {
        std::lock_guard lock(_departure->mutex);
        _departure->thread = std::this_thread::get_id();
    }

private:
    std::shared_ptr<Departure> _departure;
};

// `count` records like a reply's; the witness sits inside the last record, or is the last item.
Value recordsWithWitness(std::size_t count, bool witnessIsAnItem, const std::shared_ptr<Departure>& departure) {
    Value::ArrayStorage items(count, Value());
    for (std::size_t i = 0; i + 1 < count; ++i) items[i] = Value::dictionary({{"goods_id", static_cast<long long>(i)}});
    Value witness(std::make_shared<Witness>(departure));
    items.back() = witnessIsAnItem ? witness : Value::dictionary({{"model", witness}});
    return Value::fromArray(std::move(items));
}

TEST(BackgroundReleaseTest, ALongArrayLetGoOnTheMainLoopIsFreedOnABackgroundThread) {
    RunLoop& loop = RunLoop::main();
    ASSERT_TRUE(loop.isMainThread());
    struct Case {
        std::size_t count;
        bool witnessIsAnItem;
        bool freedOnTheMainLoop;
    };
    // Short arrays are not worth a thread; an object among the items may be a view, which goes
    // on the main loop whatever the length.
    for (Case c : {Case{10000, false, false}, Case{9999, false, true}, Case{10000, true, true}}) {
        auto departure = std::make_shared<Departure>();
        Value records = recordsWithWitness(c.count, c.witnessIsAnItem, departure);
        records = Value();
        if (c.freedOnTheMainLoop) {
            EXPECT_EQ(departure->where(), std::this_thread::get_id()) << c.count << " freed later or elsewhere";
            continue;
        }
        EXPECT_FALSE(loop.isIdle()) << "the loop counts as idle while the records are being freed";
        ASSERT_TRUE(loop.runUntil([&] { return loop.isIdle(); }, 30));
        ASSERT_TRUE(departure->where().has_value()) << "freed by the time the loop is idle";
        EXPECT_NE(*departure->where(), std::this_thread::get_id());
    }
}

// The array is handed to the background whole: its storage is neither copied nor freed on the
// main loop (a copy would cost the main loop what the release saves, and keep the records alive
// only through the copy, so the witness in the last record cannot tell).
TEST(BackgroundReleaseTest, ALongArrayCrossesToTheBackgroundWithoutACopyOnTheMainLoop) {
    RunLoop& loop = RunLoop::main();
    constexpr std::size_t kCount = 100000;
    auto departure = std::make_shared<Departure>();
    Value records = recordsWithWitness(kCount, false, departure);
    {
        testing_support::LargeBlockWatch watch(kCount * sizeof(Value) / 2);
        records = Value();
        EXPECT_EQ(watch.made(), 0) << "the array was copied on the main loop";
        EXPECT_EQ(watch.freed(), 0) << "the array's storage was freed on the main loop";
    }
    ASSERT_TRUE(loop.runUntil([&] { return loop.isIdle(); }, 30));
    ASSERT_TRUE(departure->where().has_value());
    EXPECT_NE(*departure->where(), std::this_thread::get_id());
}

// A part of the records still held keeps them: only the last reference frees.
TEST(BackgroundReleaseTest, RecordsStillHeldElsewhereAreNotFreed) {
    RunLoop& loop = RunLoop::main();
    auto departure = std::make_shared<Departure>();
    Value records = recordsWithWitness(20000, false, departure);
    Value kept = records[19999];
    records = Value();
    ASSERT_TRUE(loop.runUntil([&] { return loop.isIdle(); }, 30));
    EXPECT_FALSE(departure->where().has_value());
    EXPECT_TRUE(kept["model"].isObject());
    kept = Value();
    EXPECT_EQ(departure->where(), std::this_thread::get_id());
}

}  // namespace
