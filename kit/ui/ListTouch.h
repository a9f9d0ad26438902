#pragma once
// kit::ListTouch: a person's finger on scrolling lists, for tests and scripts (kit::Touch covers
// taps, typing and swipes on plain views). Drags go through the scroll view's own pan
// recognizer, one step per 1/60 s of the run loop's clock, so every callback comes as it would.

#include <string>

#include "kit/ui/Geometry.h"
#include "kit/ui/IndexPath.h"

namespace kit {

class CollectionView;
class ScrollView;
class TableView;

class ListTouch {
public:
    static constexpr double stepSeconds = 1.0 / 60;

    // Moves a finger by translation (down and right are positive: dragging down pulls the content
    // down) in steps. Unless flick is set, the finger rests before it lifts, so the content only
    // settles (a page, an edge) instead of carrying on. False when the view does not scroll.
    static bool drag(ScrollView& scrollView, Point translation, int steps = 10, bool flick = false);
    // Pulls the list down past its refresh header and lets go. False when it has no header or
    // the header did not start refreshing.
    static bool pullToRefresh(ScrollView& scrollView);
    // Scrolls to the end of the list and pulls up past its load-more footer.
    static bool pullAtBottom(ScrollView& scrollView);
    // Taps a row (scrolled into view first when needed) through the window's touches.
    static bool tapRow(TableView& tableView, const IndexPath& indexPath);
    static bool tapItem(CollectionView& collectionView, const IndexPath& indexPath);
    // Drags a finger sideways to the left across a row to show its delete button (true when it
    // shows); confirmDelete taps that button.
    static bool swipeToDelete(TableView& tableView, const IndexPath& indexPath);
    static bool confirmDelete(TableView& tableView);
    static bool tapSectionIndex(TableView& tableView, const std::string& title);
    // Two fingers spreading (scale above 1) or closing on a zooming scroll view.
    static void pinch(ScrollView& scrollView, double scale);
};

}  // namespace kit
