// The store page against the local shop server: a follow sent before the store record arrived,
// follow and unfollow with their counts and notices, the share sheet, the floor switcher of a
// store with five floors and of one without floors, and the header block under the bar.

#include "catalogue/ShopDetailsViewController.h"

#include <gtest/gtest.h>

#include "core/ShareView.h"
#include "app/MainStoryboard.h"
#include "catalogue/GoodsAllCate.h"
#include "catalogue/GoodsCateHeader.h"
#include "catalogue/ShopInfoHeaderView.h"
#include "core/Notifications.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "shopserver/Catalogue.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/ShopFixture.h"

using kelvora::ShopDetailsViewController;
using kit::Value;

namespace {

// A store detail with floors named 甲, 乙, 丙 ... of four goods each.
Value detailWithFloors(const Value& store, int floors) {
    // Only six names are listed, so floors must stay in 0..6; floor f takes names[f], which the
    // switcher tests later tap by text.
    const char* names[] = {"甲", "乙", "丙", "丁", "戊", "己"};
    Value gclist = Value::array();
    Value gdlist = Value::array();
    for (int f = 0; f < floors; ++f) {
        Value goods = Value::array();
        for (int g = 0; g < 4; ++g) {
            // Ids are f*10+g+1, so floor 0 holds goods "1" to "4" and floor 3 holds "31" to "34";
            // no two goods share an id.
            goods.append(Value::dictionary({{"goods_id", std::to_string(f * 10 + g + 1)}, {"goods_price", "1.00"}}));
        }
        // gclist entries carry only the floor name, while gdlist pairs the same name with its
        // goods, so the two lists keep equal length and order.
        gclist.append(Value::dictionary({{"gc_name", names[f]}}));
        gdlist.append(Value::dictionary({{"gc_name", names[f]}, {"goodlist", goods}}));
    }
    // The store record goes back unchanged under "stinfo", so the reply names the same store the
    // page was opened for.
    return Value::dictionary({{"stinfo", store}, {"gclist", gclist}, {"gdlist", gdlist}});
}

// Each test gets a navigation stack on the fixture's window, the first store of the server's
// catalogue, probes on the detail and favourite actions, and a record of every love-store notice.
class ShopDetailsViewControllerTest : public ShopFixture {
protected:
    ShopDetailsViewControllerTest() {
        // Registration must come before open(), which looks the page's scene up in the main
        // storyboard.
        kelvora::registerMainStoryboard();
        // A plain root controller under the pushed page gives the page a navigation bar, which
        // barBottom measures.
        stack = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        window->setRootViewController(stack);
        store = server.catalogue().get("stores")[0];
        // The notices pointer is only the key the observer is registered under; its int is never
        // read.
        kit::NotificationCenter::defaultCenter().addObserver(notices, kelvora::kLoveStoreNotification,
                                                            [this](const kit::Notification& note) {
                                                                // A copy is stored, so each entry keeps the object
                                                                // as it was posted.
                                                                follows.push_back(note.object.copy());
                                                            });
    }

    // The page as a store search opens it: with the store's record.
    std::shared_ptr<ShopDetailsViewController> open() {
        auto page = kit::Storyboard::main()->instantiateAs<ShopDetailsViewController>("ShopDetailsViewController");
        // The source dictionary holds only id and name, so the title and early follow mark can
        // come from nothing but this record until the detail reply lands.
        page->setSourceDic(Value::dictionary({{"store_id", storeId()}, {"store_name", store["store_name"]}}));
        // Pushed without animation, so the page is on screen as soon as open() returns.
        stack->pushViewController(page, false);
        return page;
    }
    std::shared_ptr<ShopDetailsViewController> openWithFloors(int floors) {
        // The detail action is answered with a generated store of the given floor count instead of
        // the server's own data.
        details.answerWith([this, floors](const Value&) {
            return std::optional(shop::Reply::success().list(detailWithFloors(store, floors)));
        });
        auto page = open();
        // The header block appears only once the detail reply is applied. EXPECT rather than
        // ASSERT still returns the page when the wait times out.
        EXPECT_TRUE(waitFor([&] { return page->floors()->headerBottomView() != nullptr; }));
        return page;
    }
    std::string storeId() const { return store["store_id"].stringValue(); }
    // Converting to a nil view yields window coordinates, so page views and the bar can be
    // compared directly.
    kit::Rect inWindow(const kit::View& view) { return view.convertRectTo(view.bounds(), nullptr); }
    double barBottom() { return inWindow(*stack->navigationBar()).maxY(); }

    std::shared_ptr<kit::NavigationController> stack;
    Value store;
    // Probes record each request of their action and can hold, answer or release it.
    ActionProbe details{server, "globalpurchase.getStoreDetail"};
    ActionProbe favourites{server, "favorite.favAddOrRemove"};
    std::shared_ptr<int> notices = std::make_shared<int>();
    std::vector<Value> follows;
};

}  // namespace

TEST_F(ShopDetailsViewControllerTest, AFollowTappedBeforeTheStoreArrivesIsForTheRecordsStore) {
    logIn();
    // Every detail request is held, so the page keeps only the record until release() at the end.
    details.holdWhen([](const Value&) { return true; });
    auto page = open();
    EXPECT_EQ(page->navigationItem()->title(), store["store_name"].stringValue());
    EXPECT_TRUE(page->collectBT()->isSelected()) << "a record shows the store followed until the reply";
    // Exactly one detail request goes out, and it names the store under "sid".
    ASSERT_TRUE(waitFor([&] { return details.count() == 1; }));
    EXPECT_EQ(details.last()["sid"].stringValue(), storeId());

    // This tap happens while the detail reply is still held.
    ASSERT_TRUE(kit::Touch::tap(*page->collectBT()));
    ASSERT_TRUE(waitFor([&] { return favourites.count() == 1; }));
    // The favourite request takes its id from the record, since no detail has arrived.
    EXPECT_EQ(favourites.last()["id"].stringValue(), storeId());
    EXPECT_EQ(favourites.last()["type"].text(), "2");
    // The button showed followed, so the tap sends "2", the code the next test pairs with
    // unfollowing.
    EXPECT_EQ(favourites.last()["am"].text(), "2");
    details.release();
    // status() is set only once the released reply has been applied.
    ASSERT_TRUE(waitFor([&] { return page->status() != nullptr; }));
    EXPECT_EQ(page->status()->storeID(), storeId());
    EXPECT_NE(page->floors()->headerBottomView(), nullptr) << "the header block comes with the reply";
}

TEST_F(ShopDetailsViewControllerTest, FollowThenUnfollowCountsAndTellsTheOtherScreens) {
    logIn();
    auto page = open();
    // Waiting for the reply makes the button show the server's state, here not followed.
    ASSERT_TRUE(waitFor([&] { return page->status() != nullptr; }));
    ASSERT_FALSE(page->collectBT()->isSelected());
    struct Step {
        const char* am;
        bool followed;
    };
    // Starting from unfollowed, the first tap follows with "1" and the second unfollows with "2";
    // the order matters.
    for (const Step& step : {Step{"1", true}, Step{"2", false}}) {
        SCOPED_TRACE(step.am);
        // Remembering the count lets each step wait for its own notice and not one from an earlier
        // step.
        std::size_t before = follows.size();
        ASSERT_TRUE(kit::Touch::tap(*page->collectBT()));
        EXPECT_EQ(page->collectBT()->isSelected(), step.followed) << "the button turns at once";
        // The notice comes only after the favourite reply, so the checks below read the server's
        // answer.
        ASSERT_TRUE(waitFor([&] { return follows.size() == before + 1; }));
        EXPECT_EQ(favourites.last()["am"].text(), step.am);
        const Value& notice = follows.back();
        // The notice carries 1 for a follow and 0 for an unfollow, with the store id and the new
        // fan count.
        EXPECT_EQ(notice["type"].intValue(), step.followed ? 1 : 0);
        EXPECT_EQ(notice["id"].stringValue(), storeId());
        EXPECT_FALSE(notice["count"].stringValue().empty());
        // The fan label is the fixed prefix followed by the count from the same notice.
        EXPECT_EQ(page->shopInfoHeaderView()->sunLB()->text(), "粉丝：" + notice["count"].stringValue());
        EXPECT_EQ(page->collectBT()->isSelected(), step.followed);
    }
    // The count after following is exactly one more than the count after unfollowing.
    EXPECT_EQ(follows[0]["count"].integerValue(), follows[1]["count"].integerValue() + 1);
}

TEST_F(ShopDetailsViewControllerTest, ShareOffersTheStoreInOneSheet) {
    auto page = open();
    // Share is tapped only after the detail reply has arrived.
    ASSERT_TRUE(waitFor([&] { return page->status() != nullptr; }));
    ASSERT_TRUE(kit::Touch::tap(*page->shareBT()));
    // The sheet exists only after the first tap on share.
    auto sheet = page->shareView();
    ASSERT_NE(sheet, nullptr);
    // The sheet's source dictionary names the share action, the store id and the kind "store".
    EXPECT_EQ(sheet->srouceDic(), Value::dictionary({{"c", "share.index"}, {"id", storeId()}, {"type", "store"}}));
    EXPECT_EQ(sheet->presentingController(), page);
    // The sheet sits on the navigation controller's view, not the page's, so it lies over the
    // whole stack.
    EXPECT_EQ(sheet->superview(), stack->view());
    // One second lets the show finish before hide(); the next advance lets the hide finish before
    // the second tap.
    advance(1);
    sheet->hide();
    advance(1);
    ASSERT_TRUE(kit::Touch::tap(*page->shareBT()));
    EXPECT_EQ(page->shareView(), sheet) << "the sheet is kept for the page's life";
}

TEST_F(ShopDetailsViewControllerTest, TheSwitcherJumpsToTheChosenFloorAndRemembersIt) {
    // Five floors at four buttons a row give a full first row and one button on a second row.
    auto page = openWithFloors(5);
    auto floors = page->floors();
    auto& grid = *floors->collectionview();
    // The grid has one section per floor.
    ASSERT_EQ(grid.numberOfSections(), 5);
    // The arrow on the floor bar opens the switcher.
    ASSERT_TRUE(kit::Touch::tap(*floors->goodsCateHeader()->arrowButton()));
    advance(1);
    auto switcher = floors->goodsAllCate();
    ASSERT_NE(switcher, nullptr);
    EXPECT_FALSE(switcher->isHidden());
    ASSERT_EQ(switcher->buttons().size(), 5u);
    // Buttons 0 to 3 share the first row. Button 4 wraps to x 0 on a lower row.
    EXPECT_EQ(switcher->buttons()[3]->frame().y(), switcher->buttons()[0]->frame().y()) << "four to a row";
    EXPECT_EQ(switcher->buttons()[4]->frame().x(), 0);
    EXPECT_GT(switcher->buttons()[4]->frame().y(), switcher->buttons()[0]->frame().y());
    EXPECT_DOUBLE_EQ(switcher->foldsView()->frame().y(), barBottom()) << "the panel drops to just under the bar";

    // The fourth name maps to index 3.
    ASSERT_TRUE(kit::Touch::tapText(*switcher, "丁"));
    advance(1);
    EXPECT_TRUE(switcher->isHidden());
    // Choosing in the switcher also moves the floor bar's mark to that floor.
    EXPECT_EQ(floors->goodsCateHeader()->index(), 3);
    kit::Rect first = grid.frameForItem(kit::IndexPath::forItem(0, 3));
    // The visible bottom edge is the offset plus the grid height minus the bottom inset. The
    // chosen floor's first item ends exactly there.
    EXPECT_DOUBLE_EQ(first.maxY(), grid.contentOffset().y + grid.bounds().height() - grid.contentInset().bottom)
        << "the floor's first goods at the grid's bottom edge";

    ASSERT_TRUE(kit::Touch::tap(*floors->goodsCateHeader()->arrowButton()));
    advance(1);
    EXPECT_FALSE(switcher->isHidden());
    // Reopening shows the same switcher object, which still marks floor 3.
    EXPECT_EQ(floors->goodsAllCate(), switcher);
    EXPECT_EQ(switcher->index(), 3);
    switcher->hide();
    advance(1);

    // A title of the bar marks its floor for the switcher but leaves the grid where it is.
    double offset = grid.contentOffset().y;
    // The second title of the bar has index 1.
    ASSERT_TRUE(kit::Touch::tap(*floors->goodsCateHeader()->buttons()[1]));
    EXPECT_EQ(floors->goodsCateHeader()->index(), 1);
    EXPECT_DOUBLE_EQ(grid.contentOffset().y, offset);
    ASSERT_TRUE(kit::Touch::tap(*floors->goodsCateHeader()->arrowButton()));
    advance(1);
    // The switcher takes up the bar's index when it reopens.
    EXPECT_EQ(switcher->index(), 1);
}

TEST_F(ShopDetailsViewControllerTest, AStoreWithoutFloorsHasNoSwitcher) {
    // The detail reply still arrives with no floors, so the floor bar exists but has nothing in
    // it.
    auto page = openWithFloors(0);
    auto bar = page->floors()->goodsCateHeader();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(page->floors()->collectionview()->numberOfSections(), 0);
    EXPECT_TRUE(bar->buttons().empty());
    // With no title buttons, the scroll content is exactly as wide as the arrow button.
    EXPECT_DOUBLE_EQ(bar->scrollView()->contentSize().width, bar->arrowButton()->frame().width());
    ASSERT_TRUE(kit::Touch::tap(*bar->arrowButton()));
    advance(1);
    // Tapping the arrow with no floors creates no switcher at all.
    EXPECT_EQ(page->floors()->goodsAllCate(), nullptr);
}

TEST_F(ShopDetailsViewControllerTest, TheHeaderSitsUnderTheBarAndScrollsAwayLeavingTheFloorBar) {
    auto page = openWithFloors(5);
    auto floors = page->floors();
    // At offset 0 the store header starts right under the bar.
    EXPECT_DOUBLE_EQ(inWindow(*page->shopInfoHeaderView()).minY(), barBottom());
    // An offset of 1000 scrolls well past the store header.
    floors->collectionview()->setContentOffset({0, 1000});
    EXPECT_DOUBLE_EQ(inWindow(*floors->goodsCateHeader()).minY(), barBottom()) << "only the floor bar is left";
    floors->collectionview()->setContentOffset({0, 0});
    // Scrolling back to 0 restores the header under the bar.
    EXPECT_DOUBLE_EQ(inWindow(*page->shopInfoHeaderView()).minY(), barBottom());
}
