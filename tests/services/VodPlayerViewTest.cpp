// The on-demand player: ready once the video cloud gives the address, progress on the loop's
// clock while playing, the end reported once, and silence after stop, clean or a failed fetch.

#include <gmock/gmock.h>

#include "kit/services/LocalVideoCloudService.h"
#include "kit/services/VodPlayerView.h"
#include "tests/services/ServicesFixture.h"

using namespace kit;
using ::testing::ElementsAre;

namespace {

struct Progress {
    double current;
    double playable;
};

// Records every callback; onState lets a test act inside the state callback, as the test that
// releases the player at the end does.
class Recorder : public VodPlayerDelegate {
public:
    void playerProgress(VodPlayerView&, double current, double playable) override {
        progress.push_back({current, playable});
    }
    void playerStateChanged(VodPlayerView& player, int state) override {
        // The state is recorded before onState runs, so the record survives even if the callback
        // lets the player go.
        states.push_back(state);
        if (onState) onState(player, state);
    }

    std::vector<Progress> progress;
    std::vector<int> states;
    std::function<void(VodPlayerView&, int)> onState;
};

class VodPlayerViewTest : public servicestest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        cloud = Services::local<LocalVideoCloudService>(Services::videoCloud());
        // "v1" gets a 3-second duration; the cloud must also be started, since an unstarted cloud
        // never answers a fetch.
        cloud->setDuration("v1", 3);
        cloud->start();
        player = make<VodPlayerView>(Rect{0, 0, 320, 200});
        recorder = std::make_shared<Recorder>();
        player->setDelegate(recorder);
    }

    std::shared_ptr<LocalVideoCloudService> cloud;
    std::shared_ptr<VodPlayerView> player;
    std::shared_ptr<Recorder> recorder;
};

}  // namespace

TEST_F(VodPlayerViewTest, PlaysToTheEndWithProgressOnTheClock) {
    // Preparing is reported at once; Prepared comes only when the manual clock passes FetchDelay.
    player->playVideo("a1b2c3d4e5", "v1");
    EXPECT_THAT(recorder->states, ElementsAre(VodPlayerPreparing));
    clock.advance(LocalVideoCloudService::FetchDelay);
    EXPECT_THAT(recorder->states, ElementsAre(VodPlayerPreparing, VodPlayerPrepared));
    EXPECT_FALSE(player->playUrl().empty());
    EXPECT_DOUBLE_EQ(player->duration(), 3);

    player->play();
    // One second of playing yields two reports, the second at 1 s.
    clock.advance(1);
    ASSERT_EQ(recorder->progress.size(), 2u);
    EXPECT_DOUBLE_EQ(recorder->progress[1].current, 1);
    // Playable is capped at the duration: 3 here, even though loading ran ahead.
    EXPECT_DOUBLE_EQ(recorder->progress[1].playable, 3) << "loaded ahead, at most the duration";

    // Five more seconds run past the 3-second end: Playing and Ended each appear exactly once.
    clock.advance(5);
    EXPECT_THAT(recorder->states, ElementsAre(VodPlayerPreparing, VodPlayerPrepared, VodPlayerPlaying, VodPlayerEnded));
    EXPECT_DOUBLE_EQ(recorder->progress.back().current, 3);
    std::size_t reports = recorder->progress.size();
    // Further time adds no reports, so progress stops at the end.
    clock.advance(5);
    EXPECT_EQ(recorder->progress.size(), reports) << "nothing after the end";
}

TEST_F(VodPlayerViewTest, PauseHoldsTheTimeAndSeekingIsClamped) {
    cloud->setDuration("v1", 100);
    player->playVideo("a1b2c3d4e5", "v1");
    player->setCurrentPlaybackTime(50);  // before the address: ignored
    clock.advance(LocalVideoCloudService::FetchDelay);
    // The seek made before Prepared left no trace: the time starts at 0.
    EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), 0);

    player->play();
    clock.advance(2);
    player->pause();
    // Ten seconds on the clock while paused must not move the time.
    clock.advance(10);
    EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), 2);
    EXPECT_EQ(player->state(), VodPlayerPaused);

    // Seeks are clamped to the range from 0 to the duration: -5 lands at 0 and 1e9 at 100; NaN
    // lands at the duration.
    const std::pair<double, double> seeks[] = {{40, 40}, {-5, 0}, {1e9, 100}, {std::nan(""), 100}};
    for (auto [asked, landed] : seeks) {
        player->setCurrentPlaybackTime(asked);
        EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), landed) << "seek to " << asked;
    }
    player->setVideoCodeType(3);
    // The code type is passed through to the video service, which records it in ServiceLog under
    // the argument "type".
    EXPECT_EQ(ServiceLog::shared().last("video.setVideoCodeType")->argument("type"), Value(3));
}

TEST_F(VodPlayerViewTest, UnplayableVideosNeverBecomeReady) {
    auto stopped = make<VodPlayerView>();
    auto delegateOfStopped = std::make_shared<Recorder>();
    stopped->setDelegate(delegateOfStopped);

    // An empty video identifier never gets an address and stays in Preparing.
    player->playVideo("a1b2c3d4e5", "");  // no video identifier
    stopped->playVideo("a1b2c3d4e5", "v1");
    // Stopping before the fetch completes means Prepared is never delivered, even after 5 seconds.
    stopped->stop();                       // stopped before the address came
    clock.advance(5);
    EXPECT_THAT(recorder->states, ElementsAre(VodPlayerPreparing));
    EXPECT_THAT(delegateOfStopped->states, ElementsAre(VodPlayerPreparing));

    // After the reset, Services hands out a new cloud that SetUp never started, so its fetch never
    // answers.
    Services::reset();  // a cloud that was never started
    auto fresh = make<VodPlayerView>();
    auto delegateOfFresh = std::make_shared<Recorder>();
    fresh->setDelegate(delegateOfFresh);
    fresh->playVideo("a1b2c3d4e5", "v1");
    clock.advance(5);
    EXPECT_THAT(delegateOfFresh->states, ElementsAre(VodPlayerPreparing));
}

TEST_F(VodPlayerViewTest, TheOwnerMayLetGoOfThePlayerWhenItEnds) {
    std::weak_ptr<VodPlayerView> weakPlayer = player;
    // The callback drops the fixture's pointer, the last strong reference, while the player is
    // still reporting the state; `ended` must not be used after the reset.
    recorder->onState = [this](VodPlayerView& ended, int state) {
        if (state != VodPlayerEnded) return;
        ended.stop();
        ended.clean();
        player.reset();
    };
    player->playVideo("a1b2c3d4e5", "v1");
    clock.advance(LocalVideoCloudService::FetchDelay);
    player->play();
    clock.advance(10);
    EXPECT_EQ(recorder->states.back(), VodPlayerEnded);
    // An expired weak pointer shows that nothing else, such as a timer or the cloud, kept the
    // player alive.
    EXPECT_TRUE(weakPlayer.expired());
}
