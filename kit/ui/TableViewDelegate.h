#pragma once
// kit::TableViewDelegate: what a table tells and asks its delegate, besides the scroll view's
// callbacks. Every operation is optional; the default bodies give the platform's behaviour
// (heights from the table's own properties).

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/IndexPath.h"
#include "kit/ui/ScrollViewDelegate.h"
#include "kit/ui/TableViewCell.h"

namespace kit {

class TableView;

class TableViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual double heightForRow(TableView& tableView, const IndexPath& indexPath);
    virtual double heightForHeader(TableView& tableView, int section);
    virtual double heightForFooter(TableView& tableView, int section);
    virtual std::shared_ptr<View> viewForHeader(TableView&, int /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooter(TableView&, int /*section*/) { return nullptr; }

    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void willDisplayHeaderView(TableView&, View&, int /*section*/) {}
    virtual void willDisplayFooterView(TableView&, View&, int /*section*/) {}

    virtual bool shouldHighlightRow(TableView&, const IndexPath&) { return true; }
    // The row to select instead, or none to select nothing.
    virtual std::optional<IndexPath> willSelectRow(TableView&, const IndexPath& indexPath) { return indexPath; }
    virtual void didSelectRow(TableView&, const IndexPath&) {}
    virtual void didDeselectRow(TableView&, const IndexPath&) {}
    virtual void accessoryButtonTapped(TableView&, const IndexPath&) {}

    virtual TableViewCellEditingStyle editingStyleForRow(TableView&, const IndexPath&) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmationButton(TableView&, const IndexPath&) { return "Delete"; }
    virtual void willBeginEditingRow(TableView&, const IndexPath&) {}
    virtual void didEndEditingRow(TableView&, const IndexPath&) {}
};

}  // namespace kit
