// The video page against the local shop server: the reply laid out (header, comments, grid with
// fillers, bottom bar), playing with the float on a shake and the return, the favourite, and the
// video's goods into the cart through the specification sheet.

#include "media/NewVideoDetailViewController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/MainStoryboard.h"
#include "catalogue/GoodsSpecView.h"
#include "core/AppDelegate.h"
#include "core/Notifications.h"
#include "tests/support/StandInViewController.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/LocalVideoCloudService.h"
#include "kit/services/Services.h"
#include "kit/services/VodPlayerView.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"
#include "media/NewHeaderDetailTableViewCell.h"
#include "media/NewSABaseHeaderDetailFrame.h"
#include "media/PlayVideoView.h"
#include "media/VideoTool.h"
#include "shopserver/CartStore.h"
#include "shopserver/ShopServer.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/ShopFixture.h"

using kelvora::NewVideoDetailViewController;
using kit::Value;

// Drives NewVideoDetailViewController against the fixture's local shop server. The fixture
// registers the main storyboard, sets the video account, starts the video cloud service and roots
// the window in a navigation stack, so pushes and pops can be read back from stack. open()
// instantiates the page from the storyboard, sets its _videoID by key and pushes it. It then waits
// until the detail reply has been laid out and, when goods are bound, until the specification data
// has arrived. ActionProbe replaces or counts single server actions per test, and advance and
// finishTransitions move the clock so animations and pushes settle before anything is checked.
class NewVideoDetailViewControllerTest : public ShopFixture {
protected:
    NewVideoDetailViewControllerTest() {
        kelvora::registerMainStoryboard();
        // The cart and the checkout have tests of their own: here stand-ins record what the page hands them.
        for (const char* scene : {"ShoppingCartViewController", "PayViewController"}) {
            // scene is captured by value, so each factory keeps its own scene name after the loop
            // has moved on and builds a StandInViewController that reports that name through
            // sceneName().
            kit::Storyboard::main()->registerScene(scene, [scene] {
                return std::static_pointer_cast<kit::ViewController>(kit::make<kelvora::StandInViewController>(scene));
            });
        }
        // Set before the service starts and before any page plays; the player tests compare the
        // player's accountId with this same config value.
        kit::Config::shared().set("video.account", "4f2a9c7e1b");
        kit::Services::videoCloud()->start();
        // A plain controller sits at the root, so the video page is never the first controller and
        // popping it always leaves the stack with a top.
        stack = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        window->setRootViewController(stack);
    }

    // Waits use EXPECT rather than ASSERT, so a slow reply is reported but the page is still
    // returned for the caller's own checks; only a missing scene returns null.
    std::shared_ptr<NewVideoDetailViewController> open(const std::string& videoID) {
        auto page = kit::Storyboard::main()->instantiateAs<NewVideoDetailViewController>("NewVideoDetailViewController");
        if (!page) {
            ADD_FAILURE() << "no video page scene";
            return page;
        }
        // The video id is set by key before the push, so it is in place by the time the page
        // starts loading its detail.
        page->setValueForKey("_videoID", videoID);
        stack->pushViewController(page, false);
        // The bottom bar becoming visible is taken as the sign that the detail reply has been
        // handled and laid out.
        EXPECT_TRUE(waitFor([&] { return !page->bottomView()->isHidden(); }));
        // A page with no bound goods asks for no specification, so an empty goodID ends this wait
        // at once; otherwise it waits until specSourceDic holds a dictionary.
        EXPECT_TRUE(waitFor([&] { return page->goodID().empty() || page->specSourceDic().isDictionary(); }));
        // An extra half second lets layout animations started by the reply run out before the test
        // looks at frames.
        advance(0.5);
        return page;
    }

    // Null whenever the top controller is not a StandInViewController, which includes the video
    // page itself and the goods page.
    std::shared_ptr<kelvora::StandInViewController> topStandIn() const {
        return std::dynamic_pointer_cast<kelvora::StandInViewController>(stack->topViewController());
    }
    // The 0.05 seconds past transitionDuration makes sure a push or pop has fully finished, not
    // just reached its last frame.
    void finishTransitions() { advance(kit::ViewController::transitionDuration + 0.05); }

    std::shared_ptr<kit::NavigationController> stack;
};

TEST_F(NewVideoDetailViewControllerTest, TheReplyFillsHeaderCommentsGridAndBar) {
    auto page = open("1");  // two goods (4 and 6), comments on them, a brand
    ASSERT_NE(page->videoDetailFrame(), nullptr);
    auto model = page->videoDetailFrame()->status();
    EXPECT_EQ(model->title, "美妆教程  三分钟学会日系淡妆");
    EXPECT_EQ(model->prompt, "商品细节");
    // The header's picture count is independent of the two goods: smallPs, Pcount and the goodsV
    // subviews all read 4.
    EXPECT_EQ(model->smallPs.count(), 4u);
    // A single space in brandContent is how the model marks a video without brand text, as the
    // no-goods test checks.
    EXPECT_NE(model->brandContent, " ");
    // Section 0 is the one header row and section 1 holds one row per comment, so an empty comment
    // list leaves section 1 with no rows.
    EXPECT_EQ(page->tableview()->numberOfRows(0), 1);
    EXPECT_EQ(page->tableview()->numberOfRows(1), static_cast<int>(page->comment().size()));
    EXPECT_EQ(model->goodsCommnet.empty(), page->comment().empty());
    auto frame = page->videoDetailFrame();
    EXPECT_EQ(frame->Pcount(), 4);
    EXPECT_GT(frame->contentRect().height(), 0);
    EXPECT_GT(frame->goodsRect().height(), 0);
    EXPECT_GT(frame->brandContentRect().minY(), frame->goodsRect().maxY());
    // The first comment row starts exactly where the header ends, so the header row is as tall as
    // the frame's cellHeight().
    EXPECT_DOUBLE_EQ(page->tableview()->rectForRow(kit::IndexPath::forRow(0, 1)).minY(), frame->cellHeight());
    // Forces layout so cellForRow returns a header cell whose labels already have their frames.
    page->tableview()->layoutSubviews();
    auto header = std::dynamic_pointer_cast<kelvora::NewHeaderDetailTableViewCell>(
        page->tableview()->cellForRow(kit::IndexPath::forRow(0, 0)));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->contentLB()->frame(), frame->contentRect());
    EXPECT_EQ(header->contentLB()->text(), page->infoDic()["video_desc"].text());
    EXPECT_EQ(header->brandContentLB()->frame(), frame->brandContentRect());
    EXPECT_EQ(header->goodsV()->subviews().size(), 4u);

    EXPECT_EQ(page->goodsList().count(), 2u);
    // Two goods plus one filler make the three items of a single page.
    EXPECT_EQ(page->footerGoods().size(), 3u) << "filled up to a page of three";
    EXPECT_EQ(page->fillerCount(), 1);
    EXPECT_EQ(page->collectionV()->numberOfItems(0), 3);
    EXPECT_EQ(page->page()->numberOfPages(), 1);
    // goodID is the goods id the bottom bar's cart and buy actions work with.
    EXPECT_EQ(page->goodID(), "4");
    EXPECT_EQ(page->configDic()["video_content"].text(), "video-1");

    // m is the bar's margin, 30 points scaled by ratio(); the add-to-cart button starts m after
    // the cart button, is as wide as the buy button, and the buy button ends m before the right
    // screen edge.
    double m = 30 * kelvora::ratio();
    EXPECT_DOUBLE_EQ(page->addShopCartBT()->frame().minX(), page->shopCartBT()->frame().maxX() + m);
    EXPECT_DOUBLE_EQ(page->addShopCartBT()->frame().width(), page->buyBT()->frame().width());
    EXPECT_DOUBLE_EQ(page->buyBT()->frame().maxX(), kit::Screen::main().width() - m);

    // Item 2 is the filler, so selecting it pushes nothing.
    page->didSelectItem(*page->collectionV(), kit::IndexPath::forItem(2, 0));  // the filler
    EXPECT_EQ(stack->topViewController(), page);
    page->didSelectItem(*page->collectionV(), kit::IndexPath::forItem(1, 0));
    finishTransitions();
    ASSERT_NE(stack->topViewController(), page);
    // The pushed goods page receives the second item's goods_id, 6.
    EXPECT_EQ(stack->topViewController()->valueForKey("goodID").text(), "6");
}

TEST_F(NewVideoDetailViewControllerTest, GoodsEntriesThatAreNotRecordsMakeNoGridItem) {
    ActionProbe details(server, "video.getVideoDetail");
    details.answerWith([](const Value&) -> std::optional<shop::Reply> {
        return shop::Reply::success()
            .list(Value::dictionary({{"video_name", "x"}, {"video_band_goods", "4"}}))
            .set("goodlist", Value::array({"6", Value::dictionary({{"goods_id", "4"}}), Value::null(), 7}));
    });
    auto page = open("1");
    EXPECT_EQ(page->goodsList().count(), 1u);
    EXPECT_EQ(page->footerGoods().size(), 3u);
    EXPECT_EQ(page->fillerCount(), 2);
    // Item 1 is a filler here, since the one record sits at item 0.
    page->didSelectItem(*page->collectionV(), kit::IndexPath::forItem(1, 0));
    EXPECT_EQ(stack->topViewController(), page) << "only the record opens a goods page";
    page->didSelectItem(*page->collectionV(), kit::IndexPath::forItem(0, 0));
    finishTransitions();
    ASSERT_NE(stack->topViewController(), page);
    EXPECT_EQ(stack->topViewController()->valueForKey("goodID").text(), "4");
}

TEST_F(NewVideoDetailViewControllerTest, ManyCommentsAreMadeAndMeasuredOnlyAsTheirRowsShow) {
    constexpr std::size_t kComments = 20000;
    ActionProbe details(server, "video.getVideoDetail");
    details.answerWith([](const Value&) -> std::optional<shop::Reply> {
        Value comments = Value::array();
        // Empty dictionaries give comments with no text, so the rows before the last share the
        // smallest height.
        for (std::size_t i = 0; i < kComments; ++i) comments.append(Value::dictionary());
        comments.append(Value::dictionary({{"geval_content", std::string(400, 'x')}}));  // a taller last row
        return shop::Reply::success().list(Value::dictionary({{"video_name", "x"}, {"comment", comments}}));
    });
    auto page = open("1");
    auto table = page->tableview();
    // Lays out the first screenful so the rows that show get their models made.
    table->layoutIfNeeded();
    EXPECT_EQ(page->comment().size(), kComments + 1);
    constexpr std::size_t kScreenfuls = 50;  // rows a few screens hold, far below the comments
    // madeItems() counts the comment models actually built; only rows that have been shown or
    // measured should be among them, not all 20001.
    EXPECT_LE(page->comment().madeItems(), kScreenfuls);

    // Row kComments is the last of the kComments + 1 rows, the tall one.
    kit::IndexPath last = kit::IndexPath::forRow(static_cast<int>(kComments), 1);
    table->scrollToRow(last, kit::TableViewScrollPosition::Bottom, false);
    table->layoutIfNeeded();
    // After the scroll, waiting for idle lets any queued measuring finish, and the second layout
    // applies the heights it produced.
    ASSERT_TRUE(waitForIdle());
    table->layoutIfNeeded();
    EXPECT_LE(page->comment().madeItems(), 2 * kScreenfuls);
    auto cell = table->cellForRow(last);
    ASSERT_TRUE(cell);
    // The row's height comes from its own model's cellHeight(); item() is reached through a
    // const_cast because comment() hands back a const reference.
    EXPECT_DOUBLE_EQ(table->rectForRow(last).height(), const_cast<kelvora::VideoCommentRows&>(page->comment()).item(kComments)->cellHeight());
    EXPECT_GT(table->rectForRow(last).height(), table->rectForRow(kit::IndexPath::forRow(0, 1)).height());

    // The page's log must hold one summary line with the full count, 20001 comments, and no line
    // per row for comment pictures.
    std::vector<std::string> lines = logLines();
    auto linesWith = [&lines](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(), [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(linesWith("评论 20001 条"), 1) << "one line for the comments";
    EXPECT_EQ(linesWith("评论图片"), 0) << "none per row";
}

TEST_F(NewVideoDetailViewControllerTest, PlaysFloatsOnAShakeAndComesBack) {
    auto page = open("2");
    page->tableview()->layoutSubviews();
    kit::Button dummy;
    // playClick takes a sender button, so a local Button is passed in.
    page->playClick(dummy);
    auto player = page->videoView();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(page->isPlay());
    // The playing view sits below the 64-point top bar, full screen width and 400 points tall
    // scaled by ratio().
    EXPECT_EQ(player->frame(), (kit::Rect{0, 64, kit::Screen::main().width(), 400 * kelvora::ratio()}));
    // The local video cloud service delivers the video only after FetchDelay, so the clock is
    // moved past it before waiting for the playing state.
    advance(kit::LocalVideoCloudService::FetchDelay);
    ASSERT_TRUE(waitFor([&] { return player->vodPlayer()->state() == kit::VodPlayerPlaying; }));

    // A shake ends in motionEnded(); after 0.35 seconds the player has moved into the window at
    // two thirds of the screen width with its close button laid out.
    page->motionEnded();
    advance(0.35);
    EXPECT_EQ(player->superview(), window) << "the picture floats over the whole application";
    double width = kit::Screen::main().width();
    EXPECT_DOUBLE_EQ(player->frame().width(), width * 2 / 3);
    EXPECT_FALSE(player->videoTool()->closeButton()->frame().isEmpty());
    finishTransitions();
    // The shake also pushes the bound goods page, goods 5 for video 2, while the floating player
    // keeps playing above it.
    EXPECT_EQ(stack->topViewController()->valueForKey("goodID").text(), "5") << "the bound goods opened";
    EXPECT_EQ(player->vodPlayer()->state(), kit::VodPlayerPlaying) << "it keeps playing";

    // Popping back to the video page puts the player back into the page's view at its original
    // frame with the close button hidden.
    stack->popViewController(false);
    finishTransitions();
    EXPECT_EQ(player->superview(), page->view());
    EXPECT_EQ(player->frame(), (kit::Rect{0, 64, width, 400 * kelvora::ratio()}));
    EXPECT_TRUE(player->videoTool()->closeButton()->isHidden());

    page->motionEnded();  // float again, then close it from the window
    finishTransitions();
    // Closing from the floating state stops playing and still returns the view to the page.
    player->videoTool()->playCloseClick();
    EXPECT_FALSE(page->isPlay());
    EXPECT_EQ(player->superview(), page->view()) << "a stopped player goes back into its page";
}

TEST_F(NewVideoDetailViewControllerTest, TheVideosGoodsGoIntoTheCart) {
    auto page = open("1");
    // Without a login, buying presents the login screen and builds no specification sheet; the
    // presented screen is dismissed before logging in.
    page->clickBuyNow();
    EXPECT_EQ(page->goodsSpecView(), nullptr) << "buying asks for a login first";
    stack->dismissViewController(false);
    advance(1);

    logIn();
    page->clickAddCart();
    auto sheet = page->goodsSpecView();
    ASSERT_NE(sheet, nullptr);
    // The sheet fills its goods id asynchronously from the specification reply, so confirming
    // earlier would send nothing.
    ASSERT_TRUE(waitFor([&] { return !sheet->goodsId().empty(); }));
    sheet->confirmClick();
    ASSERT_TRUE(waitFor([&] { return !lastAlert().isNil(); }));
    EXPECT_EQ(lastAlert()["message"].text(), "加入购物车成功");
    // The server's cart store now holds exactly one line for the logged-in user.
    Value lines = shop::CartStore(server.database()).lines(userId);
    ASSERT_EQ(lines.count(), 1u);
    // Answering the success alert with this button pushes the cart scene, here a
    // StandInViewController named ShoppingCartViewController.
    ASSERT_TRUE(kit::AlertAnswer::byTitle("去结算"));
    finishTransitions();
    ASSERT_NE(topStandIn(), nullptr);
    EXPECT_EQ(topStandIn()->sceneName(), "ShoppingCartViewController");
    stack->popViewController(false);
    finishTransitions();

    page->clickBuyNow();
    // The same sheet object is reused for buying now; it is made once and kept by the page.
    EXPECT_EQ(page->goodsSpecView(), sheet) << "one sheet for the page's life";
    sheet->confirmClick();
    ASSERT_TRUE(waitFor([&] { return topStandIn() != nullptr; }));
    EXPECT_EQ(topStandIn()->sceneName(), "PayViewController");
    // The pay scene is handed a sourceDic with type 1, the video's goods 4 and a quantity of 1.
    Value entry = topStandIn()->handedValues()["sourceDic"];
    EXPECT_EQ(entry["type"].text(), "1");
    EXPECT_EQ(entry["gdid"].text(), "4");
    EXPECT_EQ(entry["num"].text(), "1");
}

TEST_F(NewVideoDetailViewControllerTest, TheFavouriteSentIsTheTapsAndFollowsTheAnswer) {
    Value posted;
    // owner is the object the observer is registered under; it lives for the whole test.
    auto owner = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(
        owner, kelvora::kLoveVideoNotification, [&](const kit::Notification& n) { posted = n.object; });
    logIn();
    auto page = open("3");
    EXPECT_FALSE(page->loveVideoBT()->isSelected());
    page->headerLoveClick();
    // The heart follows the server's answer, not the tap, so it is still unselected right after
    // the click.
    EXPECT_FALSE(page->loveVideoBT()->isSelected()) << "nothing changes before the answer";
    ASSERT_TRUE(waitFor([&] { return posted.isDictionary(); }));
    // The notification carries type 1 and the video id 3, and only after it does the heart and
    // configDic's fav_video turn on.
    EXPECT_EQ(posted["type"].intValue(), 1);
    EXPECT_EQ(posted["id"].text(), "3");
    EXPECT_TRUE(page->loveVideoBT()->isSelected());
    EXPECT_TRUE(page->configDic()["fav_video"].boolValue());

    // Replacing the stored token makes the server reject the next favourite request.
    kit::UserDefaults::standard().setObject("UserToken", "unknown-token");  // the server no longer knows us
    posted = Value();
    page->headerLoveClick();
    waitFor([&] { return !lastAlert().isNil(); });
    EXPECT_TRUE(page->loveVideoBT()->isSelected()) << "a failed request leaves the heart as it was";
    // A rejected request posts no notification and leaves the heart selected.
    EXPECT_TRUE(posted.isNil());
}

TEST_F(NewVideoDetailViewControllerTest, WithoutBoundGoodsNothingOpensAndTheSheetSaysSo) {
    ActionProbe detail{server, "video.getVideoDetail"};
    detail.answerWith([](const Value&) {
        // The reply has a brand key but no goods, and brandContent still comes out as the single
        // space.
        return std::optional(shop::Reply::success().list(Value::dictionary({{"video_name", "无商品"}, {"brand", "text"}})));
    });
    ActionProbe specification{server, "goods.addToCart"};
    auto page = open("1");
    EXPECT_EQ(page->goodID(), "");
    EXPECT_EQ(page->videoDetailFrame()->status()->brandContent, " ");
    // With no goods a left swipe only shows the alert, which is answered so the next alert can be
    // read.
    page->leftSwipe();
    EXPECT_EQ(lastAlert()["message"].text(), "无此商品或该商品已下架");
    kit::AlertAnswer::byTitle("确定");
    // The stack depth is recorded so a shake that pushes nothing can be told apart from one that
    // opens a goods page.
    std::size_t depth = stack->viewControllers().size();
    page->motionEnded();
    finishTransitions();
    EXPECT_EQ(stack->viewControllers().size(), depth) << "a shake without goods opens nothing";

    // Adding to the cart without goods shows the no-specification alert and opens no sheet.
    page->clickAddCart();
    EXPECT_EQ(lastAlert()["message"].text(), "商品规格没有数据");
    kit::AlertAnswer::byTitle("确定");
    page->clickBuyNow();
    EXPECT_NE(stack->presentedViewController(), nullptr) << "buying now asks for a login first";
    stack->dismissViewController(false);
    finishTransitions();
    logIn();
    page->clickBuyNow();
    // Once logged in, buying now gets the same alert instead of a sheet.
    EXPECT_EQ(lastAlert()["message"].text(), "商品规格没有数据");
    kit::AlertAnswer::byTitle("确定");
    EXPECT_EQ(page->goodsSpecView(), nullptr);
    // The specification is requested through goods.addToCart, and with no goods that action is
    // never called.
    EXPECT_EQ(specification.count(), 0u) << "no specification is asked for without goods";
}

TEST_F(NewVideoDetailViewControllerTest, ASpecificationAnswerWithoutDetailsOpensNoSheet) {
    ActionProbe specification{server, "goods.addToCart"};
    // The specification reply succeeds but carries an empty list.
    specification.answerWith([](const Value&) { return std::optional(shop::Reply::success().list(Value::array())); });
    auto page = open("1");
    ASSERT_FALSE(page->goodID().empty());
    // Opening the page already made its one specification request, since goods are bound.
    ASSERT_EQ(specification.count(), 1u);
    page->clickAddCart();
    EXPECT_EQ(lastAlert()["message"].text(), "商品规格没有数据");
    kit::AlertAnswer::byTitle("确定");
    EXPECT_EQ(page->goodsSpecView(), nullptr);
}

// Items are rounded up to whole pages of three: 0 goods give 0 items and 0 pages, 3 give 3 and 1,
// and 4 give 6 items with 2 fillers over 2 pages.
TEST_F(NewVideoDetailViewControllerTest, TheGoodsGridFillsPagesOfThreeAndTheFooterClosesUpWithoutComments) {
    struct Case {
        int goods;
        int shown, pages;
    } cases[] = {{0, 0, 0}, {3, 3, 1}, {4, 6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods);
        // The probe is made inside the loop, so each case's page gets its own goods count and the
        // probe goes away with its iteration.
        ActionProbe detail{server, "video.getVideoDetail"};
        detail.answerWith([&](const Value&) {
            Value goods = Value::array();
            for (int i = 0; i < c.goods; ++i) {
                goods.append(Value::dictionary({{"goods_id", std::to_string(i + 1)}, {"goods_price", "1.00"}}));
            }
            Value record = Value::dictionary({{"video_name", "视频"}, {"video_content", "video-1"}});
            return std::optional(shop::Reply::success().list(record).set("goodlist", goods));
        });
        auto page = open("1");
        EXPECT_EQ(page->collectionV()->numberOfItems(0), c.shown);
        EXPECT_EQ(page->fillerCount(), c.shown - c.goods);
        EXPECT_EQ(page->page()->numberOfPages(), c.pages);
        // With no comments the underline is hidden and the you-like label moves up to 53 points
        // scaled by ratio().
        EXPECT_EQ(page->tableview()->numberOfRows(1), 0);
        EXPECT_TRUE(page->underline()->isHidden());
        EXPECT_DOUBLE_EQ(page->youLike()->frame().minY(), 53 * kelvora::ratio()) << "no room kept for the comments' link";
        // Popping the page lets the next case open a fresh one.
        stack->popViewController(false);
    }
}

TEST_F(NewVideoDetailViewControllerTest, APageThatGoesStopsItsPlayer) {
    auto page = open("1");
    kit::Button dummy;
    page->playClick(dummy);
    // A weak pointer lets the test see the player go without keeping it alive.
    std::weak_ptr<kelvora::PlayVideoView> player = page->videoView();
    page->headerShareClick();
    stack->popViewController(false);
    // Dropping the test's own reference leaves the page owned by nothing the test holds.
    page.reset();
    finishTransitions();
    // The condition never holds, so this just runs the loop for 0.2 seconds to let pending
    // releases happen.
    waitFor([] { return false; }, 0.2);
    EXPECT_TRUE(player.expired()) << "the share sheet does not keep the page, so the player goes with it";
}
