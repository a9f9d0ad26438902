// Collection views with the flow layout: item sizes per item, spacing, insets, headers, both
// directions; only visible items have cells; taps select; scrolling to items and paging.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "UiTestScope.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

// A header that reports the text its data source gives it.
class Header : public CollectionReusableView {
public:
    std::string text;
    std::string displayedText() const override { return text; }
};

// Serves as both data source and delegate: items holds the item count of each section, and events
// logs every select and deselect in order.
class Grid : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    // The brace initialiser gives one section of six items, not six sections.
    std::vector<int> items{6};
    // Paths missing here fall back to the base delegate. In these tests that gives the layout's
    // item size, 145 by 200.
    std::map<IndexPath, Size> sizes;
    Size headerSize;
    bool refuse = false;
    std::vector<std::string> events;

    int numberOfSections(CollectionView&) override { return static_cast<int>(items.size()); }
    int numberOfItems(CollectionView&, int section) override { return items[static_cast<std::size_t>(section)]; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view, const IndexPath& path) override {
        return view.dequeueReusableCell("item", path);
    }
    std::shared_ptr<CollectionReusableView> viewForSupplementaryElement(CollectionView& view, const std::string& kind,
                                                                       const IndexPath& path) override {
        // The cast yields null if the dequeued view is not a Header; it is then returned unchanged
        // and gets no text.
        auto header = std::dynamic_pointer_cast<Header>(view.dequeueReusableSupplementaryView(kind, "floor", path));
        if (header) header->text = "floor " + std::to_string(path.section);
        return header;
    }
    Size sizeForItem(CollectionView& view, CollectionViewFlowLayout& layout, const IndexPath& path) override {
        auto it = sizes.find(path);
        return it == sizes.end() ? CollectionViewDelegate::sizeForItem(view, layout, path) : it->second;
    }
    Size referenceSizeForHeader(CollectionView&, CollectionViewFlowLayout&, int section) override {
        // Section 0's header is twice the set height: a headerSize of {0, 44} gives 88 for section
        // 0 and 44 for every other section.
        return section == 0 ? Size{headerSize.width, headerSize.height * 2} : headerSize;
    }
    bool shouldSelectItem(CollectionView&, const IndexPath&) override { return !refuse; }
    void didSelectItem(CollectionView&, const IndexPath& path) override { events.push_back("select " + path.description()); }
    void didDeselectItem(CollectionView&, const IndexPath& path) override { events.push_back("deselect " + path.description()); }
};

class CollectionViewTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 320, 568});
    std::shared_ptr<CollectionView> grid = make<CollectionView>(Rect{0, 0, 320, 568});
    std::shared_ptr<Grid> source = std::make_shared<Grid>();
    // The layout belongs to the grid, so the setters called on it reshape the grid itself.
    std::shared_ptr<CollectionViewFlowLayout> layout = grid->collectionViewLayout();

    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(grid);
        grid->registerClass<CollectionViewCell>("item");
        grid->registerSupplementaryClass<Header>(CollectionView::sectionHeaderKind, "floor");
        // The goods grid: two columns with a 10-point gutter and margins.
        layout->setItemSize({145, 200});
        layout->setMinimumLineSpacing(10);
        layout->setMinimumInteritemSpacing(10);
        layout->setSectionInset({10, 10, 10, 10});
        grid->setDataSource(source);
        grid->setDelegate(source);
    }
};

TEST_F(CollectionViewTest, FlowLayoutPlacesItemsInJustifiedLines) {
    source->items = {3, 2};
    source->headerSize = {0, 44};
    source->sizes[{0, 1}] = {145, 100};  // shorter: centred in its line
    grid->reloadData();
    // Traced: header 0 is 88 tall, so the first line starts at 88 + 10 inset = 98. The 100-tall
    // item is centred in a 200 line at 98 + 50 = 148. The next line starts at 98 + 200 + 10 = 308,
    // and section 0 ends at 308 + 200 + 10 = 518. Section 1's items start at 518 + 44 + 10 = 572,
    // and the content ends at 572 + 200 + 10 = 782.
    EXPECT_EQ(grid->frameForSupplementaryView(CollectionView::sectionHeaderKind, 0), (Rect{0, 0, 320, 88}));
    EXPECT_EQ(grid->frameForItem({0, 0}), (Rect{10, 98, 145, 200}));
    EXPECT_EQ(grid->frameForItem({0, 1}), (Rect{165, 148, 145, 100}));
    EXPECT_EQ(grid->frameForItem({0, 2}), (Rect{10, 308, 145, 200}));  // the last line keeps to the left
    EXPECT_EQ(grid->frameForSupplementaryView(CollectionView::sectionHeaderKind, 1), (Rect{0, 518, 320, 44}));
    EXPECT_EQ(grid->frameForItem({1, 1}), (Rect{165, 572, 145, 200}));
    EXPECT_DOUBLE_EQ(grid->contentSize().height, 782);

    // Narrower items spread over a full line; the last line keeps the minimum spacing.
    layout->setItemSize({90, 90});
    source->items = {5};
    source->sizes.clear();
    source->headerSize = {};
    grid->reloadData();
    // Three 90-point items fit in 300 (270 + 2 × 10), but four would not. The 30 points left over
    // split into two gaps of 15, giving x 10, 115 and 220. The last line keeps the 10-point gap,
    // giving x 10 and 110.
    EXPECT_DOUBLE_EQ(grid->frameForItem({0, 1}).x(), 115);
    EXPECT_DOUBLE_EQ(grid->frameForItem({0, 2}).x(), 220);
    EXPECT_DOUBLE_EQ(grid->frameForItem({0, 4}).x(), 110);
}

TEST_F(CollectionViewTest, HorizontalDirectionFillsColumns) {
    layout->setScrollDirection(ScrollDirection::Horizontal);
    layout->setItemSize({100, 250});
    source->items = {5};
    grid->reloadData();
    // A column is 568 − 20 = 548 tall and holds two 250-point items. The 48 points left over
    // become the gap, so the second item sits at 10 + 250 + 48 = 308.
    EXPECT_EQ(grid->frameForItem({0, 0}), (Rect{10, 10, 100, 250}));
    EXPECT_EQ(grid->frameForItem({0, 1}), (Rect{10, 308, 100, 250}));  // justified down the column
    EXPECT_EQ(grid->frameForItem({0, 2}), (Rect{120, 10, 100, 250}));
    // Five items make three columns: 10 + 3 × 100 + 2 × 10 + 10 = 340 wide. The height stays the
    // view's own.
    EXPECT_DOUBLE_EQ(grid->contentSize().width, 340);
    EXPECT_DOUBLE_EQ(grid->contentSize().height, 568);
}

TEST_F(CollectionViewTest, OnlyVisibleItemsHaveCellsAndHeadersComeWithTheirSections) {
    source->items = {2000, 10};
    source->headerSize = {0, 30};
    grid->reloadData();
    // With a 60-point header, the lines start at 70, 280 and 490. All three begin inside the
    // 568-point view, so six items are visible.
    EXPECT_EQ(grid->indexPathsForVisibleItems().size(), 6u);  // three lines of two
    auto header = std::dynamic_pointer_cast<Header>(grid->supplementaryView(CollectionView::sectionHeaderKind, 0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text, "floor 0");
    std::size_t most = 0;
    for (int i = 0; i < 100; ++i) {
        grid->setContentOffset({0, grid->contentOffset().y + 500});
        // After a hundred jumps of 500 points, at most 12 cells have ever been alive at once,
        // however many items there are.
        most = std::max(most, grid->liveCellCount());
    }
    EXPECT_LE(most, 12u);
    grid->scrollToItem({1, 0}, CollectionViewScrollPosition::Top, false);
    // Top places the item's top edge at the content offset.
    EXPECT_DOUBLE_EQ(grid->contentOffset().y, grid->frameForItem({1, 0}).y());
    // Once scrolled to section 1's header, section 0's header is off screen and has no view.
    grid->setContentOffset({0, grid->frameForSupplementaryView(CollectionView::sectionHeaderKind, 1).y()});
    ASSERT_TRUE(grid->supplementaryView(CollectionView::sectionHeaderKind, 1));
    EXPECT_FALSE(grid->supplementaryView(CollectionView::sectionHeaderKind, 0));
}

TEST_F(CollectionViewTest, TapsSelectItems) {
    ASSERT_TRUE(ListTouch::tapItem(*grid, {0, 1}));
    ASSERT_TRUE(ListTouch::tapItem(*grid, {0, 4}));
    // The second tap deselects the first item before selecting its own.
    EXPECT_EQ(source->events, (std::vector<std::string>{"select {0, 1}", "deselect {0, 1}", "select {0, 4}"}));
    EXPECT_TRUE(grid->cellForItem({0, 4})->isSelected());
    source->refuse = true;
    // While refuse is set, a tap adds no events.
    ListTouch::tapItem(*grid, {0, 0});
    EXPECT_EQ(source->events.size(), 3u);
    // Item 99 lies beyond the six items, so tapItem returns false.
    EXPECT_FALSE(ListTouch::tapItem(*grid, {0, 99}));
}

// A tap meant to stop a coasting grid stops it and selects nothing; on the still grid it selects.
TEST_F(CollectionViewTest, ATapOnACoastingGridStopsItAndSelectsNothing) {
    source->items = {200};
    grid->reloadData();
    ASSERT_TRUE(ListTouch::drag(*grid, {0, -300}, 5, true));
    scope.advance(0.1);
    ASSERT_TRUE(grid->isDecelerating());
    // The last visible item is the target, both while the grid coasts and once it is still.
    IndexPath item = grid->indexPathsForVisibleItems().back();
    double stopped = grid->contentOffset().y;
    ASSERT_TRUE(ListTouch::tapItem(*grid, item));
    EXPECT_FALSE(grid->isDecelerating());
    scope.advance(1);
    // The tap stops the grid at the offset it had when touched, and a second of time moves it no
    // further.
    EXPECT_EQ(grid->contentOffset().y, stopped);
    EXPECT_EQ(source->events, std::vector<std::string>{});
    ASSERT_TRUE(ListTouch::tapItem(*grid, item));
    EXPECT_EQ(source->events, std::vector<std::string>{"select " + item.description()});
}

TEST_F(CollectionViewTest, PagingGridTurnsByWholePages) {
    layout->setScrollDirection(ScrollDirection::Horizontal);
    layout->setSectionInset({});
    layout->setMinimumLineSpacing(0);
    layout->setItemSize({320, 568});
    grid->setPagingEnabled(true);
    source->items = {4};
    grid->reloadData();
    // Each item fills the 320-point view, so a page is one item. A 200-point drag turns exactly
    // one page, and afterwards only item 1 is visible.
    ListTouch::drag(*grid, {-200, 0});
    scope.advance(1);
    EXPECT_DOUBLE_EQ(grid->contentOffset().x, 320);
    EXPECT_EQ(grid->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 1}}));
    grid->scrollToItem({0, 3}, CollectionViewScrollPosition::Left, false);
    // Left alignment on item 3 puts the offset at 3 × 320 = 960.
    EXPECT_DOUBLE_EQ(grid->contentOffset().x, 960);
}

}  // namespace
