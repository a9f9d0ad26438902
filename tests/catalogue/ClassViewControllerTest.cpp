// The categories tab against the local shop server: its rows and their layout, the category and
// sub-category taps that open the goods list with that category's goods, reused rows, and the
// search bar that only opens the search sheet.

#include "catalogue/ClassViewController.h"

#include <gtest/gtest.h>

#include "app/MainStoryboard.h"
#include "catalogue/ClassModel.h"
#include "catalogue/ClassTableViewCell.h"
#include "catalogue/GoodsListViewController.h"
#include "catalogue/SABaseClassFrame.h"
#include "catalogue/SearchViewController.h"
#include "core/AppDelegate.h"
#include "kit/ui/Button.h"
#include "kit/ui/Device.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/SearchBar.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::ClassViewController;
using kit::Value;

// The fixture fills tab and stack only through openTab, so a test that never calls it, such as the
// frame test, leaves both null.
class ClassViewControllerTest : public ShopFixture {
protected:
    // The storyboard is registered before the lookup by identifier. The tab is wrapped in a
    // navigation controller so taps can push the goods list. The wait ends once listArr holds the
    // server's categories, and the layout pass makes the rows exist before any test taps them or
    // searches their text.
    void openTab() {
        kelvora::registerMainStoryboard();
        tab = kit::Storyboard::main()->instantiateAs<ClassViewController>("ClassViewController");
        stack = kit::make<kit::NavigationController>(tab);
        window->setRootViewController(stack);
        // An ASSERT inside a void helper returns only from the helper, so on a timeout the calling
        // test still runs on with an empty tab.
        ASSERT_TRUE(waitFor([&] { return !tab->listArr().empty(); }));
        tab->tableview()->layoutIfNeeded();
    }

    // The goods list pushed by a tap, once its first page is in.
    std::shared_ptr<kelvora::GoodsListViewController> openedList() {
        // This is null when the tap pushed nothing or pushed another kind of page. The wait runs
        // only for a real list, so the caller's ASSERT_TRUE reports the failure.
        auto list = std::dynamic_pointer_cast<kelvora::GoodsListViewController>(stack->topViewController());
        // The refresh header going idle is taken as the first page having arrived. The result of
        // waitFor is ignored, so a list that never stops refreshing is still returned.
        if (list) waitFor([&] { return !kit::RefreshHeader::of(*list->collectionview())->isRefreshing(); });
        return list;
    }

    std::shared_ptr<ClassViewController> tab;
    std::shared_ptr<kit::NavigationController> stack;
};

// At 375 points wide the first title sits at (15, 146) and the second follows it after a 45-point
// gap. The third does not fit in the row, so it wraps to x 15 and sits 22 points under the second.
// The cell ends 22 points under the last title.
TEST_F(ClassViewControllerTest, SubCategoryTitlesFlowUnderThePicture) {
    kit::Device::current().setScreenSize({375, 667});
    window->setFrame(kit::Device::current().screenBounds());
    // The fixed offsets checked below, 146 for the first row and 124 for a bare cell, are the ones
    // expected at this ratio.
    ASSERT_DOUBLE_EQ(kelvora::ratio(), 0.5);
    auto model = kelvora::ClassModel::statusWithDictionary(Value::dictionary({
        {"gcid", "9"}, {"gc_name", "测试"}, {"gc_pic", "x"},
        {"detailcate", Value::array({Value::dictionary({{"gc_name", "第一个分类名称"}, {"gcid", "1"}}),
                                     Value::dictionary({{"gc_name", "第二个分类名称"}, {"gcid", "2"}}),
                                     Value::dictionary({{"gc_name", "第三个分类名称很长很长"}, {"gcid", "3"}})})},
    }));
    kelvora::SABaseClassFrame frame;
    frame.setStatus(model);
    const auto& rects = frame.gcRectArr();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_DOUBLE_EQ(rects[0].minX(), 15);
    EXPECT_DOUBLE_EQ(rects[0].minY(), 146);
    EXPECT_DOUBLE_EQ(rects[1].minX(), rects[0].maxX() + 45);
    EXPECT_DOUBLE_EQ(rects[1].minY(), 146);
    // This check shows the third title really overflows: the second's right edge, plus the
    // 45-point gap, plus the 15-point margin, plus its own width, passes 375. So the wrap checked
    // next is forced by width.
    EXPECT_GT(rects[1].maxX() + 45 + 15 + rects[2].width(), 375) << "the third title does not fit the row";
    EXPECT_DOUBLE_EQ(rects[2].minX(), 15);
    EXPECT_DOUBLE_EQ(rects[2].minY(), rects[1].maxY() + 22);
    EXPECT_DOUBLE_EQ(frame.cellHeight(), rects[2].maxY() + 22);

    kelvora::SABaseClassFrame bare;
    // Here detailcate is a string, not an array, so the frame must treat it as having no
    // sub-categories and give no rects and the bare height.
    bare.setStatus(kelvora::ClassModel::statusWithDictionary(Value::dictionary({{"gcid", "1"}, {"detailcate", "none"}})));
    EXPECT_TRUE(bare.gcRectArr().empty());
    EXPECT_DOUBLE_EQ(bare.cellHeight(), 124);
}

TEST_F(ClassViewControllerTest, RowsShowEveryCategoryAndReusedRowsKeepOnlyTheirButtons) {
    openTab();
    // The tab must keep one row for every category in the server's catalogue, with none dropped or
    // merged.
    ASSERT_EQ(tab->listArr().size(), server.catalogue().get("categories").count());
    auto cell = kit::make<kelvora::ClassTableViewCell>(kit::TableViewCellStyle::Default, "ClassTableViewCell");
    cell->setCellFrame(tab->listArr()[0]);  // five sub-categories
    cell->setCellFrame(tab->listArr()[1]);  // two
    // Reusing the cell for a record with two sub-categories must leave exactly two buttons. Any of
    // the five from the first record left behind would raise the count. Subviews that are not
    // buttons, such as the name label, are not counted.
    int buttons = 0;
    for (const auto& view : cell->contentView()->subviews()) buttons += std::dynamic_pointer_cast<kit::Button>(view) != nullptr;
    EXPECT_EQ(buttons, 2);
    EXPECT_EQ(cell->nameLabel()->text(), tab->listArr()[1]->status()->gc_name());
    // The sub-category name must be drawn somewhere in the window, taken from the server's data.
    EXPECT_TRUE(kit::Touch::showsText(*window, "纸尿裤"));
}

TEST_F(ClassViewControllerTest, ASubCategoryOpensTheListOfItsGoods) {
    openTab();
    ASSERT_TRUE(kit::Touch::tapText(*window, "奶粉辅食"));
    auto list = openedList();
    ASSERT_TRUE(list);
    // The pushed list carries the tapped sub-category's id as gcid and shows its name as the
    // title.
    EXPECT_EQ(list->configDic()["gcid"].text(), "102");
    EXPECT_EQ(list->navigationItem()->title(), "奶粉辅食");
    ASSERT_GE(list->goodsItemArray().count(), 5u);
    // Each shown goods is matched to a catalogue record by the first variant's goods_id. A shown
    // goods that no record matches stays false and fails with its name.
    for (const Value& shown : list->goodsItemArray().items()) {
        bool inSubCategory = false;
        for (const Value& goods : server.catalogue().get("goods").items()) {
            if (goods["variants"][0]["goods_id"].text() == shown["goods_id"].text()) inSubCategory = goods["gc_sub_id"].text() == "102";
        }
        EXPECT_TRUE(inSubCategory) << shown["goods_name"].text();
    }
    EXPECT_FALSE(tab->hidesBottomBarWhenPushed()) << "set for the push, cleared as the tab goes";
}

TEST_F(ClassViewControllerTest, ACategoryRowOpensTheListOfTheCategory) {
    openTab();
    // Row 1 of section 0 is the second category. Its id "2" and name must reach the list's
    // configDic, and the list must show the four goods the server holds for it.
    ASSERT_TRUE(kit::ListTouch::tapRow(*tab->tableview(), kit::IndexPath::forRow(1, 0)));
    auto list = openedList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->configDic()["gcid"].text(), "2");
    EXPECT_EQ(list->configDic()["gc_name"].text(), "美妆护肤");
    EXPECT_EQ(list->goodsItemArray().count(), 4u);
}

TEST_F(ClassViewControllerTest, TheSearchBarOpensTheSearchSheetWithoutEditing) {
    openTab();
    ASSERT_TRUE(kit::Touch::tap(*tab->searchBar()->searchField()));
    // The sheet is presented from the navigation stack, not pushed, so it is looked up as the
    // presented controller.
    auto sheet = std::dynamic_pointer_cast<kelvora::SearchViewController>(stack->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->modalTransitionStyle(), kit::ModalTransitionStyle::CrossDissolve);
    // The field must not take first responder, so no editing starts in the tab itself.
    EXPECT_FALSE(tab->searchBar()->searchField()->isFirstResponder());
    EXPECT_EQ(tab->searchBar()->placeholder(), "输入您想要的商品");
}
