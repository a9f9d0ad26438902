// The checkout against the local shop server: the order it loads, the address and coupon it sends,
// one submission per tap, and the roads after the payment stand-ins answer.

#include <gmock/gmock.h>

#include "core/AppDelegate.h"
#include "kit/foundation/RunLoop.h"
#include "kit/services/LocalWechatService.h"
#include "kit/services/Services.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Application.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "ordering/CouponsTableViewCell.h"
#include "ordering/CouponsView.h"
#include "ordering/PaySuccesViewController.h"
#include "ordering/PayViewController.h"
#include "ordering/OrderingScenes.h"
#include "shopserver/Database.h"
#include "tests/ordering/WechatPayFixture.h"

using namespace kelvora;
using kit::Value;

namespace {

class PayViewControllerTest : public WechatPayFixture {
protected:
    PayViewControllerTest() {
        payAsTheShop();
        registerOrderingScenes();
        logIn();
    }

    // Inserts straight into the server's database, so the checkout sees the row on its first load.
    void putInCart(const std::string& goodsId, int num) {
        server.database().run("INSERT INTO cart (user_id, goods_id, num) VALUES (?, ?, ?)", {userId, goodsId, num});
    }
    void addAddress() {
        server.database().run("INSERT INTO addresses (user_id, true_name, mobile, area_info, address, is_default) "
                              "VALUES (?, '张三', '13800000000', '浙江省杭州市西湖区', '文三路1号', 1)",
                              {userId});
    }
    void grantCoupon(const std::string& couponId) {
        server.database().run("INSERT INTO user_coupons (user_id, coupon_id) VALUES (?, ?)", {userId, couponId});
    }
    // Counts every user's orders, so an order made under any account shows up.
    long long orders() { return server.database().queryOne("SELECT COUNT(*) AS n FROM orders")["n"].integerValue(); }
    // A coupon without a threshold worth more than any order: the checkout takes it, and the
    // order's amount is 0.00.
    void grantCouponForEverything(const std::string& couponId) {
        // The catalogue's coupon list is copied, extended and set back whole, so the added coupon
        // is there for the next checkout that loads coupons.
        Value coupons = server.catalogue().get("coupons").copy();
        coupons.append(Value::dictionary({{"coupon_id", couponId}, {"coupon_title", "免单券"}, {"coupon_price", "10000"},
                                          {"coupon_limit", "0"}, {"coupon_desc", "无门槛"}}));
        server.catalogue().set("coupons", coupons);
        grantCoupon(couponId);
    }

    // The checkout on a tab's stack, as the goods page or the cart opens it.
    std::shared_ptr<PayViewController> open(const Value& entry, int tab = 0) {
        // Each open builds a fresh tab bar of five stacks, each with a root screen, so tab
        // selection and stacks from an earlier open never carry over.
        tabs = kit::make<kit::TabBarController>();
        std::vector<std::shared_ptr<kit::ViewController>> stacks;
        for (int i = 0; i < 5; ++i) stacks.push_back(kit::make<kit::NavigationController>(kit::make<kit::ViewController>()));
        tabs->setViewControllers(stacks);
        tabs->setSelectedIndex(tab);
        window->setRootViewController(tabs);
        auto checkout = kit::make<PayViewController>();
        checkout->setValueForKey("_sourceDic", entry.copy());
        auto home = std::static_pointer_cast<kit::NavigationController>(stacks[tab]);
        home->topViewController()->setHidesBottomBarWhenPushed(true);  // as the openers do
        home->pushViewController(checkout, false);
        // Returns only after the table has four sections, the point from which the tests read
        // labels and tap.
        EXPECT_TRUE(waitFor([&] { return checkout->tableview() && checkout->tableview()->numberOfSections() == 4; }));
        return checkout;
    }
    // A buy-now entry: type "1", gdid "1" and the count; the cart entry below uses type "2" with a
    // store's sid instead.
    static Value buyNow(const std::string& num) {
        return Value::dictionary({{"c", "order.index"}, {"type", "1"}, {"num", num}, {"gdid", "1"}});
    }
    // Pay, choose the method, and wait for the payment application's confirm screen.
    void payWith(const char* method) {
        // Taps the pay button, then answers the method sheet with the given method.
        ASSERT_TRUE(kit::Touch::tapText(*window, "立即支付"));
        ASSERT_TRUE(kit::AlertAnswer::byTitle(method)) << lastAlert().description();
    }
    // Answers the payment application's confirm screen and waits for the provider's answer.
    void answerPayment(const char* button) {
        // Waits for a confirm screen or alert, answers it, then waits for the loop to idle and
        // advances a second so the provider's reply and the shop's answer come back.
        ASSERT_TRUE(waitFor([&] { return kit::AlertAnswer::frontmost() != nullptr; }));
        ASSERT_TRUE(kit::AlertAnswer::byTitle(button)) << lastAlert().description();
        ASSERT_TRUE(waitForIdle());
        advance(1);
    }

    std::shared_ptr<kit::TabBarController> tabs;
};

}  // namespace

TEST_F(PayViewControllerTest, BuyNowWithTheServersCouponIsOrderedAndPaidWithAlipay) {
    // The order's line ends up as goods 103, the goods put in the cart, but with count 2 from the
    // entry.
    putInCart("103", 1);
    addAddress();
    grantCoupon("1");
    auto checkout = open(buyNow("2"));
    // The totals shown before paying match the order stored after: 238.00 with a discount of 20.00
    // from coupon 1, whose threshold text is shown.
    EXPECT_EQ(checkout->numLB()->text(), "共计：2件");
    EXPECT_EQ(checkout->moneyLB()->text(), "合计：¥238.00");
    EXPECT_TRUE(kit::Touch::showsText(*window, "满99元可用"));
    // The checkout's sourceDic holds sid "0" for a buy-now entry that gave none.
    EXPECT_EQ(checkout->sourceDic()["sid"], Value("0"));

    payWith("支付宝");
    answerPayment("确认支付");
    ASSERT_EQ(orders(), 1);
    Value order = server.database().queryOne("SELECT * FROM orders");
    EXPECT_EQ(order["amount"].text(), "238.00");
    EXPECT_EQ(order["discount"].text(), "20.00");
    EXPECT_EQ(std::to_string(order["id"].integerValue()), checkout->orderID());
    Value line = server.database().queryOne("SELECT * FROM order_goods");
    EXPECT_EQ(line["goods_id"].text(), "103");
    EXPECT_EQ(line["num"].intValue(), 2);
    EXPECT_EQ(order["state"].intValue(), 20) << "the shop took Alipay's notification";
    auto stack = checkout->navigationController();
    ASSERT_TRUE(stack);
    // After success the checkout's stack has the result page on top, for the same order id.
    auto success = std::dynamic_pointer_cast<PaySuccesViewController>(stack->topViewController());
    ASSERT_TRUE(success);
    EXPECT_EQ(success->orderID(), checkout->orderID());
}

TEST_F(PayViewControllerTest, CartCheckoutOfOneStorePaidWithWechat) {
    putInCart("101", 1);
    putInCart("201", 2);
    addAddress();
    // A cart checkout of store 4 only: the stored order carries the shown 443.12 including 47.12
    // tax, and one of the two cart rows is left afterwards.
    auto checkout = open(Value::dictionary({{"c", "order.index"}, {"type", "2"}, {"sid", "4"}}));
    EXPECT_EQ(checkout->moneyLB()->text(), "合计：¥443.12");
    EXPECT_TRUE(kit::Touch::showsText(*window, "暂无优惠劵"));
    payWith("微信支付");
    answerPayment("确认支付");
    Value order = server.database().queryOne("SELECT * FROM orders");
    EXPECT_EQ(order["amount"].text(), "443.12");
    EXPECT_EQ(order["tax"].text(), "47.12");
    EXPECT_EQ(order["state"].intValue(), 20);
    EXPECT_EQ(server.database().queryOne("SELECT COUNT(*) AS n FROM cart")["n"].intValue(), 1);
}

TEST_F(PayViewControllerTest, WithoutAnAddressNothingIsSent) {
    putInCart("103", 1);
    auto checkout = open(buyNow("1"));
    // With no address the address row asks for one, and paying stops at an alert before any order
    // is made.
    EXPECT_TRUE(kit::Touch::showsText(*window, "＋ 添加收货地址"));
    ASSERT_TRUE(kit::Touch::tapText(*window, "立即支付"));
    EXPECT_EQ(lastAlert()["message"], Value("请添加地址"));
    kit::AlertAnswer::byTitle("确定");
    EXPECT_EQ(orders(), 0);
}

TEST_F(PayViewControllerTest, TheCouponChooserMarksTheCurrentCouponAndTheOneChosenIsOrdered) {
    putInCart("103", 1);
    addAddress();
    grantCoupon("1");
    grantCoupon("3");
    auto checkout = open(buyNow("2"));
    // The checkout has chosen a coupon itself; its name is what the chooser should show ticked.
    ASSERT_TRUE(checkout->couponDic().isDictionary());
    const std::string current = checkout->couponDic()["coupon_name"].stringValue();
    ASSERT_TRUE(kit::Touch::tapText(*window, "优惠券"));
    auto chooser = checkout->couponsView();
    ASSERT_TRUE(chooser);
    auto table = chooser->tableview();
    // Both granted coupons are listed, each with a check button, ticked only on the current one.
    ASSERT_EQ(table->numberOfRows(0), 2);
    std::string other;
    for (int row = 0; row < 2; ++row) {
        auto cell = std::dynamic_pointer_cast<CouponsTableViewCell>(table->cellForRow({0, row}));
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->checkBT()->isHidden());
        bool isCurrent = cell->titleLabel()->text() == current;
        EXPECT_EQ(cell->checkBT()->isSelected(), isCurrent) << cell->titleLabel()->text();
        if (!isCurrent) other = cell->titleLabel()->text();
    }
    // Choosing the other coupon and confirming replaces couponDic, and the order's discount is
    // that coupon's amount with ".00" added.
    ASSERT_TRUE(kit::Touch::tapText(*window, other));
    ASSERT_TRUE(kit::Touch::tapText(*window, "确定"));
    advance(1);
    EXPECT_EQ(checkout->couponDic()["coupon_name"].stringValue(), other);
    const std::string amount = checkout->couponDic()["coupon_amount"].stringValue();

    payWith("支付宝");
    answerPayment("确认支付");
    ASSERT_EQ(orders(), 1);
    Value order = server.database().queryOne("SELECT * FROM orders");
    EXPECT_EQ(order["discount"].text(), amount + ".00");
}

TEST_F(PayViewControllerTest, TheCouponChooserLeavesWithTheCheckout) {
    putInCart("103", 1);
    addAddress();
    grantCoupon("1");
    auto checkout = open(buyNow("1"));
    ASSERT_TRUE(kit::Touch::tapText(*window, "优惠券"));
    auto chooser = checkout->couponsView();
    ASSERT_TRUE(chooser);
    auto stack = checkout->navigationController();
    // The chooser sits on the navigation controller's view, not the checkout's, so popping the
    // checkout must take it away too.
    ASSERT_EQ(chooser->superviewPointer(), stack->view().get());
    stack->popViewController(false);
    advance(1);
    EXPECT_EQ(chooser->superviewPointer(), nullptr);
}

TEST_F(PayViewControllerTest, TheCouponIsSentAsTheShoppersOwnCouponLine) {
    // Another shopper's line comes first, so the shopper's line and the coupon have different ids.
    long long other = server.createUser("13700000001", "pass-word-3");
    server.database().run("INSERT INTO user_coupons (user_id, coupon_id) VALUES (?, '1')", {other});
    putInCart("103", 1);
    addAddress();
    grantCoupon("1");
    auto checkout = open(buyNow("2"));
    ASSERT_TRUE(checkout->couponDic().isDictionary());
    const std::string amount = checkout->couponDic()["coupon_amount"].stringValue();

    payWith("支付宝");
    answerPayment("确认支付");
    ASSERT_EQ(orders(), 1) << lastAlert().description();
    EXPECT_EQ(server.database().queryOne("SELECT discount FROM orders")["discount"].text(), amount + ".00");
    auto couponState = [&](long long user) {
        return server.database().queryOne("SELECT state FROM user_coupons WHERE user_id = ?", {user})["state"].intValue();
    };
    // State 1 marks the spent coupon line; only the shopper's own row changes, which tells the
    // line id apart from the coupon id.
    EXPECT_EQ(couponState(userId), 1);
    EXPECT_EQ(couponState(other), 0) << "another shopper's coupon was spent";
}

TEST_F(PayViewControllerTest, NoOrderIsMadeWhenThePaymentCannotStart) {
    putInCart("103", 1);
    addAddress();
    auto wechat = kit::Services::local<kit::LocalWechatService>(kit::Services::wechat());
    ASSERT_TRUE(wechat);
    // Each case ends before any request: the sheet cancelled, or WeChat reported not installed or
    // without its interface, both giving the same alert.
    struct Case {
        const char* what;
        bool installed, supported;
        const char* choice;
        const char* message;  // of the alert that follows, or null
    } cases[] = {
        {"the sheet cancelled", true, true, "取消", nullptr},
        {"WeChat not installed", false, true, "微信支付", "请检查微信是否已安装"},
        {"WeChat without its interface", true, false, "微信支付", "请检查微信是否已安装"},
    };
    auto checkout = open(buyNow("1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wechat->setInstalled(c.installed);
        wechat->setApiSupported(c.supported);
        // Requests are counted per case, so any request sent shows up, along with any order made
        // or a submitting flag left set.
        long long sent = serverRequests();
        ASSERT_TRUE(kit::Touch::tapText(*window, "立即支付"));
        ASSERT_TRUE(kit::AlertAnswer::byTitle(c.choice));
        ASSERT_TRUE(waitForIdle());
        if (c.message) {
            EXPECT_EQ(lastAlert()["message"], Value(c.message));
            kit::AlertAnswer::byTitle("确定");
        } else {
            EXPECT_TRUE(lastAlert().isNil());
        }
        EXPECT_EQ(serverRequests(), sent);
        EXPECT_EQ(orders(), 0);
        EXPECT_FALSE(checkout->submitting());
    }
    wechat->setInstalled(true);
    wechat->setApiSupported(true);
}

TEST_F(PayViewControllerTest, ASecondChoiceWhileTheFirstIsOnItsWayMakesNoSecondOrder) {
    putInCart("103", 1);
    addAddress();
    auto checkout = open(buyNow("1"));
    ASSERT_TRUE(kit::Touch::tapText(*window, "立即支付"));
    ASSERT_TRUE(kit::AlertAnswer::byTitle("支付宝"));
    // The checkout is still submitting after the first choice; the second tap and choice make no
    // second order, and cancelling the one payment leaves exactly one.
    EXPECT_TRUE(checkout->submitting());
    ASSERT_TRUE(kit::Touch::tapText(*window, "立即支付"));
    ASSERT_TRUE(kit::AlertAnswer::byTitle("支付宝"));
    answerPayment("取消");
    EXPECT_EQ(orders(), 1);
}

TEST_F(PayViewControllerTest, AFailedPaymentLeadsToTheUnpaidOrderOnTheUserCentreTab) {
    putInCart("103", 1);
    addAddress();
    auto checkout = open(buyNow("1"));
    // Cancelling fails the payment after the order was made: an alert, then the user-centre tab
    // with its root, the list at typeIndex "1" and the order's detail, while the home stack is
    // back at its root.
    payWith("支付宝");
    answerPayment("取消");
    EXPECT_EQ(lastAlert()["message"], Value("支付失败"));
    kit::AlertAnswer::byTitle("确定");
    EXPECT_EQ(tabs->selectedIndex(), 4);
    auto centre = std::static_pointer_cast<kit::NavigationController>(tabs->viewControllers()[4]);
    ASSERT_EQ(centre->viewControllers().size(), 3u);
    EXPECT_EQ(centre->viewControllers()[1]->valueForKey("typeIndex"), Value("1"));
    EXPECT_EQ(centre->viewControllers()[2]->valueForKey("orderID"), Value(checkout->orderID()));
    auto home = std::static_pointer_cast<kit::NavigationController>(tabs->viewControllers()[0]);
    EXPECT_EQ(home->viewControllers().size(), 1u);
}

TEST_F(PayViewControllerTest, APaymentAlipayDidNotAnswerIsBeingConfirmedOnTheOrderItself) {
    // The Alipay gateway is pointed at a route that answers 502, so no result comes back for a
    // payment whose order already exists.
    server.registry().addRoute("POST", "/alipay/test", [](shop::Request&) { return shop::Reply::raw(502, "text/plain", ""); });
    kit::Config::shared().set("alipay.gateway", server.baseAddress() + "alipay/test");
    putInCart("103", 1);
    addAddress();
    auto checkout = open(buyNow("1"));
    payWith("支付宝");
    answerPayment("确认支付");
    ASSERT_TRUE(waitFor([&] { return !lastAlert().isNil(); }));
    // Without an answer the checkout says the result is being confirmed and leads to the order's
    // detail on tab 4.
    EXPECT_EQ(lastAlert()["message"], Value("支付结果确认中，请稍后在我的订单中查看"));
    kit::AlertAnswer::byTitle("确定");
    auto centre = std::static_pointer_cast<kit::NavigationController>(tabs->viewControllers()[4]);
    EXPECT_EQ(centre->topViewController()->valueForKey("orderID"), Value(checkout->orderID())) << "where its state shows";
}

// The order is made before its payment starts: a payment that cannot start (after the alert
// that says why, for WeChat Pay with its diagnostic log) leads to that order on the user-centre
// tab, where it can be paid, instead of a checkout whose goods have left the cart.
TEST_F(PayViewControllerTest, APaymentThatCannotStartLeadsToTheOrderItMade) {
    struct Case {
        const char* what;
        const char* method;
        std::function<void()> arrange;
        const char* says;
    };
    const Case cases[] = {
        {"WeChat Pay's unified order unanswered", "微信支付",
         [] { kit::Config::shared().set("wxpay.endpoint", closedAddress()); }, "获取prepayid失败"},
        {"WeChat Pay's unified order refused", "微信支付", [&] { answerWith(500, "服务器内部错误"); }, "接口返回错误"},
        {"no Alipay key", "支付宝", [] { kit::Config::shared().set("alipay.privatekey", ""); }, "缺少支付密钥，无法支付。"},
        {"an Alipay amount of 0.00 after a coupon", "支付宝", [&] { grantCouponForEverything("90"); }, "订单金额有误，无法支付。"},
        {"a WeChat Pay amount of 0.00 after a coupon", "微信支付", [&] { grantCouponForEverything("91"); },
         "订单金额有误，无法支付。"},
    };
    addAddress();
    // made counts orders across cases, since each case leaves its order in the database.
    long long made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case arranges its failure first, then refills the cart and opens a new checkout, so
        // a coupon granted here is seen when that checkout loads.
        c.arrange();
        putInCart("103", 1);
        auto checkout = open(buyNow("1"));
        payWith(c.method);
        ASSERT_TRUE(waitFor([&] { return !lastAlert().isNil(); }));
        // The message is matched as a substring, since the WeChat Pay alerts carry a diagnostic
        // log after the reason.
        EXPECT_THAT(lastAlert()["message"].stringValue(), ::testing::HasSubstr(c.says));
        kit::AlertAnswer::byTitle("确定");
        EXPECT_EQ(orders(), ++made);
        EXPECT_EQ(tabs->selectedIndex(), 4);
        auto centre = std::static_pointer_cast<kit::NavigationController>(tabs->viewControllers()[4]);
        ASSERT_EQ(centre->viewControllers().size(), 3u);
        EXPECT_EQ(centre->viewControllers()[1]->valueForKey("typeIndex"), Value("1"));
        EXPECT_EQ(centre->topViewController()->valueForKey("orderID"), Value(checkout->orderID()));
        EXPECT_FALSE(checkout->orderID().empty());
        // The detail shows its own pay button once loaded, so the order can be paid from there.
        ASSERT_TRUE(waitFor([&] { return kit::Touch::showsText(*window, "立即支付"); })) << "where it can be paid";
        // The unified-order endpoint is pointed back and the tools configured again before the
        // next case.
        useEndpoint("pay/unifiedorder");
        tools.configure();
    }
}

// A result of a payment the checkout did not start is another screen's to tell: the checkout
// says nothing and stays. Its road to the orders without an order opens only the order list.
TEST_F(PayViewControllerTest, AnotherScreensResultLeavesTheCheckoutAndAFailureBeforeAnyOrderOpensOnlyTheOrderList) {
    putInCart("103", 1);
    auto checkout = open(buyNow("1"));
    // A failure result for a payment this checkout never started raises no alert, keeps tab 0 and
    // leaves the checkout on top.
    checkout->getOrderPayResult(Value("alipayFail"));
    EXPECT_TRUE(lastAlert().isNil());
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(checkout->navigationController()->topViewController(), checkout);
    // With an empty order id the failure road pushes only the order list, leaving two screens on
    // the user-centre stack.
    checkout->payFailurewithOrderID("");
    auto centre = std::static_pointer_cast<kit::NavigationController>(tabs->viewControllers()[4]);
    EXPECT_EQ(centre->viewControllers().size(), 2u);
}

TEST_F(PayViewControllerTest, TheFailureRoadFromTheUserCentresOwnStackEndsOnTheUnpaidOrderWhichCanBePaidThere) {
    putInCart("103", 1);
    addAddress();
    // Opened on tab 4's own stack; after the failure that stack holds its root, the list and the
    // detail, the checkout no longer among them.
    auto checkout = open(buyNow("1"), 4);
    payWith("支付宝");
    answerPayment("取消");
    kit::AlertAnswer::byTitle("确定");
    EXPECT_EQ(tabs->selectedIndex(), 4);
    auto centre = std::static_pointer_cast<kit::NavigationController>(tabs->viewControllers()[4]);
    ASSERT_EQ(centre->viewControllers().size(), 3u) << "the order list and the detail stay";
    EXPECT_EQ(centre->viewControllers()[1]->valueForKey("typeIndex"), Value("1"));
    auto detail = centre->topViewController();
    EXPECT_EQ(detail->valueForKey("orderID"), Value(checkout->orderID()));
    ASSERT_TRUE(waitFor([&] { return kit::Touch::showsText(*window, "立即支付"); }));

    // Paying again from the detail with WeChat Pay pushes the result page above it, marks the
    // order paid (state 20) and keeps the detail third on the stack.
    ASSERT_TRUE(kit::Touch::tapText(*window, "立即支付"));
    ASSERT_TRUE(kit::AlertAnswer::byTitle("微信支付")) << lastAlert().description();
    answerPayment("确认支付");
    ASSERT_TRUE(waitFor([&] { return std::dynamic_pointer_cast<PaySuccesViewController>(centre->topViewController()) != nullptr; }))
        << "the order list beneath shows the payment's success";
    EXPECT_EQ(server.database().queryOne("SELECT state FROM orders")["state"].intValue(), 20);
    EXPECT_EQ(centre->viewControllers()[2], detail);
    // Popping the result page shows the detail again, whose title turns to the paid order's state
    // text.
    centre->popViewController(false);
    EXPECT_TRUE(waitFor([&] { return detail->title() == "待发货"; })) << "shown again, the detail shows the paid order";
}
