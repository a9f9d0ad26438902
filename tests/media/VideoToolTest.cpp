// The player's control bar: the hide timer and what pauses it, the time labels (hours from an
// hour on), the button calls and the three layouts.

#include "media/VideoTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kit/foundation/ManualClockScope.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "media/CustomSlider.h"

using kelvora::VideoTool;

namespace {

// Logs each delegate call as a word, so a test can compare the whole order of calls.
class Calls : public kelvora::VideoToolDelegate {
public:
    // Each word follows the bool the call carries; zoom with false, for example, logs zoom-in.
    void videoToolAtPlay(bool selected) override { log.push_back(selected ? "play" : "pause"); }
    void videoToolAtCode(bool selected) override { log.push_back(selected ? "code3" : "code2"); }
    void videoToolAtLove(bool love) override { log.push_back(love ? "love" : "unlove"); }
    void videoToolAtZoom(bool selected) override { log.push_back(selected ? "zoom-out" : "zoom-in"); }
    void videoToolAtSlider(float value) override { log.push_back("seek " + std::to_string(static_cast<int>(value))); }
    void videoToolAtClose() override { log.push_back("close"); }
    void videoToolAtBack() override { log.push_back("back"); }
    std::vector<std::string> log;
};

class VideoToolTest : public ::testing::Test {
protected:
    VideoToolTest() {
        // Animation state is reset before and after each test, so that fades from one test do not
        // carry into the next.
        kit::Animation::reset();
        // A 375 by 200 bar, the size of a page player; the layout test sets other frames later.
        bar = kit::make<VideoTool>(kit::Rect{0, 0, 375, 200});
        bar->setDelegate(calls);
    }
    ~VideoToolTest() override { kit::Animation::reset(); }

    // The manual clock drives the bar's timers and fades, and nothing moves until advance is
    // called.
    kit::ManualClockScope clock;
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
    std::shared_ptr<VideoTool> bar;
};

}  // namespace

TEST_F(VideoToolTest, HidesThreeSecondsAfterItShowsUnlessPausedOrDragging) {
    // starTime starts the hide timer: at 2.9 s the bar still shows, and after 3.1 s plus the fade
    // it has gone.
    bar->starTime();
    clock.advance(2.9);
    EXPECT_EQ(bar->alpha(), 1);
    clock.advance(0.2 + VideoTool::FadeDuration);
    EXPECT_EQ(bar->alpha(), 0);

    bar->starTime();
    bar->playClick();  // paused: the bar stays however long
    EXPECT_TRUE(bar->playButton()->isSelected());
    clock.advance(60);
    EXPECT_EQ(bar->alpha(), 1);
    bar->playClick();  // playing again: it fades at once
    clock.advance(0.01 + VideoTool::FadeDuration);
    EXPECT_EQ(bar->alpha(), 0);

    bar->starTime();
    // A slider from 0 to 100 set at 40, so the seek it reports is 40.
    bar->slider()->setMaximumValue(100);
    bar->slider()->setValue(40);
    bar->sliderValueChanged();  // a drag that ends outside the slider sends no touch-up
    clock.advance(30);
    EXPECT_EQ(bar->alpha(), 1);
    // The touch-up restarts the three-second timer and reports the seek.
    bar->sliderValueEnd();
    clock.advance(3.0 + VideoTool::FadeDuration);
    EXPECT_EQ(bar->alpha(), 0);
    // Only the play button and the seek call the delegate here; starTime and the hide timer report
    // nothing.
    EXPECT_EQ(calls->log, (std::vector<std::string>{"pause", "play", "seek 40"}));
}

TEST_F(VideoToolTest, TimeLabelsShowHoursFromAnHourOn) {
    // Before any time is set, both labels read 00:00.
    EXPECT_EQ(bar->currentTimeLB()->text(), "00:00");
    EXPECT_EQ(bar->timeLB()->text(), "00:00");
    struct Case {
        double current, max;
        const char* currentText;
        const char* maxText;
    };
    // Times are cut to whole seconds, so 5.9 s reads 00:05 and 65 s reads 01:05. Once the maximum
    // reaches an hour both labels take the hours form, so 125 s reads 0:02:05 beside 3725 s as
    // 1:02:05; a negative time reads 00:00.
    for (const Case& c : {Case{5.9, 65, "00:05", "01:05"}, Case{125, 3725, "0:02:05", "1:02:05"},
                          Case{3725, 3725, "1:02:05", "1:02:05"}, Case{-3, 0, "00:00", "00:00"}}) {
        bar->setCurrentTime(c.current, c.max);
        EXPECT_EQ(bar->currentTimeLB()->text(), c.currentText) << c.current;
        EXPECT_EQ(bar->timeLB()->text(), c.maxText) << c.max;
    }
    // setCurrentTime also sets the slider's maximum to the video's length and its value to the
    // current time.
    bar->setCurrentTime(30, 60);
    EXPECT_FLOAT_EQ(bar->slider()->maximumValue(), 60);
    EXPECT_FLOAT_EQ(bar->slider()->value(), 30);
}

TEST_F(VideoToolTest, ButtonsReportTheirStateBeforeTheTap) {
    // The code button reports the state it had before the tap and then toggles, so the first tap
    // logs code2 and leaves it selected. The heart asks for love without becoming selected.
    bar->videoCodeClick();
    EXPECT_TRUE(bar->videoCodeButton()->isSelected());
    bar->videoCodeClick();
    bar->loveClick();
    EXPECT_FALSE(bar->loveButton()->isSelected()) << "the page sets the heart after its answer";
    bar->zoomClick();
    bar->playCloseClick();
    bar->backClick();
    EXPECT_EQ(calls->log, (std::vector<std::string>{"code2", "code3", "love", "zoom-in", "close", "back"}));
}

TEST_F(VideoToolTest, LayoutsForThePageFullScreenAndFloating) {
    // crossScreen is the page layout: no back or share button, play in the bottom-left corner with
    // equal margins, and the slider in play's row, ending before zoom.
    bar->crossScreen();
    EXPECT_TRUE(bar->backButton()->frame().isEmpty());
    EXPECT_TRUE(bar->shareButton()->frame().isEmpty());
    kit::Rect play = bar->playButton()->frame();
    EXPECT_DOUBLE_EQ(play.maxY(), 200 - play.minX()) << "play sits in the bottom-left corner";
    EXPECT_DOUBLE_EQ(bar->slider()->frame().minY(), play.minY());
    EXPECT_LT(bar->slider()->frame().maxX(), bar->zoomButton()->frame().minX());
    EXPECT_FALSE(bar->zoomButton()->isSelected());

    // A landscape frame with verticalScreen gives the full-screen layout, which marks zoom as
    // selected.
    bar->setFrame(kit::Rect{0, 0, 667, 375});
    bar->verticalScreen();
    EXPECT_TRUE(bar->zoomButton()->isSelected());
    EXPECT_DOUBLE_EQ(bar->playButton()->frame().midX(), 667.0 / 2);
    // The buttons run from left to right: code, capture, love, share.
    EXPECT_LT(bar->videoCodeButton()->frame().maxX(), bar->captureButton()->frame().minX());
    EXPECT_LT(bar->captureButton()->frame().maxX(), bar->loveButton()->frame().minX());
    EXPECT_LT(bar->loveButton()->frame().maxX(), bar->shareButton()->frame().minX());
    EXPECT_LT(bar->slider()->frame().maxX(), bar->timeLB()->frame().minX());

    // The floating layout keeps only a 40 by 40 close button at the corner and hides the slider
    // and the play button.
    bar->AfterShakeFrame();
    EXPECT_EQ(bar->closeButton()->frame(), (kit::Rect{0, 0, 40, 40}));
    EXPECT_TRUE(bar->slider()->isHidden());
    EXPECT_TRUE(bar->playButton()->isHidden());
    bar->crossScreen();
    EXPECT_TRUE(bar->playButton()->isHidden()) << "only a new bar shows them again";
}

// Floated after a shake, the picture keeps its close button in sight: the bar shows, with the
// button it had hidden in the page, and no longer fades.
TEST_F(VideoToolTest, AFloatingPictureKeepsItsCloseButtonInSight) {
    bar->crossScreen();
    bar->starTime();
    // HideDelay plus one second fades the bar out fully before the shake.
    clock.advance(VideoTool::HideDelay + 1);
    ASSERT_DOUBLE_EQ(bar->alpha(), 0);
    bar->closeButton()->setHidden(true);  // as the page leaves it after a return
    // The floating layout unhides the close button, brings the bar back to full alpha and stops it
    // fading, as the check after twice the delay shows.
    bar->AfterShakeFrame();
    EXPECT_EQ(bar->closeButton()->frame(), (kit::Rect{0, 0, 40, 40}));
    EXPECT_FALSE(bar->closeButton()->isHidden());
    EXPECT_DOUBLE_EQ(bar->alpha(), 1);
    clock.advance(2 * VideoTool::HideDelay);
    EXPECT_DOUBLE_EQ(bar->alpha(), 1);
}

namespace {

// Relative luminance of an sRGB color: each channel is made linear (divided by 12.92 up to
// 0.03928, a power curve above that), then weighted by 0.2126, 0.7152 and 0.0722.
double luminance(double red, double green, double blue) {
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

// The contrast ratio between the lightest and the darkest point of an image laid over a backdrop.
double contrastOver(const kit::Image& image, const kit::Color& backdrop) {
    // The start values are the opposite ends of the range, so the first pixel sets both.
    double lightest = 0, darkest = 1;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            kit::Color c = image.colorAt(x, y);
            // Each pixel is blended over the backdrop by its alpha before its luminance is taken,
            // so a fully clear pixel counts as the backdrop.
            auto over = [&](double top, double under) { return top * c.alpha + under * (1 - c.alpha); };
            double shade = luminance(over(c.red, backdrop.red), over(c.green, backdrop.green), over(c.blue, backdrop.blue));
            lightest = std::max(lightest, shade);
            darkest = std::min(darkest, shade);
        }
    }
    // The lighter luminance plus 0.05 over the darker plus 0.05: pure white against pure black
    // gives 1.05 / 0.05 = 21, and an image of one color gives 1.
    return (lightest + 0.05) / (darkest + 0.05);
}

}  // namespace

// The close mark of the floating picture reads over any frame of any video, light or dark, and
// is large enough to aim at.
TEST_F(VideoToolTest, TheCloseMarkReadsOverAnyFrame) {
    bar->AfterShakeFrame();
    kit::Image mark = bar->closeButton()->currentImage();
    ASSERT_FALSE(mark.isNull());
    // The mark must be at least 22 points wide.
    EXPECT_GE(mark.size().width, 22);
    // Black, white, grey and two colors; holding a contrast of 4.5 over each of them needs both
    // light and dark pixels in the mark.
    for (const kit::Color& frame : {kit::Color::fromRGB(0.05, 0.3, 0.15), kit::Color::blackColor(), kit::Color::whiteColor(),
                                    kit::Color::fromRGB(0.5, 0.5, 0.5), kit::Color::fromRGB(1, 0.9, 0)}) {
        EXPECT_GE(contrastOver(mark, frame), 4.5) << frame.red << " " << frame.green << " " << frame.blue;
    }
}

TEST_F(VideoToolTest, TheSliderTrackIsAHairline) {
    kelvora::CustomSlider slider;
    // For a 200 by 25 slider the track is half a point thick and centred: 12.25 = (25 - 0.5) / 2.
    kit::Rect track = slider.trackRectForBounds(kit::Rect{0, 0, 200, 25});
    EXPECT_EQ(track, (kit::Rect{0, 12.25, 200, 0.5}));
}
