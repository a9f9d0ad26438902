// Tables: only the visible rows have cells (10,000 rows keep about a screen of them), per-row
// heights and section geometry, selection as a tap gives it, reloads, swipe-to-delete and
// scrolling to rows, all through the window's touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "UiTestScope.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

class Source : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<int> rowsPerSection{10000};
    std::vector<std::string> headerTitles;
    std::map<IndexPath, double> heights;  // rows not listed use the table's height
    bool editable = false;
    std::vector<std::string> indexTitles;
    std::optional<IndexPath> redirect;
    bool refuseSelection = false;

    int cellRequests = 0;
    int heightRequests = 0;
    std::vector<std::string> events;

    int numberOfSections(TableView&) override { return static_cast<int>(rowsPerSection.size()); }
    int numberOfRows(TableView&, int section) override { return rowsPerSection[static_cast<std::size_t>(section)]; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override {
        ++cellRequests;
        auto cell = table.dequeueReusableCell("row", path);
        cell->textLabel()->setText("row " + std::to_string(path.section) + "." + std::to_string(path.row));
        return cell;
    }
    std::string titleForHeader(TableView&, int section) override {
        return section < static_cast<int>(headerTitles.size()) ? headerTitles[static_cast<std::size_t>(section)] : "";
    }
    double heightForRow(TableView& table, const IndexPath& path) override {
        ++heightRequests;
        auto it = heights.find(path);
        return it == heights.end() ? table.rowHeight() : it->second;
    }
    std::vector<std::string> sectionIndexTitles(TableView&) override { return indexTitles; }
    bool canEditRow(TableView&, const IndexPath& path) override { return editable && path.row % 2 == 0; }
    void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath& path) override {
        events.push_back("commit " + path.description());
    }
    std::string titleForDeleteConfirmationButton(TableView&, const IndexPath&) override { return "删除"; }
    std::optional<IndexPath> willSelectRow(TableView&, const IndexPath& path) override {
        if (refuseSelection) return std::nullopt;
        return redirect ? redirect : path;
    }
    void didSelectRow(TableView&, const IndexPath& path) override { events.push_back("select " + path.description()); }
    void didDeselectRow(TableView&, const IndexPath& path) override { events.push_back("deselect " + path.description()); }
    void willDisplayCell(TableView&, TableViewCell&, const IndexPath& path) override {
        events.push_back("display " + path.description());
    }
};

class TableViewTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 320, 568});
    std::shared_ptr<TableView> table = make<TableView>(Rect{0, 0, 320, 568});
    std::shared_ptr<Source> source = std::make_shared<Source>();

    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(table);
        table->registerClass<TableViewCell>("row");
        table->setDataSource(source);
        table->setDelegate(source);
    }

    std::vector<IndexPath> visible() { return table->indexPathsForVisibleRows(); }
};

TEST_F(TableViewTest, TenThousandRowsKeepOnlyAScreenOfCellsAlive) {
    table->reloadData();
    EXPECT_EQ(source->heightRequests, 10000);  // each height asked once per reload
    EXPECT_EQ(visible().size(), 13u);           // 568 / 44
    EXPECT_EQ(source->cellRequests, 13);
    EXPECT_DOUBLE_EQ(table->contentSize().height, 440000);

    std::size_t most = 0;
    for (int step = 0; step < 60; ++step) {
        table->setContentOffset({0, table->contentOffset().y + 300});
        most = std::max(most, table->liveCellCount());
    }
    EXPECT_LE(most, 16u);
    table->scrollToRow({0, 9999}, TableViewScrollPosition::Bottom, false);
    EXPECT_EQ(visible().back(), (IndexPath{0, 9999}));
    EXPECT_LE(table->liveCellCount(), 16u);
    EXPECT_EQ(source->heightRequests, 10000);  // scrolling asks for no heights
    auto cell = table->cellForRow({0, 9999});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "row 0.9999");
    EXPECT_DOUBLE_EQ(cell->frame().maxY(), 440000);
}

// Two kinds of rows in one table: each row gets a cell of its own kind, and scrolling reuses the
// cells that left instead of making new ones (counted where they are made, not while they live).
TEST_F(TableViewTest, ScrollingReusesCellsOfEachRowsOwnKind) {
    struct TwoKinds : Source {
        std::vector<std::string> wrongKind;
        std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override {
            std::string kind = path.row % 3 == 0 ? "wide" : "plain";
            auto cell = table.dequeueReusableCell(kind, path);
            if (cell->reuseIdentifier() != kind) wrongKind.push_back(path.description());
            return cell;
        }
    };
    auto kinds = std::make_shared<TwoKinds>();
    std::map<std::string, int> made;
    for (const char* kind : {"wide", "plain"}) {
        table->registerCell(kind, [&made](const std::string& identifier) {
            ++made[identifier];
            return make<TableViewCell>(TableViewCellStyle::Default, identifier);
        });
    }
    table->setDataSource(kinds);
    table->setDelegate(kinds);
    table->reloadData();
    for (int step = 0; step < 60; ++step) table->setContentOffset({0, table->contentOffset().y + 300});

    EXPECT_TRUE(kinds->wrongKind.empty()) << kinds->wrongKind.size() << " rows got a cell of the other kind";
    EXPECT_GT(made["wide"], 0);
    EXPECT_GT(made["plain"], 0);
    EXPECT_LE(made["wide"] + made["plain"], 20) << "about 420 rows passed by";
}

TEST_F(TableViewTest, PerRowHeightsSectionsAndHeaderViewsPlaceTheRows) {
    source->rowsPerSection = {3, 2};
    source->headerTitles = {"A", ""};
    source->heights[{0, 1}] = 100;
    source->heights[{1, 0}] = -5;  // a nonsense height counts as none
    auto header = make<View>(Rect{0, 0, 10, 30});
    table->setTableHeaderView(header);
    table->reloadData();

    EXPECT_EQ(table->rectForHeader(0), (Rect{0, 30, 320, 22}));  // titled plain header
    EXPECT_EQ(table->rectForRow({0, 0}), (Rect{0, 52, 320, 44}));
    EXPECT_EQ(table->rectForRow({0, 1}), (Rect{0, 96, 320, 100}));
    EXPECT_EQ(table->rectForRow({0, 2}), (Rect{0, 196, 320, 44}));
    EXPECT_DOUBLE_EQ(table->rectForHeader(1).height(), 0);  // untitled: no header
    EXPECT_DOUBLE_EQ(table->rectForRow({1, 0}).height(), 0);
    EXPECT_EQ(table->rectForRow({1, 1}), (Rect{0, 240, 320, 44}));
    EXPECT_EQ(table->indexPathForRow({10, 150}), (IndexPath{0, 1}));
    EXPECT_FALSE(table->indexPathForRow({10, 40}).has_value());  // in the header
    EXPECT_EQ(header->frame(), (Rect{0, 0, 320, 30}));
    auto title = std::dynamic_pointer_cast<TableViewHeaderFooterView>(table->headerViewForSection(0));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->textLabel()->text(), "A");

    // A plain table's header stays at the top while its section's rows pass under it.
    table->setContentOffset({0, 120});
    EXPECT_DOUBLE_EQ(table->headerViewForSection(0)->frame().y(), 120);
    table->setContentOffset({0, 230});
    EXPECT_DOUBLE_EQ(table->headerViewForSection(0)->frame().y(), 240 - 22);  // pushed up by the section's end
}

// Far down a table of many short sections the rows, the sticky header and the section geometry
// belong to the section under the top edge, not to the first sections.
TEST_F(TableViewTest, ManySectionsPlaceRowsAndHeadersFarDown) {
    source->rowsPerSection.assign(20000, 2);
    for (int s = 0; s < 20000; ++s) source->headerTitles.push_back("S" + std::to_string(s));
    table->reloadData();
    EXPECT_DOUBLE_EQ(table->contentSize().height, 20000 * 110.0);  // 22 header + 2 rows of 44

    table->setContentOffset({0, 10000 * 110.0 + 50});
    ASSERT_FALSE(visible().empty());
    EXPECT_EQ(visible().front(), (IndexPath{10000, 0}));
    EXPECT_EQ(visible().back().section, 10005);
    auto header = std::dynamic_pointer_cast<TableViewHeaderFooterView>(table->headerViewForSection(10000));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->textLabel()->text(), "S10000");
    EXPECT_DOUBLE_EQ(header->frame().y(), 10000 * 110.0 + 50);  // stuck to the top edge
    EXPECT_FALSE(table->headerViewForSection(0));
    EXPECT_EQ(table->rectForSection(10000), (Rect{0, 1100000, 320, 110}));
    EXPECT_EQ(table->rectForFooter(10000), (Rect{0, 1100110, 320, 0}));
    EXPECT_EQ(table->rectForFooter(3), (Rect{0, 440, 320, 0}));
}

// A million rows of uneven heights: a reload measures only a part from the top; a row far down is
// measured when it is reached, in order, so it lands where the heights above it put it, the rows
// measured before keep their places, and the content size ends exact once the last row is known.
TEST_F(TableViewTest, AMillionRowsAreMeasuredAsTheyAreReached) {
    struct Uneven : Source {
        double heightForRow(TableView&, const IndexPath& path) override {
            ++heightRequests;
            return 20 + (path.row % 5) * 10;
        }
    };
    auto uneven = std::make_shared<Uneven>();
    uneven->rowsPerSection = {1000000};
    table->setDataSource(uneven);
    table->setDelegate(uneven);
    table->reloadData();
    EXPECT_LT(uneven->heightRequests, 200000);
    EXPECT_EQ(visible().front(), (IndexPath{0, 0}));
    EXPECT_EQ(table->numberOfRows(0), 1000000);
    Rect early = table->rectForRow({0, 10});

    auto topOf = [](int row) {
        double y = 0;
        for (int r = 0; r < row; ++r) y += 20 + (r % 5) * 10;
        return y;
    };
    table->scrollToRow({0, 765432}, TableViewScrollPosition::Top, false);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, topOf(765432));
    ASSERT_FALSE(visible().empty());
    EXPECT_EQ(visible().front(), (IndexPath{0, 765432}));
    EXPECT_DOUBLE_EQ(table->cellForRow({0, 765432})->frame().y(), topOf(765432));
    EXPECT_EQ(table->indexPathForRow({10, topOf(765440) + 1}), (IndexPath{0, 765440}));
    EXPECT_LT(uneven->heightRequests, 800000);
    EXPECT_EQ(table->rectForRow({0, 10}), early);

    table->setContentOffset({0, table->contentSize().height - 568});  // to the end, as far as it is known
    EXPECT_EQ(table->rectForRow({0, 999999}), (Rect{0, topOf(999999), 320, 20 + (999999 % 5) * 10}));
    EXPECT_DOUBLE_EQ(table->contentSize().height, topOf(1000000));
    EXPECT_EQ(uneven->heightRequests, 1000000);  // each asked once
}

// Rows without height bring the bottom of the screen no nearer: a long run of them is measured a
// budget at a time, one turn of the main loop after another, never all in one; the rows after
// them then show at the top.
TEST_F(TableViewTest, ALongRunOfRowsWithoutHeightIsMeasuredOverManyShortTurns) {
    constexpr int emptyRows = 600000;
    struct Empty : Source {
        double heightForRow(TableView&, const IndexPath& path) override {
            ++heightRequests;
            return path.row < emptyRows ? 0 : 44;
        }
    };
    auto empty = std::make_shared<Empty>();
    empty->rowsPerSection = {emptyRows + 10};
    table->setDataSource(empty);
    table->setDelegate(empty);
    table->reloadData();
    int longestTurn = empty->heightRequests;
    int turns = 0;
    for (; empty->heightRequests < emptyRows + 10 && turns < 1000; ++turns) {
        int before = empty->heightRequests;
        window->layoutIfNeeded();
        RunLoop::main().runOnce();
        longestTurn = std::max(longestTurn, empty->heightRequests - before);
    }
    EXPECT_LT(longestTurn, 50000) << "the rows without height were measured all at once";
    EXPECT_GT(turns, 10);
    ASSERT_FALSE(visible().empty());
    EXPECT_EQ(visible().front(), (IndexPath{0, emptyRows}));
    EXPECT_EQ(table->rectForRow({0, emptyRows + 1}), (Rect{0, 44, 320, 44}));
}

// 300,000 sections of none to two rows: far down, the rows, the sticky header and the section's
// geometry are those of the section reached, measured when it is reached.
TEST_F(TableViewTest, SectionsFarBeyondWhatAReloadMeasuresPlaceTheirRowsAndHeaders) {
    struct Titled : Source {
        std::string titleForHeader(TableView&, int section) override { return "S" + std::to_string(section); }
    };
    auto titled = std::make_shared<Titled>();
    titled->rowsPerSection.resize(300000);
    for (std::size_t s = 0; s < titled->rowsPerSection.size(); ++s) titled->rowsPerSection[s] = static_cast<int>(s % 3);
    table->setDataSource(titled);
    table->setDelegate(titled);
    table->reloadData();
    // Every three sections: three 22-point headers and three 44-point rows.
    auto sectionTop = [](int section) { return section / 3 * 198.0 + (section % 3 == 2 ? 88 : section % 3 * 22); };
    EXPECT_EQ(table->numberOfSections(), 300000);
    EXPECT_NEAR(table->contentSize().height, 100000 * 198.0, 100000 * 198.0 / 100);  // estimated from those measured

    table->setContentOffset({0, sectionTop(250001) + 30});
    ASSERT_FALSE(visible().empty());
    EXPECT_EQ(visible().front(), (IndexPath{250001, 0}));
    auto header = std::dynamic_pointer_cast<TableViewHeaderFooterView>(table->headerViewForSection(250001));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->textLabel()->text(), "S250001");
    EXPECT_DOUBLE_EQ(header->frame().y(), sectionTop(250001) + 30);  // stuck to the top edge
    EXPECT_EQ(table->rectForSection(250001), (Rect{0, sectionTop(250001), 320, 22 + 88}));
    EXPECT_EQ(table->rectForRow({250001, 1}), (Rect{0, sectionTop(250001) + 66, 320, 44}));
    EXPECT_EQ(table->rectForHeader(299999), (Rect{0, sectionTop(299999), 320, 22}));
    EXPECT_DOUBLE_EQ(table->contentSize().height, 100000 * 198.0);  // all measured: exact
}

TEST_F(TableViewTest, TapsSelectRowsAsThePlatformDoes) {
    ASSERT_TRUE(ListTouch::tapRow(*table, {0, 2}));
    ASSERT_TRUE(ListTouch::tapRow(*table, {0, 5}));
    EXPECT_EQ(source->events, (std::vector<std::string>{"display {0, 0}", "display {0, 1}", "display {0, 2}",
                                                        "display {0, 3}", "display {0, 4}", "display {0, 5}",
                                                        "display {0, 6}", "display {0, 7}", "display {0, 8}",
                                                        "display {0, 9}", "display {0, 10}", "display {0, 11}",
                                                        "display {0, 12}", "select {0, 2}", "deselect {0, 2}",
                                                        "select {0, 5}"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 5}));
    EXPECT_TRUE(table->cellForRow({0, 5})->isSelected());
    EXPECT_FALSE(table->cellForRow({0, 2})->isSelected());

    source->events.clear();
    source->redirect = IndexPath{0, 7};
    ListTouch::tapRow(*table, {0, 1});
    EXPECT_EQ(source->events, (std::vector<std::string>{"deselect {0, 5}", "select {0, 7}"}));

    source->events.clear();
    source->redirect.reset();
    source->refuseSelection = true;
    ListTouch::tapRow(*table, {0, 3});
    table->setAllowsSelection(false);
    source->refuseSelection = false;
    ListTouch::tapRow(*table, {0, 4});
    EXPECT_TRUE(source->events.empty());

    // A row out of sight is scrolled into view, then tapped.
    table->setAllowsSelection(true);
    ASSERT_TRUE(ListTouch::tapRow(*table, {0, 500}));
    EXPECT_EQ(source->events.back(), "select {0, 500}");
}

// A tap meant to stop a coasting list stops it and selects nothing, as on a phone; the next tap,
// on the still list, selects.
TEST_F(TableViewTest, ATapOnACoastingListStopsItAndSelectsNothing) {
    ASSERT_TRUE(ListTouch::drag(*table, {0, -300}, 5, true));
    RunLoop::main().advance(0.1);
    ASSERT_TRUE(table->isDecelerating());
    IndexPath row = visible()[visible().size() / 2];
    double stopped = table->contentOffset().y;
    source->events.clear();
    ASSERT_TRUE(ListTouch::tapRow(*table, row));
    EXPECT_FALSE(table->isDecelerating());
    RunLoop::main().advance(1);
    EXPECT_EQ(table->contentOffset().y, stopped);
    EXPECT_EQ(source->events, std::vector<std::string>{});
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(table->cellForRow(row)->isHighlighted());

    ASSERT_TRUE(ListTouch::tapRow(*table, row));
    EXPECT_EQ(source->events, std::vector<std::string>{"select " + row.description()});
}

TEST_F(TableViewTest, ReloadsAskAgainForWhatTheyCover) {
    source->rowsPerSection = {5, 5};
    table->reloadData();
    table->selectRow({0, 1}, false, TableViewScrollPosition::None);
    int before = source->cellRequests;
    table->reloadRows({{0, 3}});
    EXPECT_EQ(source->cellRequests, before + 1);
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));

    source->rowsPerSection = {5, 1};
    table->reloadSections({1});
    EXPECT_EQ(table->numberOfRows(1), 1);
    EXPECT_EQ(visible().size(), 6u);

    source->rowsPerSection = {2};
    table->reloadData();
    EXPECT_EQ(visible(), (std::vector<IndexPath>{{0, 0}, {0, 1}}));
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    EXPECT_DOUBLE_EQ(table->contentSize().height, 88);

    // A data source that is gone leaves an empty table, not a crash.
    source.reset();
    table->reloadData();
    EXPECT_TRUE(visible().empty());
}

TEST_F(TableViewTest, SwipeToDeleteCommitsTheRowItShows) {
    EXPECT_FALSE(ListTouch::swipeToDelete(*table, {0, 0}));  // not editable
    source->editable = true;
    EXPECT_FALSE(ListTouch::swipeToDelete(*table, {0, 1}));
    ASSERT_TRUE(ListTouch::swipeToDelete(*table, {0, 2}));
    auto cell = table->cellForRow({0, 2});
    ASSERT_TRUE(cell->showsDeleteConfirmation());
    EXPECT_EQ(cell->deleteConfirmationButton()->displayedText(), "删除");

    // A tap elsewhere only closes the button.
    source->events.clear();
    ListTouch::tapRow(*table, {0, 4});
    EXPECT_FALSE(cell->showsDeleteConfirmation());
    EXPECT_TRUE(source->events.empty());

    ASSERT_TRUE(ListTouch::swipeToDelete(*table, {0, 4}));
    ASSERT_TRUE(ListTouch::confirmDelete(*table));
    EXPECT_EQ(source->events, (std::vector<std::string>{"commit {0, 4}"}));

    // A reload while the button shows takes it away: no stale row is committed.
    ASSERT_TRUE(ListTouch::swipeToDelete(*table, {0, 6}));
    table->reloadData();
    EXPECT_FALSE(ListTouch::confirmDelete(*table));
}

// A finger dragged sideways across a row: far enough to the left it uncovers the row's delete
// button, back to the right it covers it again; a short drag or a row that cannot be deleted
// uncovers nothing. None of these is a tap.
TEST_F(TableViewTest, ASidewaysDragUncoversTheDeleteButtonAndIsNeverATap) {
    source->editable = true;
    table->reloadData();
    auto middleOf = [&](int row) {
        Point middle;
        EXPECT_TRUE(Touch::visibleCenter(*table->cellForRow({0, row}), middle));
        return middle;
    };
    auto selections = [&] {
        return std::count_if(source->events.begin(), source->events.end(),
                             [](const std::string& event) { return event.rfind("select", 0) == 0; });
    };
    struct Case {
        int row;
        double dx;
        bool uncovers;
    } cases[] = {{2, -90, true}, {2, -20, false}, {1, -90, false}, {2, 90, false}, {3, 12, false}};
    for (const Case& c : cases) {
        table->endSwipeToDelete();
        source->events.clear();
        Point from = middleOf(c.row);
        Touch::drag(*window, from, from + Point{c.dx, 0});
        EXPECT_EQ(table->swipedRow().has_value(), c.uncovers) << c.row << " by " << c.dx;
        EXPECT_EQ(selections(), 0) << c.row << " by " << c.dx;
    }
    source->events.clear();
    Point from = middleOf(4);
    Touch::drag(*window, from, from + Point{-90, 0});
    ASSERT_EQ(table->swipedRow(), (IndexPath{0, 4}));
    EXPECT_EQ(table->cellForRow({0, 4})->deleteConfirmationButton()->displayedText(), "删除");
    Touch::drag(*window, from + Point{-90, 0}, from);
    EXPECT_FALSE(table->swipedRow().has_value());
    EXPECT_EQ(selections(), 0);
}

// Around a list, a pager still turns for a sideways swipe on a row that cannot be deleted.
TEST_F(TableViewTest, ASidewaysSwipeOnARowThatStaysTurnsThePagerAroundIt) {
    source->editable = true;
    auto pager = make<ScrollView>(Rect{0, 0, 320, 568});
    pager->setPagingEnabled(true);
    pager->setContentSize({640, 568});
    window->addSubview(pager);
    table->removeFromSuperview();
    pager->addSubview(table);
    table->reloadData();
    ASSERT_TRUE(Touch::swipe(*table->cellForRow({0, 1}), SwipeDirection::Left, 200));
    scope.advance(1);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 320);
    EXPECT_FALSE(table->swipedRow().has_value());
}

TEST_F(TableViewTest, ScrollToRowPositionsAndSectionIndex) {
    table->reloadData();
    struct Case {
        TableViewScrollPosition position;
        double offset;
    } cases[] = {
        {TableViewScrollPosition::Top, 100 * 44},
        {TableViewScrollPosition::Middle, 100 * 44 + 22 - 284},
        {TableViewScrollPosition::Bottom, 101 * 44 - 568},
    };
    for (auto& c : cases) {
        table->setContentOffset({0, 0});
        table->scrollToRow({0, 100}, c.position, false);
        EXPECT_DOUBLE_EQ(table->contentOffset().y, c.offset);
    }
    table->scrollToRow({0, 100}, TableViewScrollPosition::None, false);  // visible: stays
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 101 * 44 - 568);
    table->scrollToRow({0, 0}, TableViewScrollPosition::Bottom, false);  // clamped at the top
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 0);
    table->scrollToRow({3, 0}, TableViewScrollPosition::Top, false);  // no such row: nothing
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 0);
    table->scrollToRow({0, 200}, TableViewScrollPosition::None, false);  // below: to the bottom
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 201 * 44 - 568);

    source->rowsPerSection = {20, 20, 20};
    source->indexTitles = {"A", "B", "C"};
    table->reloadData();
    ASSERT_TRUE(table->sectionIndexView());
    EXPECT_TRUE(Touch::showsText(*window, "B"));
    EXPECT_TRUE(ListTouch::tapSectionIndex(*table, "B"));
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->rectForSection(1).y());
    EXPECT_FALSE(ListTouch::tapSectionIndex(*table, "Z"));
}

TEST_F(TableViewTest, CellStylesLayOutTheirLabels) {
    auto plain = make<TableViewCell>(TableViewCellStyle::Default, "a");
    EXPECT_EQ(plain->detailTextLabel(), nullptr);
    auto value = make<TableViewCell>(TableViewCellStyle::Value1, "b");
    value->setFrame({0, 0, 320, 44});
    value->textLabel()->setText("Name");
    value->detailTextLabel()->setText("Detail");
    value->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    value->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(value->textLabel()->frame().x(), TableViewCell::defaultMargin);
    EXPECT_LT(value->contentView()->width(), 320);  // the accessory takes the right end
    EXPECT_DOUBLE_EQ(value->detailTextLabel()->frame().maxX(), value->contentView()->width() - TableViewCell::defaultMargin);
    EXPECT_LT(value->textLabel()->frame().maxX(), value->detailTextLabel()->frame().minX());
    value->setSeparatorInset({});
    value->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(value->separatorView()->frame().x(), 0);
    EXPECT_DOUBLE_EQ(value->separatorView()->frame().width(), 320);
}

}  // namespace
