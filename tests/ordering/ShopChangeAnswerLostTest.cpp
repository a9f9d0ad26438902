// A change to the shop whose answer the network lost: the shop acted on it, then the kept-alive
// connection closed without a byte of the answer. The change went out once (the transport never
// sends it again, so the shop never refuses a copy of it), and the screen leads to where the
// change would show: the cart is read again after cart.add; the order list's unpaid tab opens
// after order.ordersub.

#include <gtest/gtest.h>

#include "app/MainStoryboard.h"
#include "catalogue/GoodsDetailViewController.h"
#include "catalogue/GoodsSpecView.h"
#include "kit/foundation/Config.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "ordering/MyOrderViewController.h"
#include "ordering/PayViewController.h"
#include "shopserver/Database.h"
#include "tests/support/AnswerDroppingProxy.h"
#include "tests/support/ShopFixture.h"

using namespace kelvora;
using kit::Value;

namespace {

// Every shop request goes through the proxy, so a test can drop the answer to one named action and
// count how often each action arrived.
class ShopChangeAnswerLostTest : public ShopFixture {
protected:
    ShopChangeAnswerLostTest() {
        registerMainStoryboard();
        kit::Config::shared().set("shop.endpoint", proxy.url("/index.php"));
        logIn();
    }

    // COALESCE makes an empty cart read as 0 rather than null.
    long long inCart(const std::string& goodsId) {
        return server.database()
            .queryOne("SELECT COALESCE(SUM(num), 0) AS n FROM cart WHERE user_id = ? AND goods_id = ?", {userId, goodsId})["n"]
            .integerValue();
    }
    long long orders() { return server.database().queryOne("SELECT COUNT(*) AS n FROM orders")["n"].integerValue(); }
    // Five tabs, each a navigation stack, the screen pushed on the first as the application opens it.
    std::shared_ptr<kit::NavigationController> showOnFirstTab(const std::shared_ptr<kit::ViewController>& screen) {
        tabs = kit::make<kit::TabBarController>();
        std::vector<std::shared_ptr<kit::ViewController>> stacks;
        for (int i = 0; i < 5; ++i) stacks.push_back(kit::make<kit::NavigationController>(kit::make<kit::ViewController>()));
        tabs->setViewControllers(stacks);
        window->setRootViewController(tabs);
        auto home = std::static_pointer_cast<kit::NavigationController>(stacks[0]);
        // This is set on the stack's root screen before the tested screen is pushed on top.
        home->topViewController()->setHidesBottomBarWhenPushed(true);
        home->pushViewController(screen, false);
        return home;
    }

    // The base fixture's server is built before this member, so its address is available here.
    AnswerDroppingProxy proxy{server.baseAddress()};
    std::shared_ptr<kit::TabBarController> tabs;
};

}  // namespace

TEST_F(ShopChangeAnswerLostTest, OneTapOnAddToCartLeavesOneInTheCart) {
    auto page = kit::Storyboard::main()->instantiateAs<GoodsDetailViewController>("GoodsDetailViewController");
    page->setValueForKey("_goodID", "1");
    showOnFirstTab(page);
    // A visible bottom bar is taken as the sign that the goods page has loaded.
    ASSERT_TRUE(waitFor([&] { return !page->bottomView()->isHidden(); }));
    page->addCartClick();
    auto sheet = page->goodsSpecView();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitFor([&] { return !sheet->goodsId().empty(); }));
    ASSERT_EQ(sheet->num(), "1");
    const std::string goodsId = sheet->goodsId();
    // Only the next cart.add loses its answer; the shop still applies the add.
    proxy.dropNext("cart.add");

    sheet->confirmClick();

    // The success alert appears only after the cart is read again, since the add's own answer
    // never arrives.
    ASSERT_TRUE(waitFor([&] { return !lastAlert().isNil(); })) << "the cart read again holds the goods";
    EXPECT_EQ(lastAlert()["message"].text(), "加入购物车成功");
    EXPECT_EQ(inCart(goodsId), 1);
    // Exactly one cart.add arrived, so the request was not sent a second time.
    EXPECT_EQ(proxy.receivedAction("cart.add"), 1) << "the add went out once";
    EXPECT_GE(proxy.receivedAction("cart.index"), 1) << "the cart was read again";
    // The sheet's adding flag must be cleared, so a later tap is not blocked.
    EXPECT_FALSE(sheet->adding());
}

TEST_F(ShopChangeAnswerLostTest, OneTapOnPayMakesOneOrderAndLeadsToTheUnpaidOrders) {
    // A cart line and a default address are seeded so that the checkout has something to settle.
    server.database().run("INSERT INTO cart (user_id, goods_id, num) VALUES (?, '103', 1)", {userId});
    server.database().run("INSERT INTO addresses (user_id, true_name, mobile, area_info, address, is_default) "
                          "VALUES (?, '张三', '13800000000', '浙江省杭州市西湖区', '文三路1号', 1)",
                          {userId});
    auto checkout = kit::make<PayViewController>();
    checkout->setValueForKey("_sourceDic",
                             Value::dictionary({{"c", "order.index"}, {"type", "1"}, {"num", "1"}, {"gdid", "1"}}));
    auto home = showOnFirstTab(checkout);
    // Four sections are taken as a fully loaded checkout before the answer is dropped.
    ASSERT_TRUE(waitFor([&] { return checkout->tableview() && checkout->tableview()->numberOfSections() == 4; }));
    proxy.dropNext("order.ordersub");

    ASSERT_TRUE(kit::Touch::tapText(*window, "立即支付"));
    // Choosing Alipay submits order.ordersub, whose answer the proxy drops.
    ASSERT_TRUE(kit::AlertAnswer::byTitle("支付宝"));
    ASSERT_TRUE(waitForIdle());

    EXPECT_EQ(orders(), 1);
    EXPECT_EQ(proxy.receivedAction("order.ordersub"), 1) << "the order went out once";
    // The screen must say the order is being confirmed, not report that there is nothing to
    // settle.
    EXPECT_EQ(lastAlert()["message"].stringValue(), "订单提交结果确认中，请在待付款订单中查看") << "never 没有可结算的商品";
    kit::AlertAnswer::byTitle("确定");
    // Index 4 is the fifth of the five tabs built by showOnFirstTab.
    EXPECT_EQ(tabs->selectedIndex(), 4);
    auto centre = std::static_pointer_cast<kit::NavigationController>(tabs->viewControllers()[4]);
    auto list = std::dynamic_pointer_cast<MyOrderViewController>(centre->topViewController());
    ASSERT_TRUE(list) << "led to the order list";
    EXPECT_EQ(list->typeIndex(), "1") << "on its unpaid tab";
    ASSERT_TRUE(waitFor([&] { return list->orderCount() == 1; })) << "where the order made shows";
    // The checkout has been popped, leaving only the first tab's root screen.
    EXPECT_EQ(home->viewControllers().size(), 1u) << "the checkout has gone";
}
