/*
 * Loads the activity list once in viewDidLoad. Each returned record becomes an
 * SBThemeActivitiesFrame wrapping a ThemeActivitiesModel. The table's data source methods serve
 * rows, cells and heights from _listArr. A row tap opens the web page built from that row's
 * special_id.
 */
#include "catalogue/ThemeActivitiesViewController.h"

#include "catalogue/FillingTable.h"
#include "catalogue/ThemeActivitiesTableViewCell.h"
#include "core/ActivityPage.h"
#include "core/Palette.h"
#include "core/ZTNetRequest.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"

namespace kelvora {

// Valid only while the controller is owned by a shared_ptr; shared_from_this fails otherwise.
std::shared_ptr<ThemeActivitiesViewController> ThemeActivitiesViewController::self() {
    return std::static_pointer_cast<ThemeActivitiesViewController>(shared_from_this());
}

void ThemeActivitiesViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    // Emptied first, so the rows never mix with an earlier load's records.
    _listArr.clear();
    setTitle(screenTitle);
    _tableview = makeFillingTable<ThemeActivitiesTableViewCell>(self(), ThemeActivitiesTableViewCell::reuseIdentifier);
    // White cards on grey, so each card stands out.
    _tableview->setBackgroundColor(Palette::background());

    // The reply may arrive after the screen is gone; the weak pointer lets it be dropped then
    // instead of keeping the controller alive.
    std::weak_ptr<ThemeActivitiesViewController> weakSelf = self();
    ZTNetRequest::request().requestAction("", kit::Value::dictionary({{"c", "message.getActivityList"}}), "", true,
                                          [weakSelf](kit::Value reply) {
                                              // Activities sit two levels down in the reply, under
                                              // list and then actlist.
                                              if (auto strong = weakSelf.lock()) strong->takeActivities(reply["list"]["actlist"]);
                                          });
}

// Appends one frame per record, in reply order, then reloads once so the table sees the whole
// batch.
void ThemeActivitiesViewController::takeActivities(const kit::Value& activities) {
    for (const kit::Value& record : activities.items()) {
        auto frame = std::make_shared<SBThemeActivitiesFrame>();
        frame->setStatus(ThemeActivitiesModel::statusWithDictionary(record));
        _listArr.push_back(frame);
    }
    _tableview->reloadData();
}

// The table has a single section, so the section argument is ignored.
int ThemeActivitiesViewController::numberOfRows(kit::TableView&, int) { return static_cast<int>(_listArr.size()); }

std::shared_ptr<kit::TableViewCell> ThemeActivitiesViewController::cellForRow(kit::TableView& tableView,
                                                                             const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellAs<ThemeActivitiesTableViewCell>(
        ThemeActivitiesTableViewCell::reuseIdentifier, indexPath);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // at() throws if the row is past the list, instead of reading out of range.
    cell->setCellFrame(_listArr.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

double ThemeActivitiesViewController::heightForRow(kit::TableView&, const kit::IndexPath& indexPath) {
    // Each row is as tall as its frame's computed card height.
    return _listArr.at(static_cast<std::size_t>(indexPath.row))->cellHeight();
}

void ThemeActivitiesViewController::didSelectRow(kit::TableView&, const kit::IndexPath& indexPath) {
    // Rows beyond the list are ignored.
    if (static_cast<std::size_t>(indexPath.row) >= _listArr.size()) return;
    const ThemeActivitiesModel& model = *_listArr[static_cast<std::size_t>(indexPath.row)]->status();
    // The page address is derived from the activity's special_id alone.
    ActivityPage::open(*this, ActivityPage::themeAddress(model.special_id));
}

}  // namespace kelvora
