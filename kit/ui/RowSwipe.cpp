/*
 * Drives a table row's swipe-to-delete from a pan recognizer. The delegate calls record the row
 * under the finger and decide whether the pan may begin; handle then makes that row's cell follow
 * the finger and, at the lift, tells the table to open or close the row. _row, _startedOpen and
 * _following carry state from one callback to the next within a single drag.
 */
#include "kit/ui/RowSwipe.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/Make.h"
#include "kit/ui/PanGestureRecognizer.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

namespace kit {

std::shared_ptr<RowSwipe> RowSwipe::attach(TableView& table) {
    // The constructor is private, so the object is built with new instead of std::make_shared.
    std::shared_ptr<RowSwipe> swipe(new RowSwipe(table));
    std::weak_ptr<RowSwipe> weak = swipe;
    // The action captures a weak pointer, so the recognizer does not keep the swipe alive.
    auto pan = make<PanGestureRecognizer>([weak](GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->handle(recognizer);
    });
    pan->setDelegate(swipe);
    table.addGestureRecognizer(pan);
    return swipe;
}

bool RowSwipe::shouldReceiveTouch(GestureRecognizer&, const TouchPoint& touch) {
    // The row is recorded at touch-down; a touch outside every row is refused.
    _row = _table.indexPathForRow(touch.locationIn(&_table));
    return _row.has_value();
}

bool RowSwipe::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    Point moved = static_cast<PanGestureRecognizer&>(recognizer).translationInView(&_table);
    // A mostly vertical movement is left to the table's scrolling.
    if (std::abs(moved.x) <= std::abs(moved.y) || !_row) return false;
    // While any row shows its button, the swipe begins even on a row that cannot be deleted, so
    // the open row can be shut.
    return _table.swipedRow().has_value() || _table.canSwipeToDelete(*_row);
}

void RowSwipe::handle(GestureRecognizer& recognizer) {
    using State = GestureRecognizer::State;
    if (!_row) return;
    double moved = static_cast<PanGestureRecognizer&>(recognizer).translationInView(&_table).x;
    if (recognizer.state() == State::Began) _startedOpen = _table.swipedRow() == _row;
    if (recognizer.state() == State::Began || recognizer.state() == State::Changed) {
        // The cell is chosen once per drag, and only for a row the table may delete.
        if (!_following.lock() && _table.canSwipeToDelete(*_row)) _following = _table.cellForRow(*_row);
        if (auto cell = _following.lock()) cell->followSwipe(moved);
        return;
    }
    // On Ended, Cancelled or Failed alike, the cell stops following; only Ended goes on to decide.
    if (auto cell = _following.lock()) cell->followSwipe(std::nullopt);
    _following.reset();
    if (recognizer.state() != State::Ended) return;
    const double width = TableViewCell::deleteButtonWidth;
    // Example: starting shut and moving 50 left (moved −50) shows 50; starting open and moving 30
    // right shows width − 30. The clamp keeps the result within 0..width.
    double shown = std::clamp((_startedOpen ? width : 0) - moved, 0.0, width);
    // More than half shown opens the row; otherwise any open row is shut.
    if (shown > width / 2 && _table.canSwipeToDelete(*_row)) {
        _table.beginSwipeToDelete(*_row);
    } else {
        _table.endSwipeToDelete();
    }
}

}  // namespace kit
