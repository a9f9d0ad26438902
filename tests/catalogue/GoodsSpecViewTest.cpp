/*
 * Drives the goods specification sheet against the local shop server. Opening the sheet with a
 * goods id loads a variant record, and tapping a spec value button asks again for the chosen
 * variant. The counting view bounds the quantity, and confirm adds the variant to the cart and
 * reports to the delegate. Owner counts those reports, open() shows the sheet and waits for the
 * first record, and valueButton finds a spec button by its title. Tests change the shop.endpoint
 * config or use ActionProbe to hold, refuse or count cart.add requests.
 */
#include "catalogue/GoodsSpecView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/CountingNumView.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Config.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Touch.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "shopserver/CartStore.h"
#include "shopserver/Reply.h"
#include "shopserver/Request.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/ShopFixture.h"

using kelvora::GoodsSpecView;
using kit::Value;

namespace {

// Counts each add-to-cart report that the sheet sends to its delegate.
struct Owner : kelvora::GoodsSpecDelegate {
    int reports = 0;
    void goodsSpecAddShopCart(GoodsSpecView&) override { ++reports; }
};

}  // namespace

class GoodsSpecViewTest : public ShopFixture {
protected:
    // The request params are the action name c and goodsid. The method waits until the first reply
    // sets a non-empty goodsId, then calls advance(0.2) before the tests touch the sheet.
    std::shared_ptr<GoodsSpecView> open(const std::string& goodsId) {
        auto sheet = kit::make<GoodsSpecView>(root->view()->bounds(),
                                              Value::dictionary({{"c", "goods.addToCart"}, {"goodsid", goodsId}}));
        sheet->setDelegate(owner);
        root->view()->addSubview(sheet);
        sheet->show();
        EXPECT_TRUE(waitFor([&] { return !sheet->goodsId().empty(); }));
        advance(0.2);
        return sheet;
    }

    // Returns null when no subview of the scroll view is a button with that title.
    std::shared_ptr<kit::Button> valueButton(GoodsSpecView& sheet, const std::string& title) {
        for (const auto& view : sheet.scrollview()->subviews()) {
            auto button = std::dynamic_pointer_cast<kit::Button>(view);
            if (button && button->currentTitle() == title) return button;
        }
        return nullptr;
    }

    // A fresh Owner for each test, so reports always starts at 0.
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

TEST_F(GoodsSpecViewTest, ShowsTheRecordAndReloadsAfterAValueTap) {
    // Goods 1 answers with variant 101, where M号 is chosen and the limit is 5. Tapping XL号 sends
    // goodsid 1, cmid 1 and specid as a pretty-printed JSON array of the chosen value ids. The
    // reply's variant 103 then becomes goodsId and moves the selection.
    auto sheet = open("1");
    EXPECT_EQ(sheet->goodsId(), "101");
    EXPECT_EQ(sheet->titleLable()->text(), "花王妙而舒纸尿裤 54片");
    EXPECT_EQ(sheet->priceDetailLabel()->displayedText(), "¥ 109.00    (库存17件)");
    EXPECT_EQ(sheet->selectDetialLable()->text(), "已选：M号");
    ASSERT_NE(valueButton(*sheet, "M号"), nullptr);
    EXPECT_TRUE(valueButton(*sheet, "M号")->isSelected());
    EXPECT_FALSE(valueButton(*sheet, "XL号")->isSelected());
    EXPECT_EQ(sheet->limitLabel()->text(), "限购5件");

    ASSERT_TRUE(kit::Touch::tap(*valueButton(*sheet, "XL号")));
    ASSERT_TRUE(waitFor([&] { return sheet->goodsId() == "103"; }));
    EXPECT_EQ(sheet->sourceDic()["goodsid"].text(), "1");
    EXPECT_EQ(sheet->sourceDic()["cmid"].text(), "1");
    EXPECT_EQ(sheet->sourceDic()["specid"].text(), "[\n  \"3\"\n]");
    EXPECT_EQ(sheet->selectDetialLable()->text(), "已选：XL号");
    EXPECT_TRUE(valueButton(*sheet, "XL号")->isSelected());
}

TEST_F(GoodsSpecViewTest, QuantityIsBoundedAndResetByANewRecord) {
    auto sheet = open("1");
    auto plus = sheet->countingView()->plus();
    // Eight plus taps stop at the purchase limit of 5. A new variant record resets the quantity to
    // 1 in both num and the counting view.
    for (int i = 0; i < 8; ++i) kit::Touch::tap(*plus);
    EXPECT_EQ(sheet->num(), "5");  // the purchase limit
    ASSERT_TRUE(kit::Touch::tap(*valueButton(*sheet, "L号")));
    ASSERT_TRUE(waitFor([&] { return sheet->goodsId() == "102"; }));
    EXPECT_EQ(sheet->num(), "1");
    EXPECT_EQ(sheet->countingView()->currentNum().stringValue(), "1");
}

TEST_F(GoodsSpecViewTest, ConfirmPutsTheChosenVariantInTheCartAndTellsTheOwner) {
    logIn();
    auto sheet = open("1");
    // XL号 and one plus tap give quantity 2 of variant 103, which must be the last cart line among
    // the three variants.
    kit::Touch::tap(*valueButton(*sheet, "XL号"));
    ASSERT_TRUE(waitFor([&] { return sheet->goodsId() == "103"; }));
    kit::Touch::tap(*sheet->countingView()->plus());
    ASSERT_TRUE(kit::Touch::tap(*sheet->confirmBT()));
    ASSERT_TRUE(waitFor([&] { return owner->reports == 1; }));
    shop::CartStore cart(server.database());
    Value line = cart.lastLineOf(userId, Value::array({"101", "102", "103"}));
    EXPECT_EQ(line["goods_id"].text(), "103");
    EXPECT_EQ(line["num"].integerValue(), 2);
}

// A double tap on "确定": the cart gets the quantity once and the owner hears once; once the
// answer (or a refusal) is in, the sheet takes the next confirm.
TEST_F(GoodsSpecViewTest, OneCartAddAtATime) {
    logIn();
    auto sheet = open("1");
    shop::CartStore cart(server.database());
    ActionProbe adds(server, "cart.add");
    // Each round holds cart.add, taps confirm, waits until the add has reached the server, and
    // taps again while it is still held. Then it releases. The add count rises by one, and the
    // owner hears only in the answered round. The first round is refused with HTTP 503, so a
    // refusal must also leave the sheet ready for the next confirm.
    for (bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "answered");
        adds.holdWhen([](const Value&) { return true; });
        if (refused) adds.answerWith([](const Value&) { return shop::Reply::httpError(503, "busy"); });
        else adds.answerWith({});
        std::size_t sent = adds.count();
        int reports = owner->reports;
        ASSERT_TRUE(kit::Touch::tap(*sheet->confirmBT()));
        ASSERT_TRUE(waitFor([&] { return adds.count() == sent + 1; }));
        ASSERT_TRUE(kit::Touch::tap(*sheet->confirmBT()));
        adds.release();
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(adds.count(), sent + 1);
        EXPECT_EQ(owner->reports, reports + (refused ? 0 : 1));
        // show() is called again so the next round starts from a shown sheet.
        sheet->show();
        advance(1);
    }
    // Only the answered round added, so the quantity is 1. One more confirm makes it 2, and
    // reports reaches 2.
    EXPECT_EQ(cart.lastLineOf(userId, Value::array({"101"}))["num"].integerValue(), 1);
    ASSERT_TRUE(kit::Touch::tap(*sheet->confirmBT()));
    ASSERT_TRUE(waitFor([&] { return owner->reports == 2; }));
    EXPECT_EQ(cart.lastLineOf(userId, Value::array({"101"}))["num"].integerValue(), 2);
}

TEST_F(GoodsSpecViewTest, ConfirmBeforeAnyRecordDoesNothing) {
    // The endpoint points where the record request fails. A confirm made while no record has
    // arrived must neither report nor set a goods id.
    kit::Config::shared().set("shop.endpoint", "http://127.0.0.1:1/index.php");
    auto sheet = kit::make<GoodsSpecView>(root->view()->bounds(),
                                          Value::dictionary({{"c", "goods.addToCart"}, {"goodsid", "1"}}));
    sheet->setDelegate(owner);
    root->view()->addSubview(sheet);
    sheet->show();
    sheet->confirmClick();
    advance(1);
    ASSERT_TRUE(waitForIdle());  // the record request has failed
    EXPECT_EQ(owner->reports, 0);
    EXPECT_TRUE(sheet->goodsId().empty());
}

TEST_F(GoodsSpecViewTest, OnlyTheNewestReplyIsApplied) {
    auto sheet = open("1");
    // The first choice (L号) goes to a slow server and is answered after the second (XL号).
    shop::ShopServer slow(testServerOptions());
    // The slow server answers after 300 ms with variant 102, which would undo the XL号 choice if it
    // were applied.
    slow.registry().addAction("goods.addToCart", [](shop::Request&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return shop::Reply::success().list(Value::dictionary({{"goods_commonid", "1"}, {"goods_id", "102"}}));
    });
    ASSERT_TRUE(slow.start(0));
    // The test relies on each click reading the endpoint when it sends, so L号 goes to the slow
    // server and XL号 to the main one.
    kit::Config::shared().set("shop.endpoint", slow.endpoint());
    // buttonClick is called directly, so both requests leave back to back without waiting for
    // touch handling.
    sheet->buttonClick(*valueButton(*sheet, "L号"));
    kit::Config::shared().set("shop.endpoint", server.endpoint());
    sheet->buttonClick(*valueButton(*sheet, "XL号"));
    ASSERT_TRUE(waitFor([&] { return sheet->goodsId() == "103"; }));
    ASSERT_TRUE(waitForIdle());  // the late reply has arrived meanwhile
    EXPECT_EQ(sheet->goodsId(), "103");
}

TEST_F(GoodsSpecViewTest, ARecordWithoutGroupsPutsTheQuantityOnThePanel) {
    // A record with no spec groups and a stock of 0. The counting view moves onto foldsView, the
    // selection and limit labels stay empty, and plus cannot raise the quantity above 1.
    server.registry().addAction("goods.addToCart", [](shop::Request&) {
        return shop::Reply::success().list(Value::dictionary({{"goods_commonid", "9"}, {"goods_id", "901"},
                                                              {"goods_name", "单品"}, {"goods_price", "10.00"},
                                                              {"goods_storage", "0"}}));
    });
    auto sheet = open("9");
    EXPECT_EQ(sheet->countingView()->superview(), sheet->foldsView());
    EXPECT_EQ(sheet->selectDetialLable()->text(), "");
    EXPECT_EQ(sheet->limitLabel()->text(), "");
    kit::Touch::tap(*sheet->countingView()->plus());
    EXPECT_EQ(sheet->num(), "1");  // no stock: plus never raises the quantity
}
