/*
 * Moves scroll views, tables and collection views as a finger would. drag feeds a scripted touch
 * straight into the scroll view's pan recognizer while advancing the main run loop's clock. The
 * pull, tap and swipe helpers build on it or on Touch, and each reports success by checking the
 * list's state afterwards, such as a refresh count or the swiped row.
 */
#include "kit/ui/ListTouch.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/PanGestureRecognizer.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/Touch.h"

namespace kit {

namespace {
// Beyond the edges the content follows the finger at half speed, so a pull takes twice its
// distance, and a little more to be sure.
constexpr double pullMargin = 2.5;
}  // namespace

bool ListTouch::drag(ScrollView& scrollView, Point translation, int steps, bool flick) {
    auto pan = scrollView.panGestureRecognizer();
    if (!pan || !pan->isEnabled() || !scrollView.isScrollEnabled()) return false;
    auto keep = scrollView.shared_from_this();
    steps = std::max(1, steps);
    Point start;
    // Starts at the visible centre, falling back to the bounds' centre in root coordinates when no
    // part is visible.
    if (!Touch::visibleCenter(scrollView, start)) start = scrollView.convertPointToRoot(scrollView.bounds().center());
    auto& loop = RunLoop::main();
    TouchPoint touch;
    touch.root = scrollView.rootView();
    touch.view = &scrollView;
    touch.location = touch.previousLocation = start;
    touch.timestamp = loop.now();
    // Resetting before and after keeps earlier recognizer state out of this drag.
    pan->reset();
    pan->handleTouchBegan(touch);
    touch.phase = TouchPhase::Moved;
    for (int i = 1; i <= steps; ++i) {
        loop.advance(stepSeconds);
        touch.previousLocation = touch.location;
        // Moves in equal steps: a translation of (0, 300) in 3 steps puts the finger 100, 200 and
        // then 300 below the start.
        touch.location = {start.x + translation.x * i / steps, start.y + translation.y * i / steps};
        touch.timestamp = loop.now();
        pan->handleTouchMoved(touch);
    }
    // Without a flick, one more move at the same point a step later makes the last movement before
    // the lift zero.
    if (!flick) {
        loop.advance(stepSeconds);
        touch.previousLocation = touch.location;
        touch.timestamp = loop.now();
        pan->handleTouchMoved(touch);
    }
    touch.phase = TouchPhase::Ended;
    touch.timestamp = loop.now();
    pan->handleTouchEnded(touch);
    pan->reset();
    return true;
}

bool ListTouch::pullToRefresh(ScrollView& scrollView) {
    auto header = RefreshHeader::of(scrollView);
    if (!header || header->isHidden()) return false;
    int before = header->refreshCount();
    // toTop is how far the content sits from its top rest offset. The drag covers that plus 2.5
    // header heights: offset 100, top inset 64 and a 60-point header give 164 + 150 = 314.
    double toTop = scrollView.contentOffset().y + scrollView.contentInset().top;
    drag(scrollView, {0, toTop + header->height() * pullMargin});
    // Success means the header counted a new refresh, not merely that the drag ran.
    return header->refreshCount() > before;
}

bool ListTouch::pullAtBottom(ScrollView& scrollView) {
    auto footer = RefreshFooter::of(scrollView);
    if (!footer || footer->isHidden()) return false;
    int before = footer->refreshCount();
    double toEnd = scrollView.maximumContentOffset().y - scrollView.contentOffset().y;
    // Drags upward by the distance to the bottom limit plus 2.5 footer heights.
    drag(scrollView, {0, -(toEnd + footer->height() * pullMargin)});
    return footer->refreshCount() > before;
}

bool ListTouch::tapRow(TableView& tableView, const IndexPath& indexPath) {
    if (indexPath.row >= tableView.numberOfRows(indexPath.section) || indexPath.row < 0) return false;
    // A row that is off screen has no cell, so it is scrolled into view without animation and then
    // looked up again.
    if (!tableView.cellForRow(indexPath)) tableView.scrollToRow(indexPath, TableViewScrollPosition::None, false);
    auto cell = tableView.cellForRow(indexPath);
    return cell && Touch::tap(*cell->contentView());
}

bool ListTouch::tapItem(CollectionView& collectionView, const IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row >= collectionView.numberOfItems(indexPath.section)) return false;
    if (!collectionView.cellForItem(indexPath))
        collectionView.scrollToItem(indexPath, CollectionViewScrollPosition::None, false);
    auto cell = collectionView.cellForItem(indexPath);
    return cell && Touch::tap(*cell->contentView());
}

bool ListTouch::swipeToDelete(TableView& tableView, const IndexPath& indexPath) {
    if (indexPath.section < 0 || indexPath.section >= tableView.numberOfSections() || indexPath.row < 0 ||
        indexPath.row >= tableView.numberOfRows(indexPath.section))
        return false;
    if (!tableView.cellForRow(indexPath)) tableView.scrollToRow(indexPath, TableViewScrollPosition::None, false);
    auto cell = tableView.cellForRow(indexPath);
    Point start;
    if (!cell || !Touch::visibleCenter(*cell, start)) return false;
    // Drags left by 1.5 delete-button widths from the cell's visible centre through the root view,
    // so the touch goes through ordinary hit testing.
    Touch::drag(*tableView.rootView(), start, start + Point{-1.5 * TableViewCell::deleteButtonWidth, 0});
    return tableView.swipedRow() == indexPath;
}

bool ListTouch::confirmDelete(TableView& tableView) {
    auto row = tableView.swipedRow();
    if (!row) return false;
    auto cell = tableView.cellForRow(*row);
    auto button = cell ? cell->deleteConfirmationButton() : nullptr;
    // Taps the confirmation button of whichever row is currently swiped open.
    return button && Touch::tap(*button);
}

bool ListTouch::tapSectionIndex(TableView& tableView, const std::string& title) {
    return tableView.selectSectionIndexTitle(title);
}

void ListTouch::pinch(ScrollView& scrollView, double scale) { scrollView.pinch(scale); }

}  // namespace kit
