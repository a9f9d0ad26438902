#pragma once
// TableViewSeparator: separators and layout margins that run edge to edge. Table screens call it
// from their will-display-cell callback with the same arguments.

#include "kit/ui/IndexPath.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

namespace kelvora {

class TableViewSeparator {
public:
    // Zero separator inset and layout margins on the cell, then on the table.
    static void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath);
};

}  // namespace kelvora
