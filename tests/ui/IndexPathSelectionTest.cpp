// Selection shared by tables and collections: what a tap deselects in single and multiple
// selection, taps that toggle a selected row or item off, selection in code that tells no
// delegate, and reloads that drop the selection of the sections they cover.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScope.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/IndexPathSelection.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

// Two sections of four rows; cells come from the "row" class each test registers. Selection
// callbacks are recorded as text in the order they arrive.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::string> events;
    int numberOfSections(TableView&) override { return 2; }
    int numberOfRows(TableView&, int) override { return 4; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override {
        return table.dequeueReusableCell("row", path);
    }
    void didSelectRow(TableView&, const IndexPath& path) override { events.push_back("select " + path.description()); }
    void didDeselectRow(TableView&, const IndexPath& path) override { events.push_back("deselect " + path.description()); }
};

// The collection counterpart of Rows, with cells registered as "item".
class Items : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    std::vector<std::string> events;
    int numberOfSections(CollectionView&) override { return 2; }
    int numberOfItems(CollectionView&, int) override { return 4; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view, const IndexPath& path) override {
        return view.dequeueReusableCell("item", path);
    }
    void didSelectItem(CollectionView&, const IndexPath& path) override { events.push_back("select " + path.description()); }
    void didDeselectItem(CollectionView&, const IndexPath& path) override { events.push_back("deselect " + path.description()); }
};

class IndexPathSelectionTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 320, 568});

    void SetUp() override { window->makeKeyAndVisible(); }
};

}  // namespace

// Both cases with multiple false return every other selected path, whether or not the target is
// selected yet; the set itself is never changed.
TEST_F(IndexPathSelectionTest, TapDeselectsOthersInSingleAndTogglesInMultipleSelection) {
    IndexPathSelection selection;
    selection.insert({0, 1});
    selection.insert({1, 2});
    struct Case {
        IndexPath target;
        bool multiple;
        std::vector<IndexPath> deselected;
    };
    const std::vector<Case> cases{
        {{0, 1}, false, {{1, 2}}},          // single: every other path, not the target
        {{0, 3}, false, {{0, 1}, {1, 2}}},  // single, target not selected yet
        {{1, 2}, true, {{1, 2}}},           // multiple, already selected: toggles off
        {{0, 3}, true, {}},                 // multiple, new: the others stay
    };
    // All four cases run against the same two-path set, which shows that deselectedByTap only
    // reports and does not modify.
    for (auto& c : cases)
        EXPECT_EQ(selection.deselectedByTap(c.target, c.multiple), c.deselected)
            << c.target.description() << (c.multiple ? " multiple" : " single");

    // Erasing section 1 drops {1, 2} and leaves the path in section 0.
    selection.eraseSections({1});
    EXPECT_EQ(selection.paths(), (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(selection.first(), (IndexPath{0, 1}));
    selection.clear();
    // After clear, first() is empty.
    EXPECT_FALSE(selection.first());
}

TEST_F(IndexPathSelectionTest, TableTapsToggleRowsInMultipleSelection) {
    auto table = make<TableView>(Rect{0, 0, 320, 568});
    auto rows = std::make_shared<Rows>();
    window->addSubview(table);
    table->registerClass<TableViewCell>("row");
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->setAllowsMultipleSelection(true);

    // The taps are asserted, because the later expectations rely on both rows being reached.
    ASSERT_TRUE(ListTouch::tapRow(*table, {0, 1}));
    ASSERT_TRUE(ListTouch::tapRow(*table, {1, 2}));
    ListTouch::tapRow(*table, {0, 1});  // selected already: the tap takes it off
    EXPECT_EQ(rows->events, (std::vector<std::string>{"select {0, 1}", "select {1, 2}", "deselect {0, 1}"}));
    // The remaining selection and the cells' highlighted state agree with the delegate events.
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{1, 2}}));
    EXPECT_FALSE(table->cellForRow({0, 1})->isSelected());
    EXPECT_TRUE(table->cellForRow({1, 2})->isSelected());

    // In code, single selection drops the others without telling the delegate.
    rows->events.clear();
    table->setAllowsMultipleSelection(false);
    // A selection made in code under single selection clears {1, 2} without any delegate callback.
    table->selectRow({0, 3}, false, TableViewScrollPosition::None);
    EXPECT_TRUE(rows->events.empty());
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 3}}));
    EXPECT_FALSE(table->cellForRow({1, 2})->isSelected());

    // Reloading section 0 drops its selected row, and the reloaded cell comes back unselected.
    table->reloadSections({0});
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(table->cellForRow({0, 3})->isSelected());
}

TEST_F(IndexPathSelectionTest, CollectionTapsToggleItemsInMultipleSelection) {
    auto grid = make<CollectionView>(Rect{0, 0, 320, 568});
    auto items = std::make_shared<Items>();
    window->addSubview(grid);
    grid->registerClass<CollectionViewCell>("item");
    // The layout is given a fixed item size before the data source is set, so the cells are laid
    // out at that size before the taps.
    grid->collectionViewLayout()->setItemSize({100, 60});
    grid->setDataSource(items);
    grid->setDelegate(items);
    grid->setAllowsMultipleSelection(true);

    ASSERT_TRUE(ListTouch::tapItem(*grid, {0, 1}));
    ASSERT_TRUE(ListTouch::tapItem(*grid, {1, 2}));
    ListTouch::tapItem(*grid, {0, 1});
    EXPECT_EQ(items->events, (std::vector<std::string>{"select {0, 1}", "select {1, 2}", "deselect {0, 1}"}));
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{1, 2}}));
    EXPECT_FALSE(grid->cellForItem({0, 1})->isSelected());
    EXPECT_TRUE(grid->cellForItem({1, 2})->isSelected());

    items->events.clear();
    grid->setAllowsMultipleSelection(false);
    // As in the table, a selection in code drops the others and tells the delegate nothing.
    grid->selectItem({0, 3}, false, CollectionViewScrollPosition::None);
    EXPECT_TRUE(items->events.empty());
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 3}}));
    EXPECT_FALSE(grid->cellForItem({1, 2})->isSelected());

    // Reloading section 0 leaves no selected item, since the only one was in that section.
    grid->reloadSections({0});
    EXPECT_TRUE(grid->indexPathsForSelectedItems().empty());
    EXPECT_FALSE(grid->cellForItem({0, 3})->isSelected());
}
