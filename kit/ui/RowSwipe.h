#pragma once
// kit::RowSwipe: the sideways drag on a table's row that uncovers the row's delete button (to the
// left) or covers it again (to the right). It begins only for a sideways movement that starts on
// a row the table may delete, or while a row shows its button, so that a sideways swipe elsewhere
// still reaches a pager around the table. Once begun it takes the touch from the row and from any
// control in it: a sideways drag is never a tap. While the finger moves the row follows it, from
// where it stood (shut or open); at the lift it settles open when more than half of its delete
// button shows, and shuts otherwise.

#include <memory>
#include <optional>

#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/IndexPath.h"

namespace kit {

class TableView;
class TableViewCell;

class RowSwipe : public GestureRecognizerDelegate, public std::enable_shared_from_this<RowSwipe> {
public:
    // Attaches the drag to the table, which owns what is returned.
    static std::shared_ptr<RowSwipe> attach(TableView& table);

    bool shouldReceiveTouch(GestureRecognizer& recognizer, const TouchPoint& touch) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

private:
    explicit RowSwipe(TableView& table) : _table(table) {}
    void handle(GestureRecognizer& recognizer);

    TableView& _table;  // the table owns this
    std::optional<IndexPath> _row;
    bool _startedOpen = false;  // the row showed its button when the finger came down
    std::weak_ptr<TableViewCell> _following;  // the row's cell while the finger drags it
};

}  // namespace kit
