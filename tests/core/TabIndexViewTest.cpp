/*
 * Checks the tab strip, which lays out one equally wide button per title, marks the selected tab
 * with an accent-coloured bar that slides under it, and reports user taps to its delegate. Each
 * test builds a strip through makeStrip, which attaches the shared IndexRecorder and adds the
 * strip under the root view, so taps from Touch reach it. selection() turns the buttons' selected
 * flags into one pattern, so a test can check the whole strip at once. The fixture sets a 4-inch
 * screen first, so every width follows from a 320-point screen.
 */
#include "core/TabIndexView.h"

#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Device.h"
#include "kit/ui/Touch.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::TabIndexView;

namespace {

// Keeps every index the strip reports, in order, so a test can tell a tap from a selection made in
// code and can see repeated reports of the same tab.
struct IndexRecorder : kelvora::TabIndexViewDelegate {
    void tabIndexViewToIndex(long index) override { indexes.push_back(index); }
    std::vector<long> indexes;
};

// The accent colour, checked against both the selected title and the sliding bar.
const kit::Color kAccent = kit::Color::fromRGB(239, 72, 36);

}  // namespace

class TabIndexViewTest : public ShopFixture {
protected:
    // Set in the constructor, before any test body runs, so kelvora::ratio() and every frame below
    // are worked out for a 320-point wide screen.
    TabIndexViewTest() { kit::Device::current().setScreenSize(kit::Device::screen4Inch); }

    // The delegate is set before the strip is added, so the first tap already has somewhere to
    // report.
    std::shared_ptr<TabIndexView> makeStrip(std::vector<std::string> titles) {
        auto strip = kit::make<TabIndexView>(std::move(titles));
        strip->setDelegate(recorder);
        root->view()->addSubview(strip);
        return strip;
    }

    // Which tabs are selected, as a string of 0 and 1.
    static std::string selection(const TabIndexView& strip) {
        std::string marks;
        for (const auto& button : strip.buttonArr()) marks += button->isSelected() ? '1' : '0';
        return marks;
    }

    // The expected ratio is the screen width of 320 over 750, so an 88-unit height comes to about
    // 37.55 points.
    double r = 320.0 / 750;
    std::shared_ptr<IndexRecorder> recorder = std::make_shared<IndexRecorder>();
};

TEST_F(TabIndexViewTest, BuildsEquallyWideTabsWithTheFirstSelected) {
    ASSERT_DOUBLE_EQ(kelvora::ratio(), r);
    auto strip = makeStrip({"全部", "待付款", "待发货", "已完成"});
    EXPECT_EQ(strip->frame(), (kit::Rect{0, 64, 320, 88 * r}));
    ASSERT_EQ(strip->buttonArr().size(), 4u);
    // Four titles across 320 points give 80 points each, so the third button starts at 2 × 80 =
    // 160.
    EXPECT_FLOAT_EQ(strip->buttonWidth(), 80);
    EXPECT_EQ(strip->buttonArr()[2]->frame(), (kit::Rect{160, 0, 80, 88 * r}));
    EXPECT_EQ(strip->buttonArr()[1]->currentTitle(), "待付款");
    EXPECT_EQ(strip->buttonArr()[0]->currentTitleColor(), kAccent);
    EXPECT_EQ(strip->buttonArr()[1]->currentTitleColor(), kit::Color::fromRGB(51, 51, 51));
    EXPECT_EQ(selection(*strip), "1000");
    EXPECT_EQ(strip->currentIndex(), 0);
    auto bar = strip->indexLable();
    // The bar is centred under the first tab, at half of 80, and sits on the strip's bottom edge.
    EXPECT_DOUBLE_EQ(bar->centerX(), 40);
    EXPECT_DOUBLE_EQ(bar->width(), 96 * r);
    EXPECT_DOUBLE_EQ(bar->bottom(), 88 * r);
    EXPECT_EQ(bar->backgroundColor(), kAccent);
    // Building the strip selects tab 0 without telling the delegate.
    EXPECT_TRUE(recorder->indexes.empty());
}

TEST_F(TabIndexViewTest, UserTapsMoveTheSelectionAndTellTheDelegateEveryTime) {
    auto strip = makeStrip({"A", "B", "C", "D"});
    ASSERT_TRUE(kit::Touch::tapText(*window, "C"));
    EXPECT_EQ(strip->currentIndex(), 2);
    EXPECT_EQ(selection(*strip), "0010");
    // The third tab's centre is 2 × 80 + 40 = 200. The centre already holds its end value while
    // the animation still runs.
    EXPECT_DOUBLE_EQ(strip->indexLable()->centerX(), 200);
    EXPECT_TRUE(kit::Animation::isAnimating(strip->indexLable().get()));
    // 0.39 s is just short of the 0.4 s total, so the bar is still moving; 0.02 s more takes it
    // past the end.
    advance(0.39);  // 0.1 s of delay and 0.3 s of movement
    EXPECT_TRUE(kit::Animation::isAnimating(strip->indexLable().get()));
    advance(0.02);
    EXPECT_FALSE(kit::Animation::isAnimating(strip->indexLable().get()));

    // Tapping the tab that is already selected still reports it, which is why 2 appears twice
    // below.
    ASSERT_TRUE(kit::Touch::tapText(*window, "C"));  // the selected tab again
    ASSERT_TRUE(kit::Touch::tapText(*window, "A"));
    EXPECT_EQ(recorder->indexes, (std::vector<long>{2, 2, 0}));
    EXPECT_EQ(selection(*strip), "1000");
}

TEST_F(TabIndexViewTest, SelectingFromCodeMovesTheSameWayButTellsNobody) {
    auto strip = makeStrip({"A", "B", "C", "D"});
    strip->setCurrentIndex(3);
    EXPECT_EQ(selection(*strip), "0001");
    EXPECT_DOUBLE_EQ(strip->indexLable()->centerX(), 280);
    EXPECT_TRUE(kit::Animation::isAnimating(strip->indexLable().get()));
    // Negative and past-the-end indexes are ignored and leave tab 3 selected.
    for (long outside : {-1L, 4L, 100L}) strip->setCurrentIndex(outside);
    EXPECT_EQ(strip->currentIndex(), 3);
    EXPECT_EQ(selection(*strip), "0001");
    EXPECT_TRUE(recorder->indexes.empty());

    strip->setTitleList({"X"});  // kept, the strip stays as built
    EXPECT_EQ(strip->buttonArr().size(), 4u);
}

TEST_F(TabIndexViewTest, AnEmptyTitleListGivesAnEmptyStrip) {
    auto strip = makeStrip({});
    EXPECT_TRUE(strip->buttonArr().empty());
    strip->setCurrentIndex(0);  // no button to select: nothing breaks
    // Even with no buttons, the strip keeps the full 320-point screen width.
    EXPECT_EQ(strip->frame().size.width, 320);
}
