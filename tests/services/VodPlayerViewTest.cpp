// The on-demand player against the local shop server: the cloud's address fetched over HTTP and
// the seed video decoded, time on the run loop's clock, seeking, the end reported once, failures
// reported as Failed, and silence after stop or clean.

#include <gmock/gmock.h>

#include "kit/foundation/Config.h"
#include "kit/services/LocalVideoCloudService.h"
#include "kit/services/Services.h"
#include "kit/services/VodPlayerView.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Make.h"
#include "shopserver/Reply.h"
#include "shopserver/actions/SeedVideo.h"
#include "tests/support/ShopFixture.h"

using namespace kit;
using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

struct Progress {
    double current;
    double playable;
};

class Recorder : public VodPlayerDelegate {
public:
    void playerProgress(VodPlayerView&, double current, double playable) override {
        progress.push_back({current, playable});
    }
    void playerStateChanged(VodPlayerView& player, int state) override {
        states.push_back(state);
        if (onState) onState(player, state);
    }
    bool saw(int state) const { return std::find(states.begin(), states.end(), state) != states.end(); }

    std::vector<Progress> progress;
    std::vector<int> states;
    std::function<void(VodPlayerView&, int)> onState;
};

class VodPlayerViewTest : public ShopFixture {
protected:
    VodPlayerViewTest() {
        Services::videoCloud()->start();
        player = make<VodPlayerView>(Rect{0, 0, 320, 180});
        recorder = std::make_shared<Recorder>();
        player->setDelegate(recorder);
    }

    // Plays the video up to Prepared with its first frame on screen.
    void prepare(const std::string& videoId = "video-1") {
        player->playVideo("4f2a9c7e1b", videoId);
        advance(LocalVideoCloudService::FetchDelay);
        ASSERT_TRUE(waitFor([&] { return recorder->saw(VodPlayerPrepared) || recorder->saw(VodPlayerFailed); }));
        ASSERT_TRUE(recorder->saw(VodPlayerPrepared));
        ASSERT_TRUE(waitFor([&] { return player->framesShown() > 0; }));
    }

    // Turns the loop until a newer frame than `shown` is on screen.
    bool newFrameAfter(int shown) {
        return waitFor([&] { return player->framesShown() > shown; });
    }

    std::shared_ptr<VodPlayerView> player;
    std::shared_ptr<Recorder> recorder;
};

}  // namespace

TEST_F(VodPlayerViewTest, PlaysTheSeedVideoWithFramesOnTheClock) {
    prepare();
    EXPECT_NE(player->playUrl().find("/vod/video.mp4?vid=video-1"), std::string::npos);
    EXPECT_NEAR(player->duration(), shop::SeedVideo::kSeconds, 0.01);
    Image first = player->screen()->image();
    EXPECT_EQ(first.pixelWidth(), shop::SeedVideo::kWidth) << "no more pixels than the video has";

    player->play();
    advance(1);
    ASSERT_FALSE(recorder->progress.empty());
    EXPECT_NEAR(recorder->progress.back().current, 1.0, 1e-9);
    EXPECT_NEAR(recorder->progress.back().playable, player->duration(), 1e-9) << "the whole file is there";
    ASSERT_TRUE(newFrameAfter(1));
    ASSERT_TRUE(waitFor([&] { return !player->screen()->image().sameAs(first); }));

    player->pause();
    advance(5);
    EXPECT_NEAR(player->currentPlaybackTime(), 1.0, 1e-9) << "pausing holds the time";
    player->setCurrentPlaybackTime(3.25);
    EXPECT_NEAR(player->currentPlaybackTime(), 3.25, 1e-9);
    player->setCurrentPlaybackTime(-4);
    EXPECT_NEAR(player->currentPlaybackTime(), 0, 1e-9) << "seeking is clamped to the video";
    player->setCurrentPlaybackTime(shop::SeedVideo::kSeconds - 0.5);

    player->play();
    advance(1);
    EXPECT_THAT(recorder->states, ElementsAre(VodPlayerPreparing, VodPlayerPrepared, VodPlayerPlaying, VodPlayerPaused,
                                              VodPlayerPlaying, VodPlayerEnded));
    EXPECT_NEAR(recorder->progress.back().current, player->duration(), 1e-9);
    std::size_t reports = recorder->progress.size();
    advance(5);
    EXPECT_EQ(recorder->progress.size(), reports) << "nothing after the end";
}

TEST_F(VodPlayerViewTest, WhatCannotBePlayedIsReportedAsFailed) {
    // A second address on the same server answers with bytes that are not a whole video.
    std::string whole = *shop::SeedVideo::bytes("video-1");
    std::map<std::string, std::string> answers = {
        {"cut", whole.substr(0, whole.size() / 3)}, {"text", "not a video at all"}, {"empty", ""}};
    server.registry().addRoute("GET", "/broken/vod/video.mp4", [answers](shop::Request& request) {
        auto found = answers.find(request.text("vid"));
        return shop::Reply::raw(200, "video/mp4", found == answers.end() ? "" : found->second);
    });
    struct Case {
        std::string cloud;
        std::string video;
    };
    std::string broken = server.baseAddress() + "broken";
    for (const Case& input : {Case{"", "no-such-video"}, Case{broken, "cut"}, Case{broken, "text"},
                              Case{broken, "empty"}, Case{"", ""}}) {
        kit::Config::shared().set("video.cloud.endpoint", input.cloud);
        recorder->states.clear();
        player->playVideo("4f2a9c7e1b", input.video);
        advance(LocalVideoCloudService::FetchDelay);
        ASSERT_TRUE(waitFor([&] { return recorder->saw(VodPlayerFailed); }))
            << input.video << ": " << (logLines().empty() ? "" : logLines().back());
        EXPECT_FALSE(recorder->saw(VodPlayerPrepared)) << input.video;
        player->play();
        EXPECT_NE(player->state(), VodPlayerPlaying) << input.video;
    }
}

TEST_F(VodPlayerViewTest, StopAndCleanSilenceEverything) {
    player->playVideo("4f2a9c7e1b", "video-1");
    player->stop();
    advance(LocalVideoCloudService::FetchDelay);
    waitFor([] { return false; }, 0.3);
    EXPECT_THAT(recorder->states, ElementsAre(VodPlayerPreparing)) << "the cloud's answer came after the stop";

    recorder->states.clear();
    prepare();
    player->play();
    player->clean();
    std::size_t reports = recorder->progress.size();
    advance(5);
    EXPECT_EQ(recorder->progress.size(), reports);
    EXPECT_THAT(recorder->states, ElementsAre(VodPlayerPreparing, VodPlayerPrepared, VodPlayerPlaying));
}

TEST_F(VodPlayerViewTest, TheOwnerMayLetGoOfThePlayerWhenItEnds) {
    prepare();
    recorder->onState = [&](VodPlayerView& ended, int state) {
        if (state != VodPlayerEnded) return;
        ended.clean();
        player.reset();
    };
    std::weak_ptr<VodPlayerView> watched = player;
    player->play();
    advance(shop::SeedVideo::kSeconds + 1);
    EXPECT_TRUE(recorder->saw(VodPlayerEnded));
    EXPECT_TRUE(watched.expired());
}
