// One payment, one word to the shopper: the screen the shopper paid on (the checkout, or the order
// list or order detail whose 立即支付 was tapped) tells how the payment ended; every other screen
// that shows the order, an older order list or detail further back or on another tab, reads the
// shop again without an alert or a success page of its own. One 确定 leaves no alert behind.
// Back from the order the checkout leads to, the order list shows that order, paid or not.

#include "core/PayResult.h"
#include "kit/ui/ModalAlert.h"
#include "kit/ui/TabBarController.h"
#include "ordering/MyOrderViewController.h"
#include "ordering/OrderButtons.h"
#include "ordering/OrderDetailViewController.h"
#include "ordering/OrderTableViewCell.h"
#include "ordering/PaySuccesViewController.h"
#include "ordering/PayViewController.h"
#include "tests/ordering/OrderScreensFixture.h"
#include "tests/support/AnswerDroppingProxy.h"

using namespace kelvora;
using kit::Value;

namespace {

constexpr const char* kUnpaidOrder = "1";  // the seed's unpaid order
constexpr int kHomeTab = 0;
constexpr int kUserCentreTab = 4;

// The order screens on the user-centre tab of a tab bar, Alipay behind a listener that can lose
// its answers, and a checkout on the home tab.
class PaymentAlertFixture : public OrderScreensFixture {
protected:
    PaymentAlertFixture() {
        payAsTheShop();
        kit::Config::shared().set("alipay.gateway", proxy.url("/alipay/pay"));
        std::vector<std::shared_ptr<kit::ViewController>> stacks;
        for (int i = 0; i < kUserCentreTab; ++i) {
            stacks.push_back(kit::make<kit::NavigationController>(kit::make<kit::ViewController>()));
        }
        stacks.push_back(navigation);
        tabs->setViewControllers(stacks);
        tabs->setSelectedIndex(kUserCentreTab);
        window->setRootViewController(tabs);
    }

    // The order screens are pushed as the user centre and the list push them: over the tab bar.
    std::shared_ptr<MyOrderViewController> openList(const char* typeIndex = "0") {
        top()->setHidesBottomBarWhenPushed(true);
        return open<MyOrderViewController>(MyOrderViewController::sceneName,
                                           [&](kit::ViewController& screen) { screen.setValueForKey("typeIndex", typeIndex); });
    }
    std::shared_ptr<OrderDetailViewController> openDetail(const std::string& orderId) {
        top()->setHidesBottomBarWhenPushed(true);
        auto detail = open<OrderDetailViewController>(
            OrderDetailViewController::sceneName, [&](kit::ViewController& screen) { screen.setValueForKey("orderID", orderId); });
        EXPECT_TRUE(waitFor([&] { return detail->orderModel() != nullptr; }));
        return detail;
    }
    // Buy now of one goods on the home tab, with the seed's address.
    std::shared_ptr<PayViewController> openCheckout() {
        server.database().run("INSERT INTO cart (user_id, goods_id, num) VALUES (?, '103', 1)", {userId});
        tabs->setSelectedIndex(kHomeTab);
        auto home = stack(kHomeTab);
        auto checkout = kit::make<PayViewController>();
        checkout->setValueForKey(
            "_sourceDic", Value::dictionary({{"c", "order.index"}, {"type", "1"}, {"num", "1"}, {"gdid", "1"}}));
        home->topViewController()->setHidesBottomBarWhenPushed(true);
        home->pushViewController(checkout, false);
        EXPECT_TRUE(waitFor([&] { return checkout->tableview() && checkout->tableview()->numberOfSections() == 4; }));
        return checkout;
    }
    std::shared_ptr<kit::NavigationController> stack(int tab) {
        return std::static_pointer_cast<kit::NavigationController>(tabs->viewControllers()[static_cast<std::size_t>(tab)]);
    }

    // Taps the button, chooses the method on the sheet and answers the payment application's
    // confirm screen; returns once everything the result set off has been answered.
    void pay(kit::Button& button, const char* method, const char* answer) {
        ASSERT_TRUE(kit::Touch::tap(button));
        ASSERT_TRUE(waitFor([] { return kit::AlertAnswer::frontmost() != nullptr; }));
        ASSERT_TRUE(kit::AlertAnswer::byTitle(method)) << lastAlert().description();
        ASSERT_TRUE(waitFor([] {
            auto alert = kit::AlertAnswer::frontmost();
            return alert && alert->typeName() == "ServicePrompt";
        }));
        ASSERT_TRUE(kit::AlertAnswer::byTitle(answer));
        ASSERT_TRUE(waitForIdle());
        advance(1);  // pushes and alerts end their animations
        ASSERT_TRUE(waitForIdle());
    }
    static std::vector<std::string> alertMessages() {
        std::vector<std::string> messages;
        for (const auto& alert : kit::ModalAlert::visibleAlerts()) messages.push_back(alert->message());
        return messages;
    }
    // The pay button of the order's footer row, once the list shows it.
    std::shared_ptr<kit::Button> listPayButton(MyOrderViewController& list, const std::string& orderId) {
        std::shared_ptr<kit::Button> found;
        EXPECT_TRUE(waitFor([&] {
            for (const auto& cell : list.tableview()->visibleCells()) {
                auto footer = std::dynamic_pointer_cast<OrderTableViewCell>(cell);
                if (footer && footer->model()->order_id == orderId) found = footer->buttons()->buttonWithCode(kOrderPay);
            }
            return found && !found->isHidden();
        }));
        return found;
    }
    static std::shared_ptr<kit::Button> detailPayButton(OrderDetailViewController& detail) {
        return detail.orderDetailView()->buttons()->buttonWithCode(kOrderPay);
    }
    static bool listShows(MyOrderViewController& list, const std::string& orderId) {
        for (std::size_t i = 0; i < list.orderCount(); ++i) {
            if (list.order(i)->order_id == orderId) return true;
        }
        return false;
    }
    template <class T>
    static int countOf(const kit::NavigationController& stack) {
        int count = 0;
        for (const auto& screen : stack.viewControllers()) count += std::dynamic_pointer_cast<T>(screen) ? 1 : 0;
        return count;
    }

    AnswerDroppingProxy proxy{server.baseAddress()};
    std::shared_ptr<kit::TabBarController> tabs = kit::make<kit::TabBarController>();
};

struct CheckoutCase {
    const char* what;
    const char* method;
    const char* answer;  // on the payment application's confirm screen
    bool answerLost;     // the provider takes the payment, its answer never arrives
    const char* told;
};

void PrintTo(const CheckoutCase& c, std::ostream* out) { *out << c.what; }

class CheckoutPaymentAlertTest : public PaymentAlertFixture, public ::testing::WithParamInterface<CheckoutCase> {};

}  // namespace

// An order list and an order's detail alive on the user-centre tab (as an earlier failed payment
// leaves them); the shopper pays on the home tab's checkout. Only the checkout speaks, then leads
// to the order; the shopper going back from it finds the order in the list.
TEST_P(CheckoutPaymentAlertTest, OnlyTheCheckoutTellsTheResultAndTheListBehindShowsTheOrder) {
    const CheckoutCase& c = GetParam();
    if (c.answerLost) proxy.drop("/alipay/pay", AnswerDroppingProxy::Drop::Close);
    auto olderList = openList("1");
    auto olderDetail = openDetail(kUnpaidOrder);
    auto checkout = openCheckout();

    pay(*checkout->payBT(), c.method, c.answer);

    EXPECT_EQ(alertMessages(), std::vector<std::string>{c.told}) << "one alert for one payment";
    ASSERT_TRUE(kit::AlertAnswer::byTitle("确定"));
    EXPECT_TRUE(kit::ModalAlert::visibleAlerts().empty()) << "one 确定 leaves no alert";

    ASSERT_EQ(tabs->selectedIndex(), kUserCentreTab);
    auto centre = stack(kUserCentreTab);
    ASSERT_EQ(centre->viewControllers().size(), 3u);
    auto detail = std::dynamic_pointer_cast<OrderDetailViewController>(centre->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->orderID(), checkout->orderID());
    centre->popViewController(false);
    auto list = std::dynamic_pointer_cast<MyOrderViewController>(centre->topViewController());
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(listShows(*list, checkout->orderID())) << "back from the order, the list shows it (tab " << list->typeIndex()
                                                       << ", order state " << state(std::stoi(checkout->orderID())) << ")";
}

INSTANTIATE_TEST_SUITE_P(
    FailedOrBeingConfirmed, CheckoutPaymentAlertTest,
    ::testing::Values(CheckoutCase{"Alipay cancelled", "支付宝", "取消", false, PayResult::Failed},
                      CheckoutCase{"WeChat Pay cancelled", "微信支付", "取消", false, PayResult::Failed},
                      CheckoutCase{"Alipay's answer lost", "支付宝", "确认支付", true, PayResult::Confirming}));

// Paid on the checkout: its success page alone; the list on the other tab shows no page of its own.
TEST_F(PaymentAlertFixture, ACheckoutsSuccessIsShownOnTheCheckoutAlone) {
    auto olderList = openList();
    auto checkout = openCheckout();
    pay(*checkout->payBT(), "支付宝", "确认支付");
    EXPECT_TRUE(alertMessages().empty());
    EXPECT_EQ(countOf<PaySuccesViewController>(*stack(kHomeTab)), 1);
    EXPECT_EQ(countOf<PaySuccesViewController>(*stack(kUserCentreTab)), 0) << "the list behind pushed a success page";
}

namespace {

enum class Payer { NewerList, Detail };

class LaterPaymentAlertTest : public PaymentAlertFixture, public ::testing::WithParamInterface<Payer> {
protected:
    // Opens the screen the shopper pays on, over an older order list and an older detail of the
    // same order; the unpaid order's pay button there, found again at each call.
    std::function<std::shared_ptr<kit::Button>()> openPayer() {
        if (GetParam() == Payer::NewerList) {
            auto list = openList("1");
            return [this, list] { return listPayButton(*list, kUnpaidOrder); };
        }
        auto detail = openDetail(kUnpaidOrder);
        return [detail] { return detailPayButton(*detail); };
    }
};

}  // namespace

TEST_P(LaterPaymentAlertTest, OnlyThePayingScreenTellsTheResultAndTheOthersReadTheShopAgain) {
    auto olderList = openList("1");
    auto olderDetail = openDetail(kUnpaidOrder);
    auto payButton = openPayer();
    ASSERT_TRUE(payButton());

    pay(*payButton(), "支付宝", "取消");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{PayResult::Failed}) << "one alert for one payment";
    ASSERT_TRUE(kit::AlertAnswer::byTitle("确定"));
    EXPECT_TRUE(kit::ModalAlert::visibleAlerts().empty()) << "one 确定 leaves no alert";
    EXPECT_EQ(state(1), 10);

    auto button = payButton();
    ASSERT_TRUE(button);
    pay(*button, "支付宝", "确认支付");
    EXPECT_TRUE(alertMessages().empty());
    EXPECT_EQ(state(1), 20);
    EXPECT_EQ(countOf<PaySuccesViewController>(*navigation), 1) << "one success page";
    auto success = std::dynamic_pointer_cast<PaySuccesViewController>(navigation->topViewController());
    ASSERT_TRUE(success);
    EXPECT_EQ(success->orderID(), kUnpaidOrder) << "the page can share the order paid";
    EXPECT_EQ(olderDetail->title(), "待发货") << "the older detail read the shop again";
    EXPECT_FALSE(listShows(*olderList, kUnpaidOrder)) << "the older list read its 待付款 tab again";
}

INSTANTIATE_TEST_SUITE_P(FromTheListOrTheDetail, LaterPaymentAlertTest, ::testing::Values(Payer::NewerList, Payer::Detail),
                         [](const ::testing::TestParamInfo<Payer>& info) {
                             return info.param == Payer::NewerList ? std::string("NewerList") : std::string("Detail");
                         });
