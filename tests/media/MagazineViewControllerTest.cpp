// The article page against the local shop server, driven through the window: the article built
// from its record (header, numbered rows, prices, geometry), records of the wrong shape, the hearts
// of the article and of a goods row (quick taps, failures), and a goods bought from the article
// into the cart and on to the checkout.

#include "media/MagazineViewController.h"

#include <gtest/gtest.h>

#include "app/MainStoryboard.h"
#include "core/ShareView.h"
#include "catalogue/GoodsSpecView.h"
#include "core/AppDelegate.h"
#include "core/FavouriteQueue.h"
#include "core/Notifications.h"
#include "tests/support/StandInViewController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "media/DetailText.h"
#include "media/HeaderDetailTableViewCell.h"
#include "media/MagazineTableViewCell.h"
#include "media/SABaseHeaderDetailFrame.h"
#include "media/SABaseMagazineFrame.h"
#include "shopserver/CartStore.h"
#include "shopserver/FavouriteStore.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/ShopFixture.h"

using kelvora::MagazineViewController;
using kit::Value;

class MagazineViewControllerTest : public ShopFixture {
protected:
    MagazineViewControllerTest() {
        // The real scenes are registered first so the two registrations below replace those
        // scenes.
        kelvora::registerMainStoryboard();
        // The checkout and the goods page have tests of their own: stand-ins record what they are handed.
        for (const char* scene : {"PayViewController", "GoodsDetailViewController"}) {
            kit::Storyboard::main()->registerScene(scene, [scene] {
                return std::static_pointer_cast<kit::ViewController>(kit::make<kelvora::StandInViewController>(scene));
            });
        }
        // A plain root controller sits under the page, so popping the page leaves the stack
        // non-empty.
        stack = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        window->setRootViewController(stack);
    }

    std::shared_ptr<MagazineViewController> open(const std::string& id) {
        auto page = kit::Storyboard::main()->instantiateAs<MagazineViewController>("MagazineViewController");
        if (!page) {
            ADD_FAILURE() << "no article scene";
            return page;
        }
        // The id is set before the push so that loading the page uses it. The wait ends once the
        // header frame built from the record exists, and advance(0.5) then moves the clock on a
        // half second.
        page->setValueForKey("_magazineID", id);
        stack->pushViewController(page, false);
        EXPECT_TRUE(waitFor([&] { return page->videoDetailFrame() != nullptr; }));
        advance(0.5);
        return page;
    }

    // The goods row, scrolled into view.
    std::shared_ptr<kelvora::MagazineTableViewCell> row(MagazineViewController& page, int index) {
        // Goods rows are in section 1, since section 0 holds the header alone, so index is the
        // goods' position in the list.
        kit::IndexPath path = kit::IndexPath::forRow(index, 1);
        // Scrolling and laying out first gives cellForRow a cell to return, and the cast yields
        // null if the row holds another kind of cell.
        page.tableview()->scrollToRow(path, kit::TableViewScrollPosition::Middle, false);
        page.tableview()->layoutSubviews();
        return std::dynamic_pointer_cast<kelvora::MagazineTableViewCell>(page.tableview()->cellForRow(path));
    }

    bool isFavourite(int kind, const std::string& id) {
        // A fresh store over the server's database reads the favourite state as the server holds
        // it, not as the page shows it.
        return shop::FavouriteStore(server.database(), server.catalogue()).isFavourite(userId, kind, id);
    }
    long long favouriteCount(int kind, const std::string& id) {
        return shop::FavouriteStore(server.database(), server.catalogue()).count(kind, id);
    }

    std::shared_ptr<kelvora::StandInViewController> topStandIn() const {
        return std::dynamic_pointer_cast<kelvora::StandInViewController>(stack->topViewController());
    }
    // Moves the clock just past one transition so that pushes and pops finish.
    void finishTransitions() { advance(kit::ViewController::transitionDuration + 0.05); }

    std::shared_ptr<kit::NavigationController> stack;
};

TEST_F(MagazineViewControllerTest, TheArticleIsBuiltFromItsRecord) {
    auto page = open("1");  // goods 4, 8, 10 and 7
    auto header = page->videoDetailFrame();
    EXPECT_EQ(header->status()->title, "好物推荐  日本药妆店必买清单");
    EXPECT_FALSE(header->status()->videoSwitch);
    EXPECT_TRUE(kit::Touch::showsText(*window, "Kelvora推荐"));
    EXPECT_TRUE(kit::Touch::showsText(*window, "好物推荐  日本药妆店必买清单"));
    // Expected header height: 584 scaled by ratio(), plus the title and content heights, plus the
    // prompt text laid out at size 17 in the content width.
    double r = kelvora::ratio();
    double prompt = kelvora::DetailText::size("视频相关", 17, header->contentWidth()).height;
    EXPECT_DOUBLE_EQ(header->cellHeight(), 584 * r + header->titleRect().height() + header->contentRect().height() + prompt);
    EXPECT_GT(header->contentRect().height(), 0);

    ASSERT_EQ(page->goodsList().size(), 4u);
    const char* ids[] = {"4", "8", "10", "7"};
    for (int i = 0; i < 4; ++i) {
        auto model = page->goodsList()[static_cast<std::size_t>(i)]->status();
        // Rows are numbered from 1 in list order, and the goods ids follow article 1's order.
        EXPECT_EQ(model->number, std::to_string(i + 1));
        EXPECT_EQ(model->goodID, ids[i]);
    }
    auto cell = row(*page, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->numberLB()->text(), "1");
    EXPECT_EQ(cell->titleLB()->text(), "资生堂红腰子精华");
    EXPECT_EQ(cell->priceLB()->text(), "¥ 499.00");
    EXPECT_EQ(cell->lastPriceLB()->attributedText()->string(), "¥ 690.00");
    // The old price is struck through in its first attributed run.
    EXPECT_TRUE(cell->lastPriceLB()->attributedText()->runs().front().attributes.strikethrough);
    EXPECT_EQ(cell->buyBT()->currentTitle(), "立即购买");

    auto frame = page->goodsList()[0];
    double width = kit::Screen::main().width();
    // A goods row is the screen width plus 180 scaled, plus 20, plus its advert and price heights.
    // The image is 60 scaled narrower than the screen, and the buy button's right edge meets the
    // image's. The gap from the image's bottom to the button equals the gap from the button's
    // bottom to the row's end.
    EXPECT_DOUBLE_EQ(frame->cellHeight(), width + 180 * r + 20 + frame->contentRect().height() + frame->priceRect().height());
    EXPECT_DOUBLE_EQ(frame->imageRect().width(), width - 60 * r);
    EXPECT_DOUBLE_EQ(frame->buyRect().maxX(), frame->imageRect().maxX());
    EXPECT_DOUBLE_EQ(frame->buyRect().minY() - frame->imageRect().maxY(), frame->cellHeight() - frame->buyRect().maxY());
    // The table takes each row's height from that frame's cellHeight.
    EXPECT_DOUBLE_EQ(page->tableview()->rectForRow(kit::IndexPath::forRow(1, 1)).height(), page->goodsList()[1]->cellHeight());
}

// Records of the wrong shape show as text or not at all; nothing breaks.
TEST_F(MagazineViewControllerTest, RecordsOfTheWrongShapeShowAsTextOrNothing) {
    auto page = open("1");
    Value odd = Value::dictionary({{"goods_id", 42},
                                   {"goods_name", Value::null()},
                                   {"goods_price", 12.5},
                                   {"goods_marketprice", Value::null()},
                                   {"comment_num", 3},
                                   {"goods_collect", Value::null()},
                                   {"fav_goods", 1}});
    // takeReply replaces the page's content with this record: the goods list is rebuilt from
    // goodlist and the header title from nc_name.
    page->takeReply(Value::dictionary({{"list", Value::dictionary({{"nc_name", 7},
                                                                   {"goodlist", Value::array({odd, Value(5), Value::null()})}})}}));
    ASSERT_EQ(page->goodsList().size(), 1u) << "entries that are not records are left out";
    auto model = page->goodsList()[0]->status();
    EXPECT_EQ(model->goodID, "42");
    EXPECT_EQ(model->title, "");
    // Fields that are not text are read as text: 42 becomes "42", 12.5 shows as "¥ 12.5" without
    // padding to two decimals, null reads as empty, and a fav of 1 counts as true.
    EXPECT_EQ(model->price, "¥ 12.5");
    EXPECT_EQ(model->lastPrice, "");
    EXPECT_EQ(model->commentNum, "3");
    EXPECT_TRUE(model->fav);
    // The header title puts two spaces before the name; nothing comes before them here, so the
    // number 7 shows as "  7".
    EXPECT_EQ(page->videoDetailFrame()->status()->title, "  7");
    double r = kelvora::ratio();
    auto frame = page->goodsList()[0];
    EXPECT_TRUE(frame->contentRect().size == kit::Size{}) << "no advert text takes no room";
    // With no advert text, the image starts right below the row's top area, at 100 scaled plus 20.
    EXPECT_DOUBLE_EQ(frame->imageRect().minY(), 100 * r + 20);
    auto cell = row(*page, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->collectionBT()->isSelected());

    // A goodlist that is text, a list with no goodlist, and a list that is not a dictionary each
    // leave no goods rows.
    for (const Value& list : {Value::dictionary({{"goodlist", "1,2"}}), Value::dictionary(), Value("text")}) {
        page->takeReply(Value::dictionary({{"list", list}}));
        EXPECT_EQ(page->tableview()->numberOfRows(1), 0) << list.description();
        EXPECT_EQ(page->tableview()->numberOfRows(0), 1) << "the header alone";
    }
}

TEST_F(MagazineViewControllerTest, TwoQuickTapsOnAHeartEndInTheSecondTapsState) {
    logIn();
    auto page = open("2");  // goods 4, 6 and 5
    std::vector<Value> posted;
    auto owner = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(owner, kelvora::kLoveArticleNotification,
                                                         [&](const kit::Notification& n) { posted.push_back(n.object); });
    // Counting server requests from here lets the test wait for exactly the two taps' requests.
    long long before = serverRequests();
    ASSERT_TRUE(kit::Touch::tap(*page->loveArticleBT()));
    EXPECT_TRUE(page->loveArticleBT()->isSelected()) << "the heart shows the tap at once";
    ASSERT_TRUE(kit::Touch::tap(*page->loveArticleBT()));
    EXPECT_FALSE(page->loveArticleBT()->isSelected());
    ASSERT_TRUE(waitForServerRequests(before + 2));
    // Two taps send two requests, and the server ends holding the second tap's unmarked state.
    EXPECT_FALSE(isFavourite(4, "2")) << "the server keeps the last tap";
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back()["type"].intValue(), 0);
    EXPECT_EQ(posted.back()["id"].text(), "2");
    EXPECT_FALSE(page->loveArticleBT()->isSelected());

    // A goods row: one tap marks it and the row shows the server's count; two more end unmarked.
    auto cell = row(*page, 1);
    ASSERT_NE(cell, nullptr);
    // The server's count before the tap; once the favourite is saved, the row should show one
    // more.
    long long count = favouriteCount(1, "6");
    ASSERT_TRUE(kit::Touch::tap(*cell->collectionBT()));
    ASSERT_TRUE(waitFor([&] { return isFavourite(1, "6") && page->goodsList()[1]->status()->fav; }));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(page->goodsList()[1]->status()->collectionNum, std::to_string(count + 1));
    cell = row(*page, 1);
    EXPECT_TRUE(cell->collectionBT()->isSelected());
    EXPECT_EQ(cell->collectionBT()->currentTitle(), std::to_string(count + 1));
    before = serverRequests();
    // Three quick taps from marked: the first request goes out, the second change waits and is
    // replaced by the third. Only two requests reach the server, and the goods ends unmarked.
    ASSERT_TRUE(kit::Touch::tap(*cell->collectionBT()));
    ASSERT_TRUE(kit::Touch::tap(*cell->collectionBT()));
    ASSERT_TRUE(kit::Touch::tap(*cell->collectionBT()));
    ASSERT_TRUE(waitForServerRequests(before + 2));
    EXPECT_FALSE(isFavourite(1, "6"));
    EXPECT_FALSE(page->goodsList()[1]->status()->fav);
    EXPECT_FALSE(row(*page, 1)->collectionBT()->isSelected());
    // The shown count goes back to the value read before the first tap.
    EXPECT_EQ(page->goodsList()[1]->status()->collectionNum, std::to_string(count));
    EXPECT_EQ(serverRequests(), before + 2) << "a change not yet sent is replaced by the newer one";
}

// The shopper turns the article's heart on and off and leaves at once: the "off" waiting behind
// the first request still reaches the server after the page has gone.
TEST_F(MagazineViewControllerTest, TheLastTapReachesTheServerAfterThePageCloses) {
    logIn();
    auto page = open("2");
    // The probe holds every favourite request, so the second tap has to wait behind the first
    // while the page is closed.
    ActionProbe loves(server, "favorite.favAddOrRemove");
    loves.holdWhen([](const Value&) { return true; });
    ASSERT_TRUE(kit::Touch::tap(*page->loveArticleBT()));
    ASSERT_TRUE(waitFor([&] { return loves.count() == 1; }));
    ASSERT_TRUE(kit::Touch::tap(*page->loveArticleBT()));
    stack->popViewController(false);
    // The test's reference is dropped after the pop, so the pending tap cannot rely on the page.
    page.reset();
    advance(1);
    loves.release();
    ASSERT_TRUE(waitFor([&] { return loves.count() == 2; }));
    ASSERT_TRUE(waitForIdle());
    // The request the probe saw last is the second tap's, and the article ends not a favourite.
    EXPECT_EQ(loves.last()["am"].text(), "2");
    EXPECT_FALSE(isFavourite(4, "2"));
}

TEST_F(MagazineViewControllerTest, AHeartWhoseRequestFailsGoesBack) {
    logIn();
    auto page = open("2");
    // With a token the server does not know, each favourite request fails, so the heart first
    // shows the tap and then goes back.
    kit::UserDefaults::standard().setObject("UserToken", "unknown-token");  // the server no longer knows us
    auto cell = row(*page, 0);
    ASSERT_TRUE(kit::Touch::tap(*cell->collectionBT()));
    EXPECT_TRUE(cell->collectionBT()->isSelected());
    ASSERT_TRUE(waitFor([&] { return !cell->collectionBT()->isSelected(); }));
    ASSERT_TRUE(waitForIdle());
    // The failed request can present a login; it is dismissed if shown so that the article heart
    // can be tapped.
    if (stack->presentedViewController()) stack->dismissViewController(false);  // the login the server asked for
    advance(1);
    ASSERT_TRUE(kit::Touch::tap(*page->loveArticleBT()));
    ASSERT_TRUE(waitFor([&] { return !page->loveArticleBT()->isSelected(); }));
    EXPECT_FALSE(isFavourite(4, "2"));
}

// A goods row's heart whose request fails after the row was reused for another goods keeps that
// goods' heart: the failure restores the state of the goods tapped, not of the one now shown.
TEST_F(MagazineViewControllerTest, AFailedHeartLeavesARowReusedForOtherGoodsAlone) {
    logIn();
    // Goods 8, 10 and 7 start as favourites, so a row reused for any of them shows a selected
    // heart.
    for (const char* goods : {"8", "10", "7"})
        shop::FavouriteStore(server.database(), server.catalogue()).add(userId, 1, goods);
    auto page = open("1");  // goods 4, then 8, 10 and 7: favourites
    ActionProbe loves(server, "favorite.favAddOrRemove");
    // Every favourite request is held and then answered with 503, so the tap on goods 4 is still
    // pending when its cell is reused.
    loves.answerWith([](const Value&) { return shop::Reply::httpError(503, "busy"); });
    loves.holdWhen([](const Value&) { return true; });
    auto cell = row(*page, 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(kit::Touch::tap(*cell->collectionBT()));
    ASSERT_TRUE(waitFor([&] { return loves.count() == 1; }));
    int reused = 1;
    while (reused < 4 && row(*page, reused) != cell) ++reused;
    ASSERT_LT(reused, 4) << "the first row's cell serves another goods";
    ASSERT_NE(cell->shownGoodsID(), "4");
    ASSERT_TRUE(cell->collectionBT()->isSelected());
    loves.release();
    ASSERT_TRUE(waitFor([&] { return kelvora::FavouriteQueue::shared().sending() == 0; }));
    ASSERT_TRUE(waitForIdle());
    // After the failure the reused cell still shows its current goods as a favourite, and goods 4
    // was never saved.
    EXPECT_TRUE(cell->collectionBT()->isSelected()) << "goods " << cell->shownGoodsID() << " is a favourite";
    EXPECT_FALSE(isFavourite(1, "4"));
}

TEST_F(MagazineViewControllerTest, AGoodsBoughtFromTheArticleReachesTheCartAndTheCheckout) {
    auto page = open("1");
    ASSERT_TRUE(kit::Touch::tap(*row(*page, 0)->buyBT()));
    // Without a login no spec sheet is made, and a login controller is presented instead.
    EXPECT_EQ(page->goodsSpecView(), nullptr) << "buying asks for a login first";
    EXPECT_NE(stack->presentedViewController(), nullptr);
    stack->dismissViewController(false);
    advance(1);

    logIn();
    ASSERT_TRUE(kit::Touch::tap(*row(*page, 1)->buyBT()));  // goods 8
    auto first = page->goodsSpecView();
    ASSERT_NE(first, nullptr);
    // After the first sheet is closed, buying a different goods must build a new sheet.
    ASSERT_TRUE(kit::Touch::tap(*first->closeButton()));
    advance(0.5);
    ASSERT_TRUE(kit::Touch::tap(*row(*page, 0)->buyBT()));  // goods 4: another sheet
    auto sheet = page->goodsSpecView();
    ASSERT_NE(sheet, first);
    EXPECT_EQ(first->superview(), nullptr) << "the replaced sheet leaves the screen";
    EXPECT_EQ(sheet->sourceDic()["goodsid"].text(), "4");
    // Waits until the sheet has its goods id before confirming.
    ASSERT_TRUE(waitFor([&] { return !sheet->goodsId().empty(); }));
    ASSERT_TRUE(kit::Touch::tap(*sheet->confirmBT()));
    ASSERT_TRUE(waitFor([&] { return topStandIn() != nullptr; }));
    finishTransitions();
    // The cart line is read straight from the server's store once the checkout is shown.
    Value lines = shop::CartStore(server.database()).lines(userId);
    ASSERT_EQ(lines.count(), 1u);
    EXPECT_EQ(topStandIn()->sceneName(), "PayViewController");
    Value entry = topStandIn()->handedValues()["sourceDic"];
    EXPECT_EQ(entry["c"].text(), "order.index");
    EXPECT_EQ(entry["type"].text(), "1");
    EXPECT_EQ(entry["gdid"].text(), "4");
    EXPECT_EQ(entry["num"].text(), "1");

    stack->popViewController(false);
    finishTransitions();
    // Buying the goods whose sheet already exists reuses that sheet.
    ASSERT_TRUE(kit::Touch::tap(*row(*page, 0)->buyBT()));
    EXPECT_EQ(page->goodsSpecView(), sheet) << "the same goods keeps its sheet";
}

TEST_F(MagazineViewControllerTest, ARowOpensItsGoodsAndThePageGoesWithItsStack) {
    auto page = open("1");
    // Scrolls row 2 into view so the tap lands on a visible row.
    row(*page, 2);
    ASSERT_TRUE(kit::ListTouch::tapRow(*page->tableview(), kit::IndexPath::forRow(2, 1)));
    finishTransitions();
    ASSERT_NE(topStandIn(), nullptr);
    // Row 2 of article 1 is goods 10, which is handed to the goods page as goodID.
    EXPECT_EQ(topStandIn()->handedValues()["goodID"].text(), "10");
    stack->popViewController(false);
    finishTransitions();

    // Opening the share sheet gives the page a share view. After the pop and the reset both must
    // be freed, which would not happen if the sheet kept a strong reference back to the page.
    page->headerShareClick();
    std::weak_ptr<MagazineViewController> weakPage = page;
    std::weak_ptr<kelvora::ShareView> share = page->shareView();
    stack->popViewController(false);
    page.reset();
    finishTransitions();
    waitForIdle();
    EXPECT_TRUE(weakPage.expired()) << "the share sheet holds its page weakly";
    EXPECT_TRUE(share.expired());
}
