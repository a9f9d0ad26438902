// The earlier video page against the local shop server, driven through the window: the video's
// header and goods rows, playing over the cover, floating while a goods page shows (after a row
// tap, and after a shake that opens one of the video's goods) and coming back, and a goods heart
// and a goods bought through the sheet to the checkout.

#include "media/VideoDetailViewController.h"

#include <gtest/gtest.h>

#include "app/MainStoryboard.h"
#include "catalogue/GoodsSpecView.h"
#include "core/AppDelegate.h"
#include "tests/support/StandInViewController.h"
#include "kit/foundation/Config.h"
#include "kit/render/ScreenActions.h"
#include "kit/services/LocalVideoCloudService.h"
#include "kit/services/Services.h"
#include "kit/services/VodPlayerView.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "media/HeaderDetailTableViewCell.h"
#include "media/PlayVideoView.h"
#include "media/SABaseHeaderDetailFrame.h"
#include "media/VideoOutletGoodsTableViewCell.h"
#include "media/VideoTool.h"
#include "shopserver/CartStore.h"
#include "shopserver/FavouriteStore.h"
#include "tests/support/ShopFixture.h"

using kelvora::VideoDetailViewController;
using kit::Value;

// Fixture that pushes the video page onto a navigation stack held by the shared window, with the
// pay and goods-detail scenes answered by StandInViewController so that a test can read the values
// handed to the next screen.
class VideoDetailViewControllerTest : public ShopFixture {
protected:
    VideoDetailViewControllerTest() {
        kelvora::registerMainStoryboard();
        // Registered after the main storyboard, so a push of either scene name makes a
        // StandInViewController that carries that name; topStandIn() looks for exactly that type.
        for (const char* scene : {"PayViewController", "GoodsDetailViewController"}) {
            // The lambda captures scene by value: it is a pointer to a string literal, so it stays
            // valid after the loop ends.
            kit::Storyboard::main()->registerScene(scene, [scene] {
                return std::static_pointer_cast<kit::ViewController>(kit::make<kelvora::StandInViewController>(scene));
            });
        }
        kit::Config::shared().set("video.account", "4f2a9c7e1b");
        kit::Services::videoCloud()->start();
        // The stack starts with a plain root view controller, so the video page is pushed onto it
        // rather than being the root, and popping a goods page lands back on the video page.
        stack = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        window->setRootViewController(stack);
    }

    // Instantiates the page from the storyboard, sets its _videoID by key and pushes it without
    // animation; if the scene makes something other than a VideoDetailViewController it records a
    // failure and returns null.
    std::shared_ptr<VideoDetailViewController> open(const std::string& id) {
        auto page = kit::Storyboard::main()->instantiateAs<VideoDetailViewController>("VideoDetailViewController");
        if (!page) {
            ADD_FAILURE() << "no earlier video page scene";
            return page;
        }
        page->setValueForKey("_videoID", id);
        stack->pushViewController(page, false);
        // The page counts as loaded once its header frame exists, which needs the server's reply;
        // the extra half second and the explicit layout let the table build its rows before a test
        // reads any cell.
        EXPECT_TRUE(waitFor([&] { return page->videoDetailFrame() != nullptr; }));
        advance(0.5);
        page->tableview()->layoutSubviews();
        return page;
    }

    // Scrolls the row to the middle without animation and lays the table out so the cell exists,
    // then casts it; the result is null when the cell at that row is of another type.
    template <class Cell>
    std::shared_ptr<Cell> cell(VideoDetailViewController& page, int row, int section) {
        kit::IndexPath path = kit::IndexPath::forRow(row, section);
        page.tableview()->scrollToRow(path, kit::TableViewScrollPosition::Middle, false);
        page.tableview()->layoutSubviews();
        return std::dynamic_pointer_cast<Cell>(page.tableview()->cellForRow(path));
    }

    // Null when the top of the stack is anything else, such as the video page itself.
    std::shared_ptr<kelvora::StandInViewController> topStandIn() const {
        return std::dynamic_pointer_cast<kelvora::StandInViewController>(stack->topViewController());
    }
    // One transition plus a margin of 0.35 s on the fixture's clock, so that pushes, pops and the
    // player's move between page and window all finish.
    void finishTransitions() { advance(kit::ViewController::transitionDuration + 0.35); }

    std::shared_ptr<kit::NavigationController> stack;
};

TEST_F(VideoDetailViewControllerTest, PlaysOverTheCoverFloatsWhileAGoodsPageShowsAndComesBack) {
    auto page = open("1");  // goods 4 and 6
    auto model = page->videoDetailFrame()->status();
    EXPECT_EQ(model->title, "美妆教程  三分钟学会日系淡妆");
    EXPECT_TRUE(kit::Touch::showsText(*window, "视频相关"));
    // Section 1 holds the goods rows, one per goods of the video.
    ASSERT_EQ(page->tableview()->numberOfRows(1), 2);
    // A goods row is 320 points scaled by ratio(); with a ratio of 1.5, for example, a row is 480
    // high.
    EXPECT_DOUBLE_EQ(page->tableview()->rectForRow(kit::IndexPath::forRow(0, 1)).height(), 320 * kelvora::ratio());
    EXPECT_EQ(page->configDic()["video_content"].text(), "video-1");

    auto header = cell<kelvora::HeaderDetailTableViewCell>(*page, 0, 0);
    ASSERT_NE(header, nullptr);
    // Tapping the header's play button is what creates the page's player view.
    ASSERT_TRUE(kit::Touch::tap(*header->playBT()));
    auto player = page->videoView();
    ASSERT_NE(player, nullptr);
    double width = kit::Screen::main().width();
    // In the page the player sits under the 64-point top bar, spans the screen width and is 400
    // scaled points high.
    kit::Rect inPage{0, 64, width, 400 * kelvora::ratio()};
    EXPECT_EQ(player->frame(), inPage);
    // Fetched again so that the check reads the cell the table shows now.
    header = cell<kelvora::HeaderDetailTableViewCell>(*page, 0, 0);
    EXPECT_TRUE(header->image()->isHidden()) << "the player covers the picture";
    // The local cloud service answers only after FetchDelay, and only then can the player reach
    // the playing state.
    advance(kit::LocalVideoCloudService::FetchDelay);
    ASSERT_TRUE(waitFor([&] { return player->vodPlayer()->state() == kit::VodPlayerPlaying; }));
    // Kept so the row tap below can be shown to float the picture without moving its close button.
    kit::Rect closeBefore = player->videoTool()->closeButton()->frame();

    // A row tap: the goods page, and the picture floats without its close button moving.
    ASSERT_TRUE(kit::ListTouch::tapRow(*page->tableview(), kit::IndexPath::forRow(1, 1)));
    finishTransitions();
    ASSERT_NE(topStandIn(), nullptr);
    EXPECT_EQ(topStandIn()->handedValues()["goodID"].text(), "6");
    // Floating means the player is moved out of the page view into the window itself, at two
    // thirds of the screen width.
    EXPECT_EQ(player->superview(), window);
    EXPECT_DOUBLE_EQ(player->frame().width(), width * 2 / 3);
    EXPECT_EQ(player->videoTool()->closeButton()->frame(), closeBefore);
    // Popping the goods page puts the player back into the page view at its original frame.
    stack->popViewController(false);
    finishTransitions();
    EXPECT_EQ(player->superview(), page->view());
    EXPECT_EQ(player->frame(), inPage);

    // A shake: one of the video's goods, and the close button at the floating picture's corner.
    kit::ScreenActions::shake(*window);  // the screen that shows hears it
    finishTransitions();
    ASSERT_NE(topStandIn(), nullptr);
    std::string shaken = topStandIn()->handedValues()["goodID"].text();
    // Which of the video's two goods the shake opens is not fixed, so either id is accepted.
    EXPECT_TRUE(shaken == "4" || shaken == "6") << shaken;
    EXPECT_EQ(player->superview(), window);
    // After a shake the close button is 50 by 50 with its origin at (-10, -10), so it overhangs
    // the top-left corner of the floating picture.
    EXPECT_EQ(player->videoTool()->closeButton()->frame(), (kit::Rect{-10, -10, 50, 50}));
    EXPECT_EQ(player->vodPlayer()->state(), kit::VodPlayerPlaying) << "it keeps playing";

    // Closing the floating picture stops playback: playNO turns false and the player returns to
    // the page view while the goods page is still on top.
    player->videoTool()->playCloseClick();
    EXPECT_FALSE(page->playNO());
    EXPECT_EQ(player->superview(), page->view()) << "a stopped player goes back into its page";
    stack->popViewController(false);
    finishTransitions();
    // Back on the page, the header shows its picture and its play button again.
    header = cell<kelvora::HeaderDetailTableViewCell>(*page, 0, 0);
    EXPECT_FALSE(header->image()->isHidden());
    EXPECT_FALSE(header->playBT()->isHidden());
}

// The close button a shake puts on the floating picture belongs to the float: back in the page it
// goes, a row tap floats the picture again without it, and the next shake brings it back.
TEST_F(VideoDetailViewControllerTest, TheFloatsCloseButtonGoesWithTheFloat) {
    auto page = open("1");
    auto header = cell<kelvora::HeaderDetailTableViewCell>(*page, 0, 0);
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(kit::Touch::tap(*header->playBT()));
    auto player = page->videoView();
    ASSERT_NE(player, nullptr);
    advance(kit::LocalVideoCloudService::FetchDelay);
    ASSERT_TRUE(waitFor([&] { return player->vodPlayer()->state() == kit::VodPlayerPlaying; }));
    auto close = player->videoTool()->closeButton();
    // The close button counts as shown only if it is not hidden, has a non-empty frame and the
    // control bar is not fully faded.
    auto closeShows = [&] { return !close->isHidden() && !close->frame().isEmpty() && player->videoTool()->alpha() > 0; };

    kit::ScreenActions::shake(*window);
    finishTransitions();
    ASSERT_NE(topStandIn(), nullptr);
    ASSERT_EQ(player->superview(), window);
    EXPECT_TRUE(closeShows()) << "the floating picture can be closed";

    // Coming back from the shake's goods page keeps the video playing but takes the close button
    // away.
    stack->popViewController(false);
    finishTransitions();
    ASSERT_EQ(player->superview(), page->view());
    EXPECT_EQ(player->vodPlayer()->state(), kit::VodPlayerPlaying);
    EXPECT_FALSE(closeShows()) << "the page's own player shows no close button";

    // A row tap floats the picture as well, but without the close button that a shake gives it.
    ASSERT_TRUE(kit::ListTouch::tapRow(*page->tableview(), kit::IndexPath::forRow(0, 1)));
    finishTransitions();
    ASSERT_EQ(player->superview(), window);
    EXPECT_FALSE(closeShows()) << "a row tap floats the picture without it";
    stack->popViewController(false);
    finishTransitions();

    kit::ScreenActions::shake(*window);
    finishTransitions();
    ASSERT_EQ(player->superview(), window);
    EXPECT_TRUE(closeShows());
    // Each shake puts the button back at the same overhanging frame.
    EXPECT_EQ(close->frame(), (kit::Rect{-10, -10, 50, 50}));
}

TEST_F(VideoDetailViewControllerTest, WithoutGoodsAShakeDoesNothing) {
    auto page = open("1");
    // A reply whose goodlist is a string, together with a list entry whose video_name is a number,
    // leaves the two earlier goods rows in place.
    page->takeReply(Value::dictionary({{"list", Value::dictionary({{"video_name", 5}})}, {"goodlist", "4,6"}}));
    EXPECT_EQ(page->tableview()->numberOfRows(1), 2) << "a goodlist that is not an array changes nothing";
    // An array goodlist replaces the rows even when it holds only a bare number and a null;
    // neither makes a row, so section 1 ends up empty.
    page->takeReply(Value::dictionary({{"goodlist", Value::array({Value(4), Value::null()})}}));
    EXPECT_EQ(page->tableview()->numberOfRows(1), 0);
    // With no goods left to open, a shake must push nothing, so the stack depth is compared before
    // and after.
    std::size_t depth = stack->viewControllers().size();
    kit::ScreenActions::shake(*window);  // the screen that shows hears it
    finishTransitions();
    EXPECT_EQ(stack->viewControllers().size(), depth);
}

TEST_F(VideoDetailViewControllerTest, AGoodsIsMarkedAndBoughtFromItsRow) {
    // The heart and the cart both need a logged-in user.
    logIn();
    auto page = open("2");
    auto row = cell<kelvora::VideoOutletGoodsTableViewCell>(*page, 0, 1);
    ASSERT_NE(row, nullptr);
    // The row's own source record supplies the goods id and price that the checks compare against.
    std::string goodsID = row->sourceDic()["goods_id"].text();
    // The price label is the yen sign, a space and then the price from the record.
    EXPECT_EQ(row->priceLB()->text(), "¥ " + row->sourceDic()["goods_price"].text());
    ASSERT_TRUE(kit::Touch::tap(*row->collectionBT()));
    // The favourite is read directly from the server's store, over the same database and
    // catalogue.
    shop::FavouriteStore favourites(server.database(), server.catalogue());
    ASSERT_TRUE(waitFor([&] { return favourites.isFavourite(userId, 1, goodsID); }));
    // Once the server holds the favourite, waiting for idle lets the page's reply land so that the
    // row's record shows fav_goods.
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(page->goodsList()[0]["fav_goods"].boolValue());

    // Fetched again rather than reusing row, so the tap goes to the cell the table shows now.
    ASSERT_TRUE(kit::Touch::tap(*cell<kelvora::VideoOutletGoodsTableViewCell>(*page, 0, 1)->buyBT()));
    auto sheet = page->goodsSpecView();
    ASSERT_NE(sheet, nullptr);
    // The spec sheet fills in its goods asynchronously, and goodsId stays empty until it does.
    ASSERT_TRUE(waitFor([&] { return !sheet->goodsId().empty(); }));
    ASSERT_TRUE(kit::Touch::tap(*sheet->confirmBT()));
    // Confirming adds one cart line and pushes the pay scene, which receives the cart entry as
    // sourceDic with type 1 and the goods id as gdid.
    ASSERT_TRUE(waitFor([&] { return topStandIn() != nullptr; }));
    EXPECT_EQ(shop::CartStore(server.database()).lines(userId).count(), 1u);
    Value entry = topStandIn()->handedValues()["sourceDic"];
    EXPECT_EQ(entry["type"].text(), "1");
    EXPECT_EQ(entry["gdid"].text(), goodsID);
}
