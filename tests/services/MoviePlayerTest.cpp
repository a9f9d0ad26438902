/*
 * Tests MoviePlayer's playback states and the service-log records behind them, and decodes the
 * bundled video under a manual clock to see frames and looping. Playing, stopping and the repeat
 * mode show up in the log. A missing file is logged and the player stays stopped. The fixture
 * clears the shared service log and collects log lines into a vector, removing its sink again on
 * destruction.
 */
#include "kit/services/MoviePlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/foundation/Log.h"
#include "kit/foundation/ManualClockScope.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Paths.h"
#include "kit/services/ServiceLog.h"

namespace {

class MoviePlayerTest : public ::testing::Test {
protected:
    MoviePlayerTest() {
        kit::ServiceLog::shared().clear();
        // The sink captures this, so the destructor removes it before logLines is destroyed.
        kit::Log::setSink([this](const std::string& line) { logLines.push_back(line); });
    }
    ~MoviePlayerTest() override { kit::Log::setSink(nullptr); }
    std::vector<std::string> logLines;
};

TEST_F(MoviePlayerTest, AutoplayingLoopPlaysTheBundledFileOnceUntilStopped) {
    kit::MoviePlayer player(kit::Paths::resource("kelvora", "mp4"));
    ASSERT_TRUE(player.isPlayable());
    player.setRepeatMode(kit::MovieRepeatMode::One);
    player.setControlStyle(kit::MovieControlStyle::None);
    EXPECT_EQ(player.playbackState(), kit::MoviePlaybackState::Stopped);
    // Autoplay is left at its default here, and preparing alone starts playback.
    player.prepareToPlay();
    EXPECT_TRUE(player.isPreparedToPlay());
    EXPECT_EQ(player.playbackState(), kit::MoviePlaybackState::Playing);
    player.play();  // already playing: not started twice
    EXPECT_EQ(player.playCount(), 1);
    player.stop();
    EXPECT_EQ(player.playbackState(), kit::MoviePlaybackState::Stopped);
    ASSERT_NE(player.view(), nullptr);

    auto last = kit::ServiceLog::shared().last("movie.stop");
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->argument("file").text(), player.contentPath());
    EXPECT_TRUE(last->argument("loops").boolValue());
    // The log holds two movie.play records while playCount stays at 1, so the repeated play is
    // recorded but does not start playback again.
    EXPECT_EQ(kit::ServiceLog::shared().count("movie.play"), 2u);
}

TEST_F(MoviePlayerTest, MissingFileIsLoggedAndNeverPlays) {
    // Autoplay is off, so the failed prepare and the play that follows must both leave the player
    // stopped; the log line names the missing file.
    kit::MoviePlayer player(kit::Paths::resources() + "/no-such-guide.mp4");
    player.setShouldAutoplay(false);
    player.prepareToPlay();
    EXPECT_FALSE(player.isPreparedToPlay());
    player.play();
    EXPECT_EQ(player.playbackState(), kit::MoviePlaybackState::Stopped);
    EXPECT_EQ(player.playCount(), 0);
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines.back().find("no-such-guide.mp4"), std::string::npos);

    // An empty path also stays stopped when asked to play.
    kit::MoviePlayer empty("");
    empty.play();
    EXPECT_EQ(empty.playbackState(), kit::MoviePlaybackState::Stopped);
}

}  // namespace

// The guide video is decoded for real: frames reach the view and the loop starts again.
TEST(MoviePlayerFramesTest, TheGuideVideoShowsItsFramesInALoop) {
    // Video time moves only through advance, and each runUntil waits for the decoder to show one
    // more frame. After 1 + 3 = 4 seconds on a two-second video with repeat One, the current time
    // has wrapped back below 2.
    kit::ManualClockScope clock;
    kit::MoviePlayer player(kit::Paths::resource("kelvora", "mp4"));
    player.view()->setFrame(kit::Rect{0, 0, 160, 284});
    player.setRepeatMode(kit::MovieRepeatMode::One);
    player.play();
    ASSERT_EQ(player.playbackState(), kit::MoviePlaybackState::Playing);
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return player.framesShown() > 0; }, 60));
    clock.advance(1.0);
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return player.framesShown() > 1; }, 60));
    clock.advance(3.0);  // the video lasts two seconds: it has started again
    EXPECT_LT(player.currentTime(), 2.0);
    EXPECT_EQ(player.playbackState(), kit::MoviePlaybackState::Playing);
}
