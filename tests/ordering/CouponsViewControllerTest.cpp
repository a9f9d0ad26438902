// The coupon list against the local shop server: each tab asks for its state and shows those
// coupons, coloured by the tab; a list that arrives for a tab already left is dropped.

#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "ordering/CouponsTableViewCell.h"
#include "ordering/CouponsViewController.h"
#include "shopserver/Database.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/ShopFixture.h"

using namespace kelvora;
using kit::Value;

namespace {

class CouponsViewControllerTest : public ShopFixture {
protected:
    CouponsViewControllerTest() {
        logIn();
        grant("1", 0);
        grant("2", 0);
        grant("3", 1);
        grant("4", 2);
    }

    void grant(const std::string& couponId, int state) {
        server.database().run("INSERT INTO user_coupons (user_id, coupon_id, state) VALUES (?, ?, ?)",
                              {userId, couponId, state});
    }

    std::shared_ptr<CouponsViewController> open() {
        auto screen = kit::make<CouponsViewController>();
        window->setRootViewController(kit::make<kit::NavigationController>(screen));
        return screen;
    }

    std::vector<std::string> shownNames(CouponsViewController& screen) {
        std::vector<std::string> names;
        for (int row = 0; row < screen.tableview()->numberOfRows(0); ++row) {
            auto cell = std::dynamic_pointer_cast<CouponsTableViewCell>(screen.tableview()->cellForRow({0, row}));
            if (cell) names.push_back(cell->titleLabel()->text());
        }
        return names;
    }
};

}  // namespace

TEST_F(CouponsViewControllerTest, EachTabShowsTheCouponsOfItsState) {
    ActionProbe probe(server, "coupon.getCouponList");
    auto screen = open();
    ASSERT_TRUE(waitFor([&] { return screen->listArr().count() == 2; }));
    EXPECT_EQ(shownNames(*screen), (std::vector<std::string>{"新人专享券", "满减券"}));
    EXPECT_TRUE(kit::Touch::showsText(*window, "有效期：", kit::Touch::Match::Contains));
    auto cell = std::dynamic_pointer_cast<CouponsTableViewCell>(screen->tableview()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->checkBT()->isHidden());

    struct Case {
        const char* tab;
        int type;
        const char* name;
    };
    for (Case c : {Case{"已使用", 2, "母婴品类券"}, Case{"已过期", 3, "美妆品类券"}}) {
        ASSERT_TRUE(kit::Touch::tapText(*window, c.tab));
        ASSERT_TRUE(waitFor([&] { return shownNames(*screen) == std::vector<std::string>{c.name}; })) << c.tab;
        EXPECT_EQ(probe.last()["type"].intValue(), c.type);
    }
    EXPECT_EQ(probe.requests().front()["type"].intValue(), 1);
}

// Each coupon's state stamp lies within its card, clear of its edges (a ring drawn on the edge
// hangs off the card), and clear of the texts; the card lies within its row, on every tab.
TEST_F(CouponsViewControllerTest, EveryStampStaysWithinItsCard) {
    auto screen = open();
    ASSERT_TRUE(waitFor([&] { return screen->listArr().count() == 2; }));
    auto inWindow = [&](const kit::View& view) { return view.convertRectTo(view.bounds(), window.get()); };
    auto within = [](const kit::Rect& inner, const kit::Rect& outer, double clear = 0) {
        return inner.minX() >= outer.minX() + clear - 0.01 && inner.maxX() <= outer.maxX() - clear + 0.01 &&
               inner.minY() >= outer.minY() + clear - 0.01 && inner.maxY() <= outer.maxY() - clear + 0.01;
    };
    for (const char* tab : {"未使用", "已使用", "已过期"}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(kit::Touch::tapText(*window, tab));
        ASSERT_TRUE(waitFor([&] { return screen->tableview()->numberOfRows(0) > 0 && screen->couponsType() >= 0; }));
        ASSERT_TRUE(waitForIdle());
        screen->tableview()->layoutIfNeeded();
        for (int row = 0; row < screen->tableview()->numberOfRows(0); ++row) {
            auto cell = std::dynamic_pointer_cast<CouponsTableViewCell>(screen->tableview()->cellForRow({0, row}));
            ASSERT_TRUE(cell) << row;
            ASSERT_FALSE(cell->signIcon()->image().isNull()) << "the row shows its stamp";
            kit::Rect stamp = cell->signIcon()->convertRectTo(cell->signIcon()->imageRect(), window.get());
            kit::Rect card = inWindow(*cell->bottomView());
            EXPECT_TRUE(within(stamp, card, 1)) << "row " << row << ": stamp " << stamp.x() << "," << stamp.y() << " "
                                             << stamp.width() << "x" << stamp.height() << " card " << card.x() << ","
                                             << card.y() << " " << card.width() << "x" << card.height();
            for (const auto& text : {cell->titleLabel(), cell->infoLabel(), cell->timeLabel()}) {
                EXPECT_FALSE(stamp.intersects(inWindow(*text))) << "row " << row << ": the stamp covers " << text->text();
            }
            EXPECT_TRUE(within(card, inWindow(*cell))) << "row " << row;
            EXPECT_TRUE(within(card, inWindow(*screen->tableview()))) << "row " << row;
        }
    }
}

TEST_F(CouponsViewControllerTest, AListForATabAlreadyLeftIsDropped) {
    ActionProbe probe(server, "coupon.getCouponList");
    auto screen = open();
    ASSERT_TRUE(waitFor([&] { return screen->listArr().count() == 2; }));
    probe.holdWhen([](const Value& p) { return p["type"].intValue() == 2; });
    ASSERT_TRUE(kit::Touch::tapText(*window, "已使用"));
    ASSERT_TRUE(waitFor([&] { return probe.count() == 2; }));
    ASSERT_TRUE(kit::Touch::tapText(*window, "已过期"));
    ASSERT_TRUE(waitFor([&] { return shownNames(*screen) == std::vector<std::string>{"美妆品类券"}; }));
    probe.release();
    ASSERT_TRUE(waitForServerRequests(serverRequests()));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(screen->couponsType(), 2);
    EXPECT_EQ(shownNames(*screen), (std::vector<std::string>{"美妆品类券"}));
}
