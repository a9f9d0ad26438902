// The video page against the local shop server: the reply laid out (header, comments, grid with
// fillers, bottom bar), playing with the float on a shake and the return, the favourite, and the
// video's goods into the cart through the specification sheet.

#include "media/NewVideoDetailViewController.h"

#include <gtest/gtest.h>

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
#include "tests/support/ShopFixture.h"

using kelvora::NewVideoDetailViewController;
using kit::Value;

class NewVideoDetailViewControllerTest : public ShopFixture {
protected:
    NewVideoDetailViewControllerTest() {
        kelvora::registerMainStoryboard();
        // The cart and the checkout have tests of their own: here stand-ins record what the page hands them.
        for (const char* scene : {"ShoppingCartViewController", "PayViewController"}) {
            kit::Storyboard::main()->registerScene(scene, [scene] {
                return std::static_pointer_cast<kit::ViewController>(kit::make<kelvora::StandInViewController>(scene));
            });
        }
        kit::Config::shared().set("video.account", "4f2a9c7e1b");
        kit::Services::videoCloud()->start();
        stack = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        window->setRootViewController(stack);
    }

    std::shared_ptr<NewVideoDetailViewController> open(const std::string& videoID) {
        auto page = kit::Storyboard::main()->instantiateAs<NewVideoDetailViewController>("NewVideoDetailViewController");
        if (!page) {
            ADD_FAILURE() << "no video page scene";
            return page;
        }
        page->setValueForKey("_videoID", videoID);
        stack->pushViewController(page, false);
        EXPECT_TRUE(waitFor([&] { return !page->bottomView()->isHidden(); }));
        EXPECT_TRUE(waitFor([&] { return page->goodID().empty() || page->specSourceDic().isDictionary(); }));
        advance(0.5);
        return page;
    }

    std::shared_ptr<kelvora::StandInViewController> topStandIn() const {
        return std::dynamic_pointer_cast<kelvora::StandInViewController>(stack->topViewController());
    }
    void finishTransitions() { advance(kit::ViewController::transitionDuration + 0.05); }

    std::shared_ptr<kit::NavigationController> stack;
};

TEST_F(NewVideoDetailViewControllerTest, TheReplyFillsHeaderCommentsGridAndBar) {
    auto page = open("1");  // two goods (4 and 6), comments on them, a brand
    ASSERT_NE(page->videoDetailFrame(), nullptr);
    auto model = page->videoDetailFrame()->status();
    EXPECT_EQ(model->title, "美妆教程  三分钟学会日系淡妆");
    EXPECT_EQ(model->prompt, "商品细节");
    EXPECT_EQ(model->smallPs.count(), 4u);
    EXPECT_NE(model->brandContent, " ");
    EXPECT_EQ(page->tableview()->numberOfRows(0), 1);
    EXPECT_EQ(page->tableview()->numberOfRows(1), static_cast<int>(page->comment().size()));
    EXPECT_EQ(model->goodsCommnet.empty(), page->comment().empty());
    auto frame = page->videoDetailFrame();
    EXPECT_EQ(frame->Pcount(), 4);
    EXPECT_GT(frame->contentRect().height(), 0);
    EXPECT_GT(frame->goodsRect().height(), 0);
    EXPECT_GT(frame->brandContentRect().minY(), frame->goodsRect().maxY());
    EXPECT_DOUBLE_EQ(page->tableview()->rectForRow(kit::IndexPath::forRow(0, 1)).minY(), frame->cellHeight());
    page->tableview()->layoutSubviews();
    auto header = std::dynamic_pointer_cast<kelvora::NewHeaderDetailTableViewCell>(
        page->tableview()->cellForRow(kit::IndexPath::forRow(0, 0)));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->contentLB()->frame(), frame->contentRect());
    EXPECT_EQ(header->contentLB()->text(), page->infoDic()["video_desc"].text());
    EXPECT_EQ(header->brandContentLB()->frame(), frame->brandContentRect());
    EXPECT_EQ(header->goodsV()->subviews().size(), 4u);

    EXPECT_EQ(page->goodsList().count(), 2u);
    EXPECT_EQ(page->footerGoods().size(), 3u) << "filled up to a page of three";
    EXPECT_EQ(page->fillerCount(), 1);
    EXPECT_EQ(page->collectionV()->numberOfItems(0), 3);
    EXPECT_EQ(page->page()->numberOfPages(), 1);
    EXPECT_EQ(page->goodID(), "4");
    EXPECT_EQ(page->configDic()["video_content"].text(), "video-1");

    double m = 30 * kelvora::ratio();
    EXPECT_DOUBLE_EQ(page->addShopCartBT()->frame().minX(), page->shopCartBT()->frame().maxX() + m);
    EXPECT_DOUBLE_EQ(page->addShopCartBT()->frame().width(), page->buyBT()->frame().width());
    EXPECT_DOUBLE_EQ(page->buyBT()->frame().maxX(), kit::Screen::main().width() - m);

    page->didSelectItem(*page->collectionV(), kit::IndexPath::forItem(2, 0));  // the filler
    EXPECT_EQ(stack->topViewController(), page);
    page->didSelectItem(*page->collectionV(), kit::IndexPath::forItem(1, 0));
    finishTransitions();
    ASSERT_NE(stack->topViewController(), page);
    EXPECT_EQ(stack->topViewController()->valueForKey("goodID").text(), "6");
}

TEST_F(NewVideoDetailViewControllerTest, PlaysFloatsOnAShakeAndComesBack) {
    auto page = open("2");
    page->tableview()->layoutSubviews();
    kit::Button dummy;
    page->playClick(dummy);
    auto player = page->videoView();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(page->isPlay());
    EXPECT_EQ(player->frame(), (kit::Rect{0, 64, kit::Screen::main().width(), 400 * kelvora::ratio()}));
    advance(kit::LocalVideoCloudService::FetchDelay);
    ASSERT_TRUE(waitFor([&] { return player->vodPlayer()->state() == kit::VodPlayerPlaying; }));

    page->motionEnded();
    advance(0.35);
    EXPECT_EQ(player->superview(), window) << "the picture floats over the whole application";
    double width = kit::Screen::main().width();
    EXPECT_DOUBLE_EQ(player->frame().width(), width * 2 / 3);
    EXPECT_FALSE(player->videoTool()->closeButton()->frame().isEmpty());
    finishTransitions();
    EXPECT_EQ(stack->topViewController()->valueForKey("goodID").text(), "5") << "the bound goods opened";
    EXPECT_EQ(player->vodPlayer()->state(), kit::VodPlayerPlaying) << "it keeps playing";

    stack->popViewController(false);
    finishTransitions();
    EXPECT_EQ(player->superview(), page->view());
    EXPECT_EQ(player->frame(), (kit::Rect{0, 64, width, 400 * kelvora::ratio()}));
    EXPECT_TRUE(player->videoTool()->closeButton()->isHidden());

    page->motionEnded();  // float again, then close it from the window
    finishTransitions();
    player->videoTool()->playCloseClick();
    EXPECT_FALSE(page->isPlay());
    EXPECT_EQ(player->superview(), page->view()) << "a stopped player goes back into its page";
}

TEST_F(NewVideoDetailViewControllerTest, TheVideosGoodsGoIntoTheCart) {
    auto page = open("1");
    page->clickBuyNow();
    EXPECT_EQ(page->goodsSpecView(), nullptr) << "buying asks for a login first";
    stack->dismissViewController(false);
    advance(1);

    logIn();
    page->clickAddCart();
    auto sheet = page->goodsSpecView();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitFor([&] { return !sheet->goodsId().empty(); }));
    sheet->confirmClick();
    ASSERT_TRUE(waitFor([&] { return !lastAlert().isNil(); }));
    EXPECT_EQ(lastAlert()["message"].text(), "加入购物车成功");
    Value lines = shop::CartStore(server.database()).lines(userId);
    ASSERT_EQ(lines.count(), 1u);
    ASSERT_TRUE(kit::AlertAnswer::byTitle("去结算"));
    finishTransitions();
    ASSERT_NE(topStandIn(), nullptr);
    EXPECT_EQ(topStandIn()->sceneName(), "ShoppingCartViewController");
    stack->popViewController(false);
    finishTransitions();

    page->clickBuyNow();
    EXPECT_EQ(page->goodsSpecView(), sheet) << "one sheet for the page's life";
    sheet->confirmClick();
    ASSERT_TRUE(waitFor([&] { return topStandIn() != nullptr; }));
    EXPECT_EQ(topStandIn()->sceneName(), "PayViewController");
    Value entry = topStandIn()->handedValues()["sourceDic"];
    EXPECT_EQ(entry["type"].text(), "1");
    EXPECT_EQ(entry["gdid"].text(), "4");
    EXPECT_EQ(entry["num"].text(), "1");
}

TEST_F(NewVideoDetailViewControllerTest, TheFavouriteSentIsTheTapsAndFollowsTheAnswer) {
    Value posted;
    auto owner = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(
        owner, kelvora::kLoveVideoNotification, [&](const kit::Notification& n) { posted = n.object; });
    logIn();
    auto page = open("3");
    EXPECT_FALSE(page->loveVideoBT()->isSelected());
    page->headerLoveClick();
    EXPECT_FALSE(page->loveVideoBT()->isSelected()) << "nothing changes before the answer";
    ASSERT_TRUE(waitFor([&] { return posted.isDictionary(); }));
    EXPECT_EQ(posted["type"].intValue(), 1);
    EXPECT_EQ(posted["id"].text(), "3");
    EXPECT_TRUE(page->loveVideoBT()->isSelected());
    EXPECT_TRUE(page->configDic()["fav_video"].boolValue());

    kit::UserDefaults::standard().setObject("UserToken", "unknown-token");  // the server no longer knows us
    posted = Value();
    page->headerLoveClick();
    waitFor([&] { return !lastAlert().isNil(); });
    EXPECT_TRUE(page->loveVideoBT()->isSelected()) << "a failed request leaves the heart as it was";
    EXPECT_TRUE(posted.isNil());
}

TEST_F(NewVideoDetailViewControllerTest, WithoutBoundGoodsNothingOpensAndTheSheetSaysSo) {
    auto page = open("1");
    page->takeReply(Value::dictionary({{"list", Value::dictionary({{"video_name", "无商品"}, {"brand", "text"}})}}));
    EXPECT_EQ(page->goodID(), "");
    EXPECT_EQ(page->videoDetailFrame()->status()->brandContent, " ");
    page->leftSwipe();
    EXPECT_EQ(lastAlert()["message"].text(), "无此商品或该商品已下架");
    kit::AlertAnswer::byTitle("确定");
    std::size_t depth = stack->viewControllers().size();
    page->motionEnded();
    finishTransitions();
    EXPECT_EQ(stack->viewControllers().size(), depth) << "a shake without goods opens nothing";
}

TEST_F(NewVideoDetailViewControllerTest, APageThatGoesStopsItsPlayer) {
    auto page = open("1");
    kit::Button dummy;
    page->playClick(dummy);
    std::weak_ptr<kelvora::PlayVideoView> player = page->videoView();
    page->headerShareClick();
    stack->popViewController(false);
    page.reset();
    finishTransitions();
    waitFor([] { return false; }, 0.2);
    EXPECT_TRUE(player.expired()) << "the share sheet does not keep the page, so the player goes with it";
}
