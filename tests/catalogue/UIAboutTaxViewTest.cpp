/*
 * Checks the tax row. updateTax sets the amount, the notice text and the line heights by whether a
 * tax and a rate are given. Tapping the row shows a sheet on the window with a dimmed cover, and a
 * second tap, the cover or the cancel button hides it, taking it off only after the animation
 * ends. A delegate can refuse a tap and hears taps and cancels. Every test uses one 60 by 20 row
 * placed at (20, 200) in the root view.
 */
#include "catalogue/UIAboutTaxView.h"

#include <gtest/gtest.h>

#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/TextView.h"
#include "kit/ui/Touch.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::UIAboutTaxView;

namespace {

// The delegate refuses taps while allow is false and counts the taps and cancels it hears.
struct Gate : kelvora::UIAboutTaxViewDelegate {
    bool allow = true;
    int taps = 0;
    int cancels = 0;
    bool aboutTaxViewShouldTap(UIAboutTaxView&) override { return allow; }
    void aboutTaxViewDidTap(UIAboutTaxView&) override { ++taps; }
    void aboutTaxViewDidCancel(UIAboutTaxView&) override { ++cancels; }
};

}  // namespace

class UIAboutTaxViewTest : public ShopFixture {
protected:
    UIAboutTaxViewTest() {
        row = kit::make<UIAboutTaxView>();
        row->setFrame(kit::Rect{{20, 200}, {60, 20}});
        root->view()->addSubview(row);
    }
    // The sheet counts as shown on screen while its container's superview is the window itself.
    bool sheetOnWindow() const { return row->containerView()->superview().get() == window.get(); }
    std::shared_ptr<UIAboutTaxView> row;
};

TEST_F(UIAboutTaxViewTest, TextsAndHeightsFollowAmountAndRate) {
    struct Case {
        std::optional<std::string> tax, rate;
        std::string amount, message;
        double messageHeight;
    };
    // No tax leaves the amount empty with a taller general notice. A tax with a rate shows the
    // rate notice. A tax without a rate keeps the general text at the shorter height.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "", "直邮商品需向中国海关申报及纳税,如产生税费,请联系客服.", 306},
        {"12.50", "11.9", "￥12.50", "本商品适用税率为11.9%,实际结算税费请以提交订单时的应付总额明细为准.", 261.5},
        {"3.00", std::nullopt, "￥3.00", "直邮商品需向中国海关申报及纳税,如产生税费,请联系客服.", 261.5},
    };
    for (const Case& c : cases) {
        row->updateTax(c.tax, c.rate);
        EXPECT_EQ(row->mainPageTitleLabel()->text(), "税费");
        EXPECT_EQ(row->mainPageTaxNumLabel()->text(), c.amount);
        EXPECT_EQ(row->infoMsgTextView()->text(), c.message);
        EXPECT_DOUBLE_EQ(row->infoMsgTextView()->frame().height(), c.messageHeight);
        // The divider is half a point high only when a tax is given.
        EXPECT_DOUBLE_EQ(row->vLine1()->frame().height(), c.tax ? 0.5 : 0);
    }
}

TEST_F(UIAboutTaxViewTest, RowTapsToggleAndTheCoverCloses) {
    ASSERT_TRUE(kit::Touch::tap(*row));
    EXPECT_TRUE(row->isShow());
    EXPECT_TRUE(sheetOnWindow());
    // After 0.3 seconds the show has ended, with the container's bottom edge on the window's
    // bottom.
    advance(0.3);
    double windowHeight = window->bounds().height();
    EXPECT_DOUBLE_EQ(row->containerView()->frame().maxY(), windowHeight);

    row->tapAction();
    EXPECT_FALSE(row->isShow());
    // After 0.31 seconds the hide has ended and the sheet has left the window.
    advance(0.31);
    EXPECT_FALSE(sheetOnWindow());

    row->tapAction();
    advance(0.3);
    ASSERT_TRUE(kit::Touch::tap(*window, kit::Point{10, 10}));  // the dimmed cover
    EXPECT_FALSE(row->isShow());
    EXPECT_TRUE(sheetOnWindow());  // until the animation ends
    advance(0.31);
    EXPECT_FALSE(sheetOnWindow());
    // The cover leaves the view tree along with the sheet.
    EXPECT_EQ(row->coverView()->superview(), nullptr);
}

TEST_F(UIAboutTaxViewTest, AShowDuringTheHideKeepsTheSheet) {
    row->tapAction();
    advance(0.3);
    row->cancelButtonAction();
    advance(0.1);
    // The show comes 0.1 seconds into the hide, so the hide's ending must not take the shown sheet
    // away.
    row->tapAction();
    advance(0.5);
    EXPECT_TRUE(row->isShow());
    EXPECT_TRUE(sheetOnWindow());
}

TEST_F(UIAboutTaxViewTest, DelegateGatesAndHearsTaps) {
    auto gate = std::make_shared<Gate>();
    row->setDelegate(gate);
    gate->allow = false;
    // A refused tap neither shows the sheet nor reaches aboutTaxViewDidTap.
    row->tapAction();
    EXPECT_FALSE(row->isShow());
    EXPECT_EQ(gate->taps, 0);
    gate->allow = true;
    row->tapAction();
    EXPECT_TRUE(row->isShow());
    EXPECT_EQ(gate->taps, 1);
    // The cancel button reports to the delegate exactly once.
    row->cancelButtonAction();
    EXPECT_EQ(gate->cancels, 1);
}
