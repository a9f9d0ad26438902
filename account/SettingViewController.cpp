/*
 * Shows a three-row settings table whose last row carries the size of the caches folder, and
 * clears that folder on request. viewDidLoad builds the table and calls getFolderSize, which sums
 * entry sizes through floatWithPath and fileSizeAtPath into _garbage and reloads the table.
 * Tapping the clear row shows an action sheet with this controller as its delegate. When the sheet
 * is dismissed with button index 0, clearFolder empties the caches folder and getFolderSize counts
 * again. The other two rows perform the about and share segues.
 */
#include "account/SettingViewController.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "account/ValueCell.h"
#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TableViewCell.h"

namespace kelvora {

namespace fs = std::filesystem;

namespace {

// The enum order must match the titles array in cellForRow, and RowCount (3) is the number of
// rows. A new row needs both a new enumerator before RowCount and a new title.
enum Row { AboutRow, ShareRow, ClearRow, RowCount };
constexpr const char* kCellIdentifier = "cell";
// fileSizeAtPath applies this factor twice, so bytes are divided by 1,048,576.
constexpr double kBytesToMegabytes = 1.0 / 1024;

// snprintf truncates to the 32-byte buffer. For example, 1.5 becomes "1.50M".
std::string megabytesText(float megabytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fM", static_cast<double>(megabytes));
    return text;
}

}  // namespace

std::string SettingViewController::cachesFolder() { return kit::Paths::caches(); }

void SettingViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("设置");
    kit::Rect screen = kit::Screen::main().bounds();
    _tableview = kit::make<kit::TableView>(
        kit::Rect(0, kit::NavigationBar::fullHeight, screen.width(), screen.height() - kit::NavigationBar::fullHeight));
    _tableview->setDataSource(std::static_pointer_cast<SettingViewController>(shared_from_this()));
    _tableview->setDelegate(std::static_pointer_cast<SettingViewController>(shared_from_this()));
    view()->addSubview(_tableview);
    // getFolderSize runs after _tableview is set, so its reloadData reaches the table.
    getFolderSize();
    kit::Log::print("沙盒路径:", cachesFolder());
    _tableview->setRowHeight(100 * ratio());
    _tableview->setTableFooterView(kit::make<kit::View>());
}

void SettingViewController::getFolderSize() {
    // Example: one 1,048,576-byte file plus its folder's own entry size of 4,096 bytes sums to
    // about 1.0039, shown as "1.00M".
    _garbage = megabytesText(floatWithPath(cachesFolder()));
    if (_tableview) _tableview->reloadData();
}

float SettingViewController::floatWithPath(const std::string& folder) {
    std::error_code error;
    // A missing path, a path that is not a folder, or an error all count as 0 megabytes.
    if (!fs::is_directory(folder, error)) return 0;
    float sum = 0;
    // Unreadable subfolders are skipped, not fatal.
    fs::recursive_directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    // increment(error) reports errors instead of throwing. Any error ends the loop and keeps the
    // partial sum.
    for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
        sum += fileSizeAtPath(entries->path().string());
    }
    return sum;
}

float SettingViewController::fileSizeAtPath(const std::string& path) {
    // A folder's own size attribute (its entry table) counts too; a link is not followed.
    struct stat info {};
    // An entry that vanished between listing and lstat adds 0.
    if (lstat(path.c_str(), &info) != 0) return 0;
    auto bytes = static_cast<float>(info.st_size);
    // Example: 3,145,728 bytes × (1/1024) × (1/1024) = 3.0.
    return static_cast<float>(bytes * kBytesToMegabytes * kBytesToMegabytes);
}

void SettingViewController::clearFolder(const std::string& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return;
    // Only the top-level entries are iterated; remove_all takes each subtree, and the caches
    // folder itself stays.
    for (fs::directory_iterator entries(folder, error); !error && entries != fs::directory_iterator();
         entries.increment(error)) {
        // A failed removal is ignored, so the loop goes on to the next entry.
        std::error_code ignored;
        fs::remove_all(entries->path(), ignored);  // a link is removed itself, never followed
    }
}

int SettingViewController::numberOfRows(kit::TableView&, int) { return RowCount; }

std::shared_ptr<kit::TableViewCell> SettingViewController::cellForRow(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath) {
    auto cell = ValueCell::dequeue(tableView, kCellIdentifier, Palette::grey06(), true);
    cell->textLabel()->setNumberOfLines(0);
    static const char* const titles[] = {"关于Kelvora", "分享Kelvora", "清除缓存"};
    cell->textLabel()->setText(titles[indexPath.row]);
    auto detail = cell->detailTextLabel();
    // Each row sets all three detail properties, so nothing left by an earlier row stays on the
    // cell.
    detail->setText(indexPath.row == ClearRow ? _garbage : "");
    detail->setAdjustsFontSizeToFitWidth(indexPath.row == ClearRow);
    detail->setMinimumScaleFactor(indexPath.row == ClearRow ? 0.5 : 0);
    return cell;
}

void SettingViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // This is set before any action, including the clear row, so a pushed page hides the bottom
    // bar.
    setHidesBottomBarWhenPushed(true);
    switch (indexPath.row) {
        case AboutRow: performSegueWithIdentifier(aboutSegue); break;
        case ShareRow: performSegueWithIdentifier(shareSegue); break;
        case ClearRow: askToClear(); break;
        default: break;
    }
    tableView.deselectRow(indexPath, true);
}

void SettingViewController::askToClear() {
    // The sheet is kept in _actionSheet while it is shown and is released when it is dismissed.
    _actionSheet = kit::make<kit::ActionSheet>(std::string(clearQuestion),
                                               std::static_pointer_cast<SettingViewController>(shared_from_this()),
                                               std::string("取消"), std::string("清除"));
    _actionSheet->showInView(view().get());
}

void SettingViewController::actionSheetDidDismissWithButtonIndex(kit::ActionSheet& sheet, int buttonIndex) {
    // Only the held sheet is released; a dismissal from another sheet leaves _actionSheet as it
    // is.
    if (&sheet == _actionSheet.get()) _actionSheet.reset();
    // Any button index other than 0 leaves the caches folder untouched.
    if (buttonIndex != 0) return;
    clearFolder(cachesFolder());
    getFolderSize();
}

}  // namespace kelvora
