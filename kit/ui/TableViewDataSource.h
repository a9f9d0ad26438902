#pragma once
// kit::TableViewDataSource: what a table asks for its rows. The number of rows and the cells are
// required; the rest is optional with the platform's defaults.

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/IndexPath.h"
#include "kit/ui/TableViewCell.h"

namespace kit {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView&, int section) = 0;
    // The cell for a row, usually from TableView::dequeueReusableCell.
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, const IndexPath& indexPath) = 0;

    // Empty: no title (and no header or footer unless the delegate gives a view).
    virtual std::string titleForHeader(TableView&, int /*section*/) { return {}; }
    virtual std::string titleForFooter(TableView&, int /*section*/) { return {}; }

    // Rows are editable (swipe to delete) only where the data source says so.
    virtual bool canEditRow(TableView&, const IndexPath&) { return false; }
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}

    // The index along the right edge; a tap on a title scrolls to the section it answers.
    virtual std::vector<std::string> sectionIndexTitles(TableView&) { return {}; }
    virtual int sectionForSectionIndexTitle(TableView&, const std::string& /*title*/, int index) { return index; }
};

}  // namespace kit
