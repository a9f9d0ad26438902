/*
 * Shows the brands in a table grouped by initial letter. setBrandArr passes the records to
 * Utility::sortArray with brand_name and keeps the result, and every section reads its rows from
 * it under the one-letter string letterOf gives. The table is created in didCreate, which must run
 * before setBrandArr because setBrandArr reloads it. A selection stores the row's brand_id in
 * _brandID, reloads so the check mark follows, then calls the block.
 */
#include "catalogue/ScreenBrandView.h"

#include <cstring>

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/TableViewCell.h"

namespace kelvora {

namespace {

// The same identifier is used to dequeue and to create, so every row reuses one kind of cell.
constexpr const char* kCellIdentifier = "cellIdentifier";

}  // namespace

void ScreenBrandView::didCreate() {
    kit::View::didCreate();
    setBackgroundColor(kit::Color::clearColor());
    _tableview = kit::make<kit::TableView>(bounds(), kit::TableViewStyle::Plain);
    _tableview->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    // The view is both data source and delegate. shared_from_this requires the view to be held by
    // a shared_ptr by the time didCreate runs.
    auto self = std::static_pointer_cast<ScreenBrandView>(shared_from_this());
    _tableview->setDataSource(self);
    _tableview->setDelegate(self);
    // Rows are 100 design points high and headers 60, both scaled.
    _tableview->setRowHeight(100 * ratio());
    _tableview->setSectionHeaderHeight(60 * ratio());
    _tableview->setBackgroundColor(kit::Color::clearColor());
    _tableview->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    _tableview->setSectionIndexColor(Palette::grey06());
    _tableview->setSectionIndexBackgroundColor(kit::Color::clearColor());
    addSubview(_tableview);
}

void ScreenBrandView::setBrandArr(const kit::Value& brands) {
    _sortDic = Utility::sortArray(brands, "brand_name");
    _tableview->reloadData();
}

// Section n maps to the nth character of sectionLetters: 0 gives "A" and 26 gives "#". section
// must be below the string's length.
std::string ScreenBrandView::letterOf(int section) { return std::string(1, sectionLetters[section]); }

kit::Value ScreenBrandView::brandAt(const kit::IndexPath& indexPath) const {
    return _sortDic[letterOf(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
}

// There are 27 sections, one per character, whether or not any brand falls under it.
int ScreenBrandView::numberOfSections(kit::TableView&) { return static_cast<int>(std::strlen(sectionLetters)); }

int ScreenBrandView::numberOfRows(kit::TableView&, int section) {
    return static_cast<int>(_sortDic[letterOf(section)].count());
}

std::string ScreenBrandView::titleForHeader(kit::TableView& tableView, int section) {
    // A section with no rows gets an empty title.
    return numberOfRows(tableView, section) > 0 ? letterOf(section) : std::string();
}

// A section without brands has no header, so it takes no room.
double ScreenBrandView::heightForHeader(kit::TableView& tableView, int section) {
    return numberOfRows(tableView, section) > 0 ? 60 * ratio() : 0;
}

std::vector<std::string> ScreenBrandView::sectionIndexTitles(kit::TableView&) {
    std::vector<std::string> titles;
    // The loop stops at the string's terminating NUL. The index therefore always lists all 27
    // letters, including empty sections, and its layout stays fixed.
    for (int section = 0; sectionLetters[section]; ++section) titles.push_back(letterOf(section));
    return titles;
}

std::shared_ptr<kit::TableViewCell> ScreenBrandView::cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(kCellIdentifier);
    if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    kit::Value brand = brandAt(indexPath);
    cell->textLabel()->setFont(Palette::font(14));
    cell->textLabel()->setTextColor(Palette::grey02());
    cell->textLabel()->setText(brand["brand_name"].stringValue());
    // An empty _brandID marks no row, not even a brand whose brand_id is empty.
    bool chosen = !_brandID.empty() && _brandID == brand["brand_id"].stringValue();
    cell->setAccessoryType(chosen ? kit::TableViewCellAccessoryType::Checkmark : kit::TableViewCellAccessoryType::None);
    return cell;
}

void ScreenBrandView::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    tableView.deselectRow(indexPath, true);
    _brandID = brandAt(indexPath)["brand_id"].stringValue();
    tableView.reloadData();  // the check mark moves to the tapped row
    // The block receives the id after the reload. Tapping the chosen row again reports the same
    // id.
    if (_tapActionBrandBlock) _tapActionBrandBlock(_brandID);
}

}  // namespace kelvora
