// The theme activity list: cards laid out by their frames, a card that grows with its
// description, and a tap that opens the activity's page.

#include "catalogue/ThemeActivitiesViewController.h"

#include <gtest/gtest.h>

#include "catalogue/ThemeActivitiesTableViewCell.h"
#include "core/AppDelegate.h"
#include "tests/support/StandInViewController.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::SBThemeActivitiesFrame;
using kelvora::ThemeActivitiesModel;
using kelvora::ThemeActivitiesViewController;
using kit::Value;

namespace {

// Only the description varies between frames; time and title stay fixed.
SBThemeActivitiesFrame frameFor(const std::string& description) {
    SBThemeActivitiesFrame frame;
    frame.setStatus(ThemeActivitiesModel::statusWithDictionary(
        Value::dictionary({{"time", "2016.05.01"}, {"special_title", "标题"}, {"special_desc", description}})));
    return frame;
}

}  // namespace

class ThemeActivitiesViewControllerTest : public ShopFixture {
protected:
    ThemeActivitiesViewControllerTest() {
        // The web scene is replaced by a controller that accepts just these three keys and records
        // what it is handed.
        kit::Storyboard::main()->registerScene("WebViewController", [] {
            auto page = kit::make<kelvora::StandInViewController>("WebViewController");
            page->acceptKeys({"titleStr", "urlString", "activityID"});
            return std::static_pointer_cast<kit::ViewController>(page);
        });
        // The list is the stack's root, so a row tap pushes the web page above it.
        list = kit::make<ThemeActivitiesViewController>();
        stack = kit::make<kit::NavigationController>(list);
        window->setRootViewController(stack);
    }

    std::shared_ptr<ThemeActivitiesViewController> list;
    std::shared_ptr<kit::NavigationController> stack;
};

TEST_F(ThemeActivitiesViewControllerTest, CardsShowTheActivitiesAndATapOpensTheThirdsPage) {
    Value seed = server.catalogue().get("activities");
    // Waiting until the table exists and its row count equals the catalogue's activity count.
    ASSERT_TRUE(waitFor([&] { return list->tableview() && list->tableview()->numberOfRows(0) == static_cast<int>(seed.count()); }));
    auto cell = std::dynamic_pointer_cast<kelvora::ThemeActivitiesTableViewCell>(
        list->tableview()->cellForRow(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->timeLB()->text(), seed[0]["time"].text());
    // The title is shown with two leading spaces.
    EXPECT_EQ(cell->titleLB()->text(), "  " + seed[0]["special_title"].text());
    EXPECT_EQ(cell->contentLB()->text(), seed[0]["special_desc"].text());
    EXPECT_EQ(cell->lableLB()->text(), "查看详情");
    // The card's control takes its frame from the model's bottomRect, and the row's height from
    // cellHeight.
    EXPECT_EQ(cell->control()->frame(), list->listArr()[0]->bottomRect());
    EXPECT_DOUBLE_EQ(list->tableview()->rectForRow(kit::IndexPath::forRow(0, 0)).height(), list->listArr()[0]->cellHeight());

    // The token holds a space, an ampersand and an equals sign; the expected link shows them as
    // %20, %26 and %3D.
    kit::UserDefaults::standard().setObject("UserToken", "tok en&uid=1");
    // The third row, index 2, is tapped.
    ASSERT_TRUE(kit::ListTouch::tapRow(*list->tableview(), kit::IndexPath::forRow(2, 0)));
    advance(1);
    auto page = std::dynamic_pointer_cast<kelvora::StandInViewController>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_TRUE(list->hidesBottomBarWhenPushed());
    EXPECT_EQ(page->handedValues()["titleStr"].text(), "活动");
    EXPECT_EQ(page->handedValues()["urlString"].text(), kelvora::ZTNetRequest::endpoint() +
                                                            "?c=special.spec&special_id=" + seed[2]["special_id"].text() +
                                                            "&token=tok%20en%26uid%3D1");
    // Only the title and link are handed; activityID is left unset.
    EXPECT_FALSE(page->handedValues().has("activityID"));
}

TEST_F(ThemeActivitiesViewControllerTest, CardGrowsWithItsDescription) {
    // All sizes scale with the screen ratio; p is the 20-point padding at that ratio.
    const double r = kelvora::ratio();
    const double p = 20 * r;
    SBThemeActivitiesFrame none = frameFor("");
    SBThemeActivitiesFrame shortText = frameFor("一行");
    // The long text mixes runs of Latin letters with CJK text, so it wraps over several lines.
    SBThemeActivitiesFrame longText = frameFor(std::string(40, 'x') + "很长的描述，" + std::string(200, 'y') + "还有更多");

    EXPECT_EQ(none.contentRect().size, kit::Size{}) << "no description: no room";
    // With no description, the line sits two paddings below the cover.
    EXPECT_DOUBLE_EQ(none.lineRect().y(), none.coverRect().maxY() + 2 * p);
    EXPECT_GT(longText.contentRect().height(), shortText.contentRect().height());
    // The description is never wider than the screen minus 60 scaled points and two paddings.
    EXPECT_LE(longText.contentRect().width(), kit::Screen::main().width() - 60 * r - 2 * p);
    for (const SBThemeActivitiesFrame* frame : {&none, &shortText, &longText}) {
        // For every frame, the cell is 72 scaled points plus the bottom block, and the line sits
        // one padding under the description.
        EXPECT_DOUBLE_EQ(frame->cellHeight(), 72 * r + frame->bottomRect().height());
        EXPECT_DOUBLE_EQ(frame->bottomRect().height(), frame->arrowRect().maxY());
        EXPECT_DOUBLE_EQ(frame->lineRect().y(), frame->contentRect().maxY() + p);
    }
    // The height difference between the two cells equals the difference between their
    // descriptions, so no other part grows with the text.
    EXPECT_DOUBLE_EQ(longText.cellHeight() - shortText.cellHeight(),
                     longText.contentRect().height() - shortText.contentRect().height());
}
