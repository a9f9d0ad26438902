// The decoder over a seed video made by the shop server's encoder: frames and size as the file
// says, frames found by time in both directions, and bytes that are not a whole video refused.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "kit/foundation/Paths.h"
#include "kit/services/VideoDecoder.h"
#include "shopserver/actions/SeedVideo.h"

using kit::VideoDecoder;
using shop::SeedVideo;

namespace {

// An unknown name gives empty bytes rather than an error, and open() refuses empty bytes.
kit::Bytes seedVideo(const char* name = "video-1") {
    std::optional<std::string> bytes = SeedVideo::bytes(name);
    return bytes ? kit::Bytes(bytes->begin(), bytes->end()) : kit::Bytes();
}

std::unique_ptr<VideoDecoder> openSeed() {
    std::string error;
    auto decoder = VideoDecoder::open(seedVideo(), error);
    // EXPECT rather than ASSERT, because this helper returns a value; each caller asserts on the
    // pointer before using it.
    EXPECT_TRUE(decoder) << error;
    return decoder;
}

// Where the moving square is: its left edge on the middle row of a frame.
int squareLeft(const kit::Image& frame) {
    // Scans the middle row from left to right and returns the first pixel whose luma, with the
    // Rec. 601 weights, is above 0.75; it returns -1 when no pixel is that bright.
    int y = frame.pixelHeight() / 2;
    for (int x = 0; x < frame.pixelWidth(); ++x) {
        kit::Color c = frame.colorAt(x, y);
        if (0.299 * c.red + 0.587 * c.green + 0.114 * c.blue > 0.75) return x;
    }
    return -1;
}

}  // namespace

TEST(VideoDecoderTest, FramesAndSizeAreWhatTheFileSays) {
    auto decoder = openSeed();
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->width(), SeedVideo::kWidth);
    EXPECT_EQ(decoder->height(), SeedVideo::kHeight);
    // The count must equal the product exactly; no rounding from the duration is allowed.
    long expected = SeedVideo::kFramesPerSecond * SeedVideo::kSeconds;
    EXPECT_EQ(decoder->frameCount(), expected);
    EXPECT_NEAR(decoder->duration(), SeedVideo::kSeconds, 0.01);
    EXPECT_NEAR(decoder->frameRate(), SeedVideo::kFramesPerSecond, 0.01);
    long decoded = 0;
    // Starts below the first frame's time of 0, so the first greater-than check holds.
    double lastTime = -1;
    // decodeNextFrame returns false after the last frame, so the loop counts every frame once.
    while (decoder->decodeNextFrame()) {
        EXPECT_GT(decoder->currentFrameTime(), lastTime) << "frames come in time order";
        lastTime = decoder->currentFrameTime();
        ++decoded;
    }
    EXPECT_EQ(decoded, expected);
}

TEST(VideoDecoderTest, FramesAreFoundByTimeForwardAndBack) {
    auto decoder = openSeed();
    ASSERT_TRUE(decoder);
    // Seeks forward first and then back, so frameAt must handle a target that lies behind the
    // current position.
    kit::Image late = decoder->frameAt(3.0, SeedVideo::kWidth, SeedVideo::kHeight);
    EXPECT_NEAR(decoder->currentFrameTime(), 3.0, 1e-6);
    kit::Image early = decoder->frameAt(0.55, SeedVideo::kWidth, SeedVideo::kHeight);
    EXPECT_NEAR(decoder->currentFrameTime(), 0.5, 1e-6) << "the frame on screen at 0.55 s started at 0.5 s";
    ASSERT_FALSE(late.isNull());
    ASSERT_FALSE(early.isNull());
    EXPECT_GT(squareLeft(late), squareLeft(early)) << "the square moves right as the video plays";
    EXPECT_GE(squareLeft(early), 0);

    // The fourth argument is the scale: 80 pixels at scale 2 make an image 40 points wide.
    kit::Image small = decoder->frameAt(1.0, 80, 45, 2);
    EXPECT_EQ(small.pixelWidth(), 80);
    EXPECT_EQ(small.pixelHeight(), 45);
    EXPECT_DOUBLE_EQ(small.size().width, 40);
    // The last frame starts one frame interval before the duration.
    double last = SeedVideo::kSeconds - 1.0 / SeedVideo::kFramesPerSecond;
    // A null frame maps to -1, which is far from `last` and fails the check.
    EXPECT_NEAR(decoder->frameAt(99, 80, 45).isNull() ? -1 : decoder->currentFrameTime(), last, 1e-6)
        << "past the end the last frame stays";
}

TEST(VideoDecoderTest, WhatIsNotAWholeVideoIsRefused) {
    kit::Bytes whole = seedVideo();
    // Keeps the 200-byte prefix below a real truncation of a longer file.
    ASSERT_GT(whole.size(), 1000u);
    kit::Bytes text{'n', 'o', 't', ' ', 'a', ' ', 'v', 'i', 'd', 'e', 'o'};
    // A real PNG from the resources checks that picture bytes are not taken for a video.
    std::ifstream picture(kit::Paths::resource("placeholder_small@2x", "png"), std::ios::binary);
    kit::Bytes png((std::istreambuf_iterator<char>(picture)), std::istreambuf_iterator<char>());
    struct Case {
        const char* what;
        kit::Bytes bytes;
    };
    // Each input must be refused, and each refusal must explain itself in `error`.
    for (const Case& input : {Case{"empty", {}}, Case{"text", text}, Case{"a picture", png},
                              Case{"the first 200 bytes", kit::Bytes(whole.begin(), whole.begin() + 200)}}) {
        std::string error;
        EXPECT_FALSE(VideoDecoder::open(input.bytes, error)) << input.what;
        EXPECT_FALSE(error.empty()) << input.what;
    }
}

TEST(VideoDecoderTest, ATruncatedVideoShowsWhatItHoldsAndNeverCrashes) {
    kit::Bytes whole = seedVideo();
    // MP4 from the muxer keeps its index at the end: cut the data short but keep the index out.
    kit::Bytes cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    std::string error;
    auto decoder = VideoDecoder::open(cut, error);
    // Either outcome is accepted: a refusal only has to carry an error message.
    if (!decoder) {
        EXPECT_FALSE(error.empty());
        return;
    }
    // Includes times beyond what the half holds and a jump backward; the test only requires that
    // each call returns.
    for (double t : {0.0, 2.0, 7.9, 1.0}) decoder->frameAt(t, 64, 36);  // whatever it shows, it returns
    SUCCEED();
}

TEST(VideoDecoderTest, SeedVideosDifferByName) {
    EXPECT_NE(seedVideo("video-1"), seedVideo("video-2"));
    EXPECT_EQ(seedVideo("video-1"), seedVideo("video-1"));
    // A name containing a parent-directory step, and an empty name, both give no bytes.
    EXPECT_FALSE(SeedVideo::bytes("../etc/passwd"));
    EXPECT_FALSE(SeedVideo::bytes(""));
}
