/*
 * Zeroes separator inset and layout margins on the cell and the table for every displayed cell;
 * the index path goes unused.
 */
#include "core/TableViewSeparator.h"

namespace kelvora {

void TableViewSeparator::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                         const kit::IndexPath& indexPath) {
    (void)indexPath;
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
    tableView.setSeparatorInset({});
    tableView.setLayoutMargins({});
}

}  // namespace kelvora
