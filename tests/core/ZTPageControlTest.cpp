/*
 * Checks how ZTPageControl lays out and selects its dots on a 320-point-wide 4-inch screen.
 * Setting a page count rebuilds a row of 9-point dots spaced 15 points apart, centres the
 * control's frame and selects the first dot. Out-of-range pages are ignored. When pages outnumber
 * the dots that fit, the row becomes a sliding window. Each test gets a fresh control from the
 * fixture.
 */
#include "core/ZTPageControl.h"

#include <gtest/gtest.h>

#include "kit/ui/Device.h"
#include "kit/ui/Label.h"
#include "tests/support/ShopFixture.h"

using kelvora::ZTPageControl;

class ZTPageControlTest : public ShopFixture {
protected:
    ZTPageControlTest() {
        // The screen size is set before anything else so that later centring uses the 320-point
        // width.
        kit::Device::current().setScreenSize(kit::Device::screen4Inch);
        control->setFrame({0, 200, 0, 9});
        control->setNormalImage(normal);
        control->setSelectImage(selected);
    }

    std::string selection() const {
        std::string marks;
        // Builds one character per dot in row order, '1' for selected, so a whole selection can be
        // compared in one expectation.
        for (const auto& dot : control->dots()) marks += dot->isSelected() ? '1' : '0';
        return marks;
    }

    kit::Image normal = kit::Image::withColor(kit::Color::grayColor(), {9, 9});
    kit::Image selected = kit::Image::withColor(kit::Color::redColor(), {9, 9});
    std::shared_ptr<ZTPageControl> control = kit::make<ZTPageControl>();
};

TEST_F(ZTPageControlTest, PageCountRebuildsCentredDotsWithTheFirstSelected) {
    control->setPageNum(5);
    control->setCurrentPage(4);
    control->setPageNum(3);
    EXPECT_EQ(control->pageNum(), 3);
    EXPECT_EQ(control->currentPage(), 0);
    // Three dots span 2 * 15 + 9 = 39 points, so x = (320 - 39) / 2 = 140.5.
    EXPECT_EQ(control->frame(), (kit::Rect{(320 - 39) / 2.0, 200, 39, 9}));
    auto dots = control->dots();
    ASSERT_EQ(dots.size(), 3u);
    for (std::size_t i = 0; i < dots.size(); ++i) EXPECT_EQ(dots[i]->frame(), (kit::Rect{15.0 * i, 0, 9, 9}));
    EXPECT_EQ(selection(), "100");
    EXPECT_TRUE(dots[0]->currentImage().sameAs(selected));
    EXPECT_TRUE(dots[1]->currentImage().sameAs(normal));

    control->setPageNum(0);
    EXPECT_TRUE(control->dots().empty());
    // With no dots the width is 0 and the frame collapses to the screen centre, x = 160.
    EXPECT_EQ(control->frame(), (kit::Rect{160, 200, 0, 9}));
}

TEST_F(ZTPageControlTest, SelectingADotLeavesExactlyOneSelected) {
    control->setPageNum(4);
    control->setCurrentPage(2);
    EXPECT_EQ(selection(), "0010");
    control->setCurrentPage(2);
    EXPECT_EQ(selection(), "0010");
    // Both -1 and 4 fall outside pages 0 to 3, so neither changes the selection or the current
    // page.
    for (long outside : {-1L, 4L}) control->setCurrentPage(outside);
    EXPECT_EQ(selection(), "0010");
    EXPECT_EQ(control->currentPage(), 2);
    control->setCurrentPage(0);
    EXPECT_EQ(selection(), "1000");
}

TEST_F(ZTPageControlTest, WithoutImagesTheDotsArePlainAndOtherSubviewsStay) {
    auto plain = kit::make<ZTPageControl>();
    auto caption = kit::make<kit::Label>();
    plain->addSubview(caption);
    plain->setPageNum(2);
    plain->setPageNum(2);
    EXPECT_EQ(plain->dots().size(), 2u);
    EXPECT_TRUE(plain->dots()[0]->currentImage().isNull());
    // The label added before the dots is still the first subview after two rebuilds.
    EXPECT_EQ(plain->subviews().front(), caption);

    plain->setBorderWidth(2);  // stored only: the layer draws no border
    EXPECT_EQ(plain->kit::View::borderWidth(), 0);
}

// A thousand pages make only the dots that fit across the screen; they follow the current page,
// the selected dot standing for it.
TEST_F(ZTPageControlTest, MorePagesThanFitShowAWindowOfDotsAroundTheCurrentOne) {
    control->setPageNum(1000);
    EXPECT_EQ(control->pageNum(), 1000);
    ASSERT_EQ(control->dots().size(), 21u);  // (320 - 9) / 15 + 1
    // Twenty-one dots span 20 * 15 + 9 = 309 points, so x = 5.5.
    EXPECT_EQ(control->frame(), (kit::Rect{(320 - 309) / 2.0, 200, 309, 9}));
    EXPECT_EQ(selection(), "1" + std::string(20, '0'));
    struct Case {
        long page;
        long firstDot;
    } cases[] = {{20, 0}, {21, 1}, {500, 480}, {999, 979}, {979, 979}, {978, 978}, {0, 0}};
    for (const Case& c : cases) {
        control->setCurrentPage(c.page);
        EXPECT_EQ(control->currentPage(), c.page);
        EXPECT_EQ(control->firstDotPage(), c.firstDot) << c.page;
        std::string marks(21, '0');
        // The selected dot sits at the page's offset inside the window.
        marks[static_cast<std::size_t>(c.page - c.firstDot)] = '1';
        EXPECT_EQ(selection(), marks) << c.page;
    }
    control->setCurrentPage(1000);  // past the pages: nothing
    // The current page stays at 0 from the last case.
    EXPECT_EQ(control->currentPage(), 0);
}
