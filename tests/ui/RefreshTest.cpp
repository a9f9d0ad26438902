// Pull-to-refresh header and load-more footer: each fires its block once per pull, holds the
// content while refreshing, and ends, stops (no more data) or hides as asked. A small paging
// list shows the page counter road the screens follow.

#include <gtest/gtest.h>

#include "UiTestScope.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

// A list that pages like the screens do: 1 on a pull-down, one more on a pull at the bottom.
class PagedList : public TableViewDataSource {
public:
    int rows = 20;
    int page = 0;
    std::vector<int> requested;
    int numberOfRows(TableView&, int) override { return rows; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override {
        return table.dequeueReusableCell("row", path);
    }
};

class RefreshTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 320, 568});
    std::shared_ptr<TableView> table = make<TableView>(Rect{0, 64, 320, 504});
    std::shared_ptr<PagedList> list = std::make_shared<PagedList>();
    std::shared_ptr<RefreshHeader> header;
    std::shared_ptr<RefreshFooter> footer;

    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(table);
        table->registerClass<TableViewCell>("row");
        table->setDataSource(list);
        std::weak_ptr<PagedList> weakList = list;
        header = RefreshHeader::attach(*table, [weakList] {
            if (auto l = weakList.lock()) l->requested.push_back(l->page = 1);
        });
        footer = RefreshFooter::attach(*table, [weakList] {
            if (auto l = weakList.lock()) l->requested.push_back(++l->page);
        });
        table->reloadData();
    }
};

TEST_F(RefreshTest, APullDownFiresTheHeaderOnceAndHoldsItInView) {
    ASSERT_TRUE(ListTouch::pullToRefresh(*table));
    EXPECT_EQ(list->requested, (std::vector<int>{1}));
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_DOUBLE_EQ(table->contentInset().top, RefreshHeader::defaultHeight);
    scope.advance(1);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, -RefreshHeader::defaultHeight);  // settled with the header shown
    EXPECT_FALSE(ListTouch::pullToRefresh(*table));  // still refreshing: nothing more fires
    header->beginRefreshing();
    EXPECT_EQ(list->requested.size(), 1u);

    header->endRefreshing();
    EXPECT_DOUBLE_EQ(table->contentInset().top, 0);
    scope.advance(1);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 0);
    ASSERT_TRUE(ListTouch::pullToRefresh(*table));  // a new pull, a new load
    EXPECT_EQ(list->requested, (std::vector<int>{1, 1}));
}

TEST_F(RefreshTest, AShortPullOrAHiddenHeaderFiresNothing) {
    ListTouch::drag(*table, {0, 60});  // 30 points past the edge: less than the header
    scope.advance(1);
    EXPECT_EQ(header->state(), RefreshState::Idle);
    header->setHidden(true);
    EXPECT_FALSE(ListTouch::pullToRefresh(*table));
    ListTouch::drag(*table, {0, 300});
    EXPECT_TRUE(list->requested.empty());

    header->beginRefreshing();  // in code it still starts
    EXPECT_EQ(list->requested, (std::vector<int>{1}));
}

TEST_F(RefreshTest, PullsAtTheBottomLoadTheNextPagesUntilThereIsNoMoreData) {
    header->beginRefreshing();
    header->endRefreshing();
    scope.advance(1);
    ASSERT_TRUE(ListTouch::pullAtBottom(*table));
    EXPECT_EQ(list->requested, (std::vector<int>{1, 2}));
    EXPECT_DOUBLE_EQ(table->contentInset().bottom, RefreshFooter::defaultHeight);
    EXPECT_FALSE(ListTouch::pullAtBottom(*table));  // still loading
    footer->endRefreshing();
    list->rows = 40;
    table->reloadData();
    EXPECT_DOUBLE_EQ(footer->frame().y(), 40 * 44);  // follows the content's end
    ASSERT_TRUE(ListTouch::pullAtBottom(*table));
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);
    EXPECT_FALSE(ListTouch::pullAtBottom(*table));
    EXPECT_EQ(list->requested, (std::vector<int>{1, 2, 3}));

    footer->resetNoMoreData();
    ASSERT_TRUE(ListTouch::pullAtBottom(*table));
    EXPECT_EQ(list->requested.back(), 4);
}

TEST_F(RefreshTest, AShortListStillLoadsMoreWhenPulledUp) {
    list->rows = 2;
    table->reloadData();
    EXPECT_DOUBLE_EQ(footer->frame().y(), 504);  // at the bottom of the visible area
    ASSERT_TRUE(ListTouch::pullAtBottom(*table));
    EXPECT_EQ(list->requested, (std::vector<int>{1}));
}

}  // namespace
