#pragma once
// SettingViewController: the settings list: "关于Kelvora" (the about page), "分享Kelvora" (the
// application's share page) and "清除缓存" with the size of the caches folder. Clearing asks first
// on an action sheet, then empties the caches folder (the response cache and the picture caches
// live there; the login state and the user defaults do not) and counts again. The caches make
// their folders again when they next store something.
//
// The size counts every entry of the folder's recursive listing, folders with their own size
// too, in megabytes summed in single precision, shown as "%.2fM".

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/ActionSheetDelegate.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TableViewDelegate.h"

namespace kelvora {

class SettingViewController : public BaseViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate,
                              public kit::ActionSheetDelegate {
public:
    static constexpr const char* aboutSegue = "AboutUSVC";
    static constexpr const char* shareSegue = "AboutVideoVC";
    static constexpr const char* clearQuestion = "清除后,图片视频等多媒体消息需要重新下载查看.确定清除";

    std::string typeName() const override { return "SettingViewController"; }
    void viewDidLoad() override;

    // Counts the caches folder again into garbage and shows it.
    void getFolderSize();
    // Megabytes of everything below the folder (0 when it does not exist).
    static float floatWithPath(const std::string& folder);
    // Megabytes of one entry by its own size attribute; 0 when it no longer exists.
    static float fileSizeAtPath(const std::string& path);
    // Removes everything below the folder (not following links out of it); failures are skipped.
    static void clearFolder(const std::string& folder);
    static std::string cachesFolder();

    const std::string& garbage() const { return _garbage; }
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::shared_ptr<kit::ActionSheet>& actionSheet() const { return _actionSheet; }

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void actionSheetDidDismissWithButtonIndex(kit::ActionSheet& sheet, int buttonIndex) override;

private:
    void askToClear();

    std::shared_ptr<kit::TableView> _tableview;
    std::string _garbage;
    std::shared_ptr<kit::ActionSheet> _actionSheet;
};

}  // namespace kelvora
