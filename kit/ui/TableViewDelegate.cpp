/*
 * Supplies the delegate's default heights by asking the table itself: its rowHeight for every row,
 * and its automatic header and footer height for each section.
 */
#include "kit/ui/TableViewDelegate.h"

#include "kit/ui/TableView.h"

namespace kit {

double TableViewDelegate::heightForRow(TableView& tableView, const IndexPath&) { return tableView.rowHeight(); }

double TableViewDelegate::heightForHeader(TableView& tableView, int section) {
    return tableView.automaticHeaderHeight(section);
}

double TableViewDelegate::heightForFooter(TableView& tableView, int section) {
    return tableView.automaticFooterHeight(section);
}

}  // namespace kit
