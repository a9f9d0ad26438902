// The order detail against the local shop server: its lines for an unpaid and a shipped order,
// the changes from its bar reaching the database (a deletion closes it, a refusal keeps it), and
// the way to the tracking, whose steps come in the server's order with the icon on the first.

#include "ordering/GoodsAmountShowCouponCell.h"
#include "ordering/LogisticsAssistantViewController.h"
#include "ordering/LogisticsTrackTableViewCell.h"
#include "ordering/LogisticsTrackViewController.h"
#include "ordering/OrderDetailViewController.h"
#include "tests/ordering/OrderScreensFixture.h"

using namespace kelvora;
using kit::Value;

namespace {

class OrderDetailViewControllerTest : public OrderScreensFixture {
protected:
    std::shared_ptr<OrderDetailViewController> openDetail(const std::string& orderId) {
        return open<OrderDetailViewController>(OrderDetailViewController::sceneName,
                                               [&](kit::ViewController& screen) { screen.setValueForKey("orderID", orderId); });
    }
    void tapBar(OrderDetailViewController& detail, unsigned code) {
        auto found = detail.orderDetailView()->buttons()->buttonWithCode(code);
        ASSERT_TRUE(found && !found->isHidden()) << code;
        ASSERT_TRUE(kit::Touch::tap(*found));
    }
    std::vector<std::string> shownButtons(OrderDetailViewController& detail) {
        std::vector<std::string> titles;
        for (const auto& button : detail.orderDetailView()->buttons()->buttons()) {
            if (!button->isHidden()) titles.push_back(button->currentTitle());
        }
        return titles;
    }
};

}  // namespace

TEST_F(OrderDetailViewControllerTest, ShowsTheAmountLineUnpaidAndTheLatestStepOnceShipped) {
    auto unpaid = openDetail("1");
    EXPECT_EQ(unpaid->title(), "待付款");
    EXPECT_TRUE(kit::Touch::showsText(*window, "订单编号：KV0000000001"));
    EXPECT_TRUE(kit::Touch::showsText(*window, "支付宝"));
    EXPECT_TRUE(kit::Touch::showsText(*window, "付款金额：", kit::Touch::Match::Contains));
    EXPECT_TRUE(kit::Touch::showsText(*window, "林晓雯"));
    EXPECT_EQ(shownButtons(*unpaid), (std::vector<std::string>{"立即支付", "取消订单"}));

    auto shipped = openDetail("3");
    EXPECT_TRUE(kit::Touch::showsText(*window, "物流跟踪：【上海市】快件已签收", kit::Touch::Match::Contains));
    EXPECT_EQ(shownButtons(*shipped), (std::vector<std::string>{"订单跟踪", "确认收货"}));
    long long before = serverRequests();
    ASSERT_TRUE(kit::Touch::tapText(*window, "物流跟踪：", kit::Touch::Match::Contains));
    ASSERT_TRUE(waitForServerRequests(before + 1));
    auto tracking = std::dynamic_pointer_cast<LogisticsTrackViewController>(top());
    ASSERT_TRUE(tracking);
    EXPECT_EQ(tracking->orderID(), "3");
    EXPECT_TRUE(kit::Touch::showsText(*window, "物流单号：SF3300000003"));
    ASSERT_EQ(tracking->logisticess().size(), 5u);
    EXPECT_NE(tracking->logisticess()[0]->status()->title.find("已签收"), std::string::npos);
    EXPECT_NE(tracking->logisticess()[4]->status()->title.find("已收取快件"), std::string::npos);
    auto cells = tracking->tableview()->visibleCells();
    int steps = 0;
    for (const auto& cell : cells) {
        auto step = std::dynamic_pointer_cast<LogisticsTrackTableViewCell>(cell);
        if (!step) continue;
        bool first = steps++ == 0;
        EXPECT_EQ(step->icon()->isHidden(), !first);
        EXPECT_EQ(step->point()->isHidden(), first);
        EXPECT_GT(step->frame().height(), step->titleLB()->frame().maxY());
    }
    EXPECT_GE(steps, 3);
}

TEST_F(OrderDetailViewControllerTest, TheAmountsShowTheirSignsWithTheOrdersFigures) {
    auto detail = openDetail("4");
    auto& table = *detail->tableview();
    const int last = table.numberOfSections() - 1;
    ASSERT_GT(last, 0);
    table.scrollToRow(kit::IndexPath::forRow(0, last), kit::TableViewScrollPosition::Bottom, false);
    auto amounts = std::dynamic_pointer_cast<GoodsAmountShowCouponCell>(table.cellForRow(kit::IndexPath::forRow(0, last)));
    ASSERT_TRUE(amounts);
    const Value& order = detail->listDic();
    ASSERT_FALSE(order["total"].stringValue().empty());
    std::vector<std::string> shown;
    for (const auto& label : amounts->valueLabels()) shown.push_back(label->text());
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "¥ " + order["totalPrice"].stringValue(), "- ¥ " + order["discount"].stringValue(),
                         "- ¥ " + order["coupon_amount"].stringValue(), "¥ " + order["totalTax"].stringValue(),
                         "¥ " + order["freight"].stringValue(), "¥ " + order["total"].stringValue()}));
}

// The logistics line runs over several lines in a row sized for all of them: none is cut.
TEST_F(OrderDetailViewControllerTest, TheLogisticsLineShowsAllOfItsText) {
    auto shipped = openDetail("3");
    auto cell = shipped->tableview()->cellForRow({1, 0});
    ASSERT_TRUE(cell && cell->textLabel());
    auto line = cell->textLabel();
    ASSERT_EQ(line->text().rfind("物流跟踪：", 0), 0u);
    double oneLine = line->font().lineHeight();
    double needed = line->sizeThatFits({line->frame().width(), 0}).height;
    EXPECT_GT(needed, 1.5 * oneLine) << "the seeded notice is long enough to wrap";
    EXPECT_GE(line->frame().height(), needed);
    EXPECT_LE(line->frame().maxY(), cell->contentView()->bounds().height());
}

TEST_F(OrderDetailViewControllerTest, ReceiveAndDeleteFromTheBarReachTheDatabase) {
    auto detail = openDetail("3");
    tapBar(*detail, kOrderConfirm);
    answer("确定");
    EXPECT_EQ(state(3), 40);
    EXPECT_EQ(detail->title(), "待评价");
    EXPECT_EQ(shownButtons(*detail), (std::vector<std::string>{"订单跟踪", "评价", "删除订单"}));
    tapBar(*detail, kOrderDelete);
    answer("确定");
    EXPECT_EQ(state(3), -1);
    EXPECT_NE(top(), detail) << "a deletion closes the detail";
}

TEST_F(OrderDetailViewControllerTest, ACancelTheOrderNoLongerOffersIsRefusedAndTheScreenStays) {
    auto detail = openDetail("1");
    server.database().run("UPDATE orders SET state = 20 WHERE id = 1");  // paid meanwhile
    tapBar(*detail, kOrderCancel);
    answer("确定");
    EXPECT_EQ(lastAlert()["message"], Value("该订单当前不能取消"));
    EXPECT_EQ(state(1), 20);
    EXPECT_EQ(detail->title(), "待付款");
    EXPECT_EQ(top(), detail);
}

TEST_F(OrderDetailViewControllerTest, ShippingMessagesOpenTheTrackingOfTheirOrder) {
    auto messages = open<LogisticsAssistantViewController>(LogisticsAssistantViewController::sceneName);
    ASSERT_EQ(messages->listArr().count(), 3u) << "the shipped orders 3, 4 and 5";
    EXPECT_TRUE(kit::Touch::showsText(*window, "共3件"));
    long long before = serverRequests();
    ASSERT_TRUE(kit::Touch::tap(*messages->tableview()->visibleCells().at(0)));
    ASSERT_TRUE(waitForServerRequests(before + 1));
    auto tracking = std::dynamic_pointer_cast<LogisticsTrackViewController>(top());
    ASSERT_TRUE(tracking);
    EXPECT_EQ(tracking->orderID(), messages->listArr()[0]["order_id"].text());
}
