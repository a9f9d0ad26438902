/*
 * These tests check the goods detail page against the local shop server. For each goods id the
 * fixture builds the storyboard page, pushes it onto a navigation stack and waits for its bottom
 * bar to show before acting. The tests cover platform goods against store goods, the login gate in
 * front of the service chat and checkout, and the footer tabs with comments loaded once. They also
 * check records with broken fields, the spec sheet leading to checkout or the cart, favourites
 * with their notification and rollback, held heart requests through ActionProbe, sheet lifetime,
 * and the escaping of the promotion address.
 */
#include "catalogue/GoodsDetailViewController.h"

#include <gtest/gtest.h>

#include <atomic>

#include "app/MainStoryboard.h"
#include "catalogue/GoodsDetailFooterView.h"
#include "catalogue/GoodsDetailView.h"
#include "catalogue/GoodsSpecView.h"
#include "catalogue/ShopDetailsViewController.h"
#include "core/FavouriteQueue.h"
#include "core/Notifications.h"
#include "core/WebViewController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/ServiceLog.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Button.h"
#include "kit/ui/Make.h"
#include "kit/ui/ModalAlert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "ordering/PayViewController.h"
#include "ordering/ShoppingCartViewController.h"
#include "shopserver/FavouriteStore.h"
#include "shopserver/Reply.h"
#include "shopserver/Request.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/ShopFixture.h"

using kelvora::GoodsDetailViewController;
using kit::Value;

class GoodsDetailViewControllerTest : public ShopFixture {
protected:
    // The stack starts with a blank controller, so each opened page is the second entry. The
    // service test counts on that size of two.
    GoodsDetailViewControllerTest() {
        kelvora::registerMainStoryboard();
        stack = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        window->setRootViewController(stack);
    }

    std::shared_ptr<GoodsDetailViewController> open(const std::string& goodID) {
        auto page = kit::Storyboard::main()->instantiateAs<GoodsDetailViewController>("GoodsDetailViewController");
        // The goods id is set by key before the push, so it is present when the page loads its
        // detail.
        page->setValueForKey("_goodID", goodID);
        stack->pushViewController(page, false);
        // A visible bottom bar marks the detail as loaded. EXPECT is used because gtest ASSERTs
        // cannot appear in a function returning a value.
        EXPECT_TRUE(waitFor([&] { return !page->bottomView()->isHidden(); }));
        // Half a second more on the fixture's clock lets work queued just after the load run
        // before the test acts.
        advance(0.5);
        return page;
    }

    std::shared_ptr<kit::NavigationController> stack;
};

TEST_F(GoodsDetailViewControllerTest, PlatformGoodsHasNoStoreButton) {
    auto page = open("1");
    EXPECT_FALSE(page->bottomView()->isHidden());
    // Goods "1" is platform goods, so the store button is hidden and the store record stays empty.
    EXPECT_TRUE(page->shopStoreBT()->isHidden());
    EXPECT_EQ(page->shopDetail().count(), 0u);
    double s = 15;
    // With no store button, add-to-cart starts 15 points after the cart button and keeps the buy
    // button's width.
    EXPECT_DOUBLE_EQ(page->addShopCartBT()->frame().minX(), page->shopCartBT()->frame().maxX() + s);
    EXPECT_DOUBLE_EQ(page->addShopCartBT()->frame().width(), page->buyBT()->frame().width());
    EXPECT_NE(page->goodsDetailView(), nullptr);
    EXPECT_EQ(page->tableview()->numberOfRows(0), 4);  // the picture-and-text elements
    // The last analytics call in the service log must name this page.
    auto event = kit::ServiceLog::shared().last("analytics.event");
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->arguments.description().find("GoodsDetail") != std::string::npos, true);
}

TEST_F(GoodsDetailViewControllerTest, StoreGoodsFillsTheStoreRecordAndOpensTheStore) {
    auto page = open("2");
    EXPECT_FALSE(page->shopStoreBT()->isHidden());
    // Goods "2" belongs to a store, which fills a four-entry store record and pushes add-to-cart
    // to the right of the store button.
    EXPECT_EQ(page->shopDetail().count(), 4u);
    EXPECT_GT(page->addShopCartBT()->frame().minX(), page->shopStoreBT()->frame().maxX());
    // The click is called directly. The pushed store page must receive the same store_id the
    // detail page holds.
    page->shopClick();
    auto store = std::dynamic_pointer_cast<kelvora::ShopDetailsViewController>(stack->topViewController());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->sourceDic()["store_id"].text(), page->shopDetail()["store_id"].text());
}

// The service button reaches the account's chat through the storyboard: the login first, then the
// customer-service conversation on the next turn of the main loop.
TEST_F(GoodsDetailViewControllerTest, ServiceButtonNeedsALoginThenOpensTheCustomerServiceChat) {
    auto page = open("1");
    ASSERT_TRUE(kit::Touch::tap(*page->serviceBT()));
    // Before login the tap presents a controller and pushes nothing, so the stack still holds two
    // entries.
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_NE(stack->presentedViewController(), nullptr);
    // The login is dismissed without animation, and the clock is advanced so the dismissal
    // finishes before logIn.
    stack->dismissViewController(false);
    advance(1);

    logIn();
    ASSERT_TRUE(kit::Touch::tap(*page->serviceBT()));
    // The chat page is recognised by its type name, since its class is not included here.
    ASSERT_TRUE(waitFor([&] { return stack->topViewController()->typeName() == "ChatViewController"; }));
    auto chat = stack->topViewController();
    EXPECT_EQ(chat->valueForKey("navTitle"), Value("客服"));
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
}

TEST_F(GoodsDetailViewControllerTest, TabsShowTheirRowsAndCommentsLoadOnce) {
    std::atomic<int> commentRequests{0};
    // This stub replaces the comment action. It counts calls, requires every request to ask for
    // page 1, and answers with one comment.
    server.registry().addAction("goods.getGoodsComment", [&](shop::Request& q) {
        ++commentRequests;
        EXPECT_EQ(q.text("page"), "1");
        return shop::Reply::success().list(Value::array({Value::dictionary({{"name", "a"}, {"geval_content", "好"}})}));
    });
    auto page = open("1");
    // The footer delegate is called directly: 1 is the specification tab, 2 the comments and 0 the
    // picture-and-text tab.
    page->goodsDetailFooter(1);
    EXPECT_EQ(page->tableview()->numberOfRows(0), 4);  // the description parameters
    EXPECT_EQ(page->tableview()->separatorStyle(), kit::TableViewSeparatorStyle::SingleLine);
    page->goodsDetailFooter(2);
    ASSERT_TRUE(waitFor([&] { return page->tableview()->numberOfRows(0) == 1; }));
    page->goodsDetailFooter(0);
    EXPECT_EQ(page->tableview()->separatorStyle(), kit::TableViewSeparatorStyle::None);
    // Coming back to comments after another tab must reuse the loaded list, so the stub still sees
    // one request.
    page->goodsDetailFooter(2);
    advance(0.5);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(commentRequests.load(), 1);
}

TEST_F(GoodsDetailViewControllerTest, AReplyWithoutCommentsSaysSo) {
    // A successful reply with no list must produce an alert instead of an empty table.
    server.registry().addAction("goods.getGoodsComment", [](shop::Request&) { return shop::Reply::success(); });
    auto page = open("1");
    page->goodsDetailFooter(2);
    ASSERT_TRUE(waitFor([&] { return !lastAlert().isNil(); }));
    EXPECT_EQ(lastAlert()["message"].text(), "暂无评论");
}

TEST_F(GoodsDetailViewControllerTest, RecordsWithMissingOrOddListsStillBuildThePage) {
    // The detail reply gives desclist as a string and goodsdesc as null. The page must still build
    // and show zero rows in both tabs.
    server.registry().addAction("goods.getGoodDetail", [](shop::Request&) {
        return shop::Reply::success().list(Value::dictionary(
            {{"self", "1"}, {"goods_name", "x"}, {"desclist", "not a list"}, {"goodsdesc", Value::null()}}));
    });
    auto page = open("5");
    EXPECT_FALSE(page->bottomView()->isHidden());
    EXPECT_EQ(page->tableview()->numberOfRows(0), 0);
    page->goodsDetailFooter(1);
    EXPECT_EQ(page->tableview()->numberOfRows(0), 0);
}

TEST_F(GoodsDetailViewControllerTest, BuyNowNeedsALoginThenOpensTheCheckoutWithThePageGoods) {
    auto page = open("1");
    // Without a login, buying opens no spec sheet and presents a controller instead.
    page->buyNowClick();
    EXPECT_EQ(page->goodsSpecView(), nullptr);
    EXPECT_NE(stack->presentedViewController(), nullptr);
    stack->dismissViewController(false);
    advance(1);

    logIn();
    page->buyNowClick();
    auto sheet = page->goodsSpecView();
    ASSERT_NE(sheet, nullptr);
    // The sheet first loads variant 101 for page goods 1. Choosing spec "3" moves it to 103, yet
    // checkout still gets the page's id.
    ASSERT_TRUE(waitFor([&] { return sheet->goodsId() == "101"; }));
    sheet->requestData(Value::array({"3"}));
    ASSERT_TRUE(waitFor([&] { return sheet->goodsId() == "103"; }));
    sheet->confirmClick();
    std::shared_ptr<kelvora::PayViewController> checkout;
    // The assignment inside the lambda keeps the PayViewController the moment it tops the stack.
    ASSERT_TRUE(waitFor([&] { return (checkout = std::dynamic_pointer_cast<kelvora::PayViewController>(stack->topViewController())) != nullptr; }));
    Value entry = checkout->sourceDic();
    EXPECT_EQ(entry["c"].text(), "order.index");
    EXPECT_EQ(entry["type"].text(), "1");
    EXPECT_EQ(entry["num"].text(), "1");
    EXPECT_EQ(entry["gdid"].text(), "1");  // the page's goods, not the variant chosen on the sheet
}

TEST_F(GoodsDetailViewControllerTest, AddToCartConfirmsAndOffersTheCart) {
    // Logging in before the page opens lets add-to-cart go straight to the spec sheet.
    logIn();
    auto page = open("1");
    page->addCartClick();
    auto sheet = page->goodsSpecView();
    ASSERT_TRUE(waitFor([&] { return !sheet->goodsId().empty(); }));
    sheet->confirmClick();
    ASSERT_TRUE(waitFor([&] { return !lastAlert().isNil(); }));
    EXPECT_EQ(lastAlert()["message"].text(), "加入购物车成功");
    // The success alert has a message and no title.
    EXPECT_TRUE(lastAlert()["title"].isNull());
    // Pressing the alert's "去结算" answer must lead, after a second on the clock, to the shopping
    // cart on top.
    ASSERT_TRUE(kit::AlertAnswer::byTitle("去结算"));
    advance(1);
    EXPECT_NE(std::dynamic_pointer_cast<kelvora::ShoppingCartViewController>(stack->topViewController()), nullptr);
}

TEST_F(GoodsDetailViewControllerTest, FavouriteTogglesNotifiesAndRestoresOnFailure) {
    Value posted;
    // owner is the handle the observer is registered under, and it lives until the test ends.
    auto owner = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(
        owner, kelvora::kLoveGoodsNotification, [&](const kit::Notification& n) { posted = n.object; });
    logIn();
    auto page = open("1");
    EXPECT_FALSE(page->loveGoodsBT()->isSelected());
    // The heart flips at once, before any reply. The notification then carries type 1 and the
    // goods id "1".
    page->headerLoveClick();
    EXPECT_TRUE(page->loveGoodsBT()->isSelected());
    ASSERT_TRUE(waitFor([&] { return posted.isDictionary(); }));
    EXPECT_EQ(posted["type"].intValue(), 1);
    EXPECT_EQ(posted["id"].text(), "1");

    kit::UserDefaults::standard().setObject("UserToken", "unknown-token");  // the server no longer knows us
    bool before = page->loveGoodsBT()->isSelected();
    page->headerLoveClick();
    // With a refused token the heart still flips at once, and then goes back to its old state once
    // the failure comes in.
    EXPECT_NE(page->loveGoodsBT()->isSelected(), before);
    ASSERT_TRUE(waitFor([&] { return page->loveGoodsBT()->isSelected() == before; }));
}

// The heart turned on and off quickly: the server ends with the last tap, whatever order the
// answers would come in and even when the page has closed; when both requests fail the heart
// shows what the server holds, not "on".
TEST_F(GoodsDetailViewControllerTest, QuickTapsOnTheHeartEndWhereTheServerIs) {
    struct Case {
        const char* name;
        bool refused;    // both requests fail
        bool closePage;  // the shopper leaves while the second tap waits
    };
    logIn();
    // The probe sees every favourite request. It is shared by all cases, so each case counts from
    // its own baseline.
    ActionProbe loves(server, "favorite.favAddOrRemove");
    for (const Case& c : {Case{"both refused", true, false}, Case{"both saved", false, false},
                          Case{"saved after the page closed", false, true}}) {
        SCOPED_TRACE(c.name);
        auto page = open("1");
        ASSERT_FALSE(page->loveGoodsBT()->isSelected());
        // The first tap's request, the one whose am is "1", is held. Each case either answers with
        // a 503 or with the default reply.
        loves.holdWhen([](const Value& p) { return p["am"].text() == "1"; });
        if (c.refused) loves.answerWith([](const Value&) { return shop::Reply::httpError(503, "busy"); });
        else loves.answerWith({});
        std::size_t sent = loves.count();
        page->headerLoveClick();
        // The first request must be sent and held before the second tap, which turns the heart off
        // at once.
        ASSERT_TRUE(waitFor([&] { return loves.count() == sent + 1; }));
        page->headerLoveClick();
        EXPECT_FALSE(page->loveGoodsBT()->isSelected());
        // A weak pointer lets the heart be checked after the page has gone, only if something
        // still holds it.
        std::weak_ptr<kit::Button> heart = page->loveGoodsBT();
        if (c.closePage) {
            stack->popViewController(false);
            page.reset();
            advance(1);
        }
        // Releasing the held request lets both answers finish. The queue draining to zero and the
        // loop going idle mean nothing is still in flight.
        loves.release();
        ASSERT_TRUE(waitFor([&] { return kelvora::FavouriteQueue::shared().sending() == 0; }));
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(loves.count(), sent + 2);
        // The server's favourite store is read directly, so every case checks what the server
        // holds, not only what the page shows.
        EXPECT_FALSE(shop::FavouriteStore(server.database(), server.catalogue()).isFavourite(userId, 1, "1"));
        if (auto shown = heart.lock()) EXPECT_FALSE(shown->isSelected());
        // A page still open is popped so the next case starts from the blank root.
        if (page) stack->popViewController(false);
    }
}

TEST_F(GoodsDetailViewControllerTest, SheetsLeaveWithThePage) {
    auto page = open("1");
    page->addCartClick();
    page->headerShareClick();
    // A weak pointer lets the sheet's release be seen without the test keeping it alive.
    std::weak_ptr<kelvora::GoodsSpecView> sheet = page->goodsSpecView();
    ASSERT_NE(sheet.lock()->superview(), nullptr);
    stack->popViewController(false);
    page.reset();
    advance(1);
    ASSERT_TRUE(waitForIdle());  // replies still on their way hold nothing once handled
    EXPECT_TRUE(sheet.expired());
}

TEST_F(GoodsDetailViewControllerTest, PromotionAddressEscapesIdentifierAndToken) {
    // The token contains '&' and '='. The promotion id does as well, so both must come out as %26
    // and %3D in the address.
    kit::UserDefaults::standard().setObject("UserToken", "a&b=c");
    auto page = open("1");
    page->rulesID(*page->goodsDetailView(), "7&x=1");
    auto web = std::dynamic_pointer_cast<kelvora::WebViewController>(stack->topViewController());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->urlString(), server.endpoint() + "?c=promotion.index&spid=7%26x%3D1&token=a%26b%3Dc");
}
