/*
 * Shows the comment rows it is handed by the video page; row count, row content and row height all
 * come from the shared VideoCommentRows, so page and table stay in step.
 */
#include "media/GoodsCommnetTableViewController.h"

#include "catalogue/FillingTable.h"
#include "media/VideoGoodsCommentTableViewCell.h"

namespace kelvora {

void GoodsCommnetTableViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::whiteColor());
    // The table helper takes this controller as a shared pointer of its own type.
    auto self = std::static_pointer_cast<GoodsCommnetTableViewController>(shared_from_this());
    _tableView = makeFillingTable<VideoGoodsCommentTableViewCell>(self, reuseIdentifier);
}

int GoodsCommnetTableViewController::numberOfRows(kit::TableView&, int) { return static_cast<int>(_rows->size()); }

std::shared_ptr<kit::TableViewCell> GoodsCommnetTableViewController::cellForRow(kit::TableView& tableView,
                                                                                const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellAs<VideoGoodsCommentTableViewCell>(reuseIdentifier, indexPath);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // Cells are set up without any selection highlight.
    cell->setCommentItem(_rows->item(static_cast<std::size_t>(indexPath.row)));
    // Each cell handed out passes the table to the shared rows' refreshTable.
    _rows->refreshTable(_tableView);
    return cell;
}

double GoodsCommnetTableViewController::heightForRow(kit::TableView&, const kit::IndexPath& indexPath) {
    // The height comes from the same shared rows that filled the cell.
    return _rows->height(static_cast<std::size_t>(indexPath.row));
}

}  // namespace kelvora
