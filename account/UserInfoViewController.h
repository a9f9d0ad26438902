#pragma once
// UserInfoViewController: the profile: avatar, nickname, gender, birthday, password change and
// the mobile number's binding, with the logout button below. It shows User_Info as it is each
// time it appears; every edit answer's record replaces both. An account without a bound mobile
// number can only bind one (every other row says "请先绑定手机").

#include <memory>

#include "kit/foundation/Value.h"
#include "kit/ui/ActionSheetDelegate.h"
#include "kit/ui/AlertViewDelegate.h"
#include "kit/ui/Image.h"
#include "kit/ui/TableView.h"
#include "core/BaseViewController.h"

namespace kelvora {

class UserInfoViewController : public BaseViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public kit::ActionSheetDelegate,
                               public kit::AlertViewDelegate {
public:
    static constexpr const char* cellIdentifier = "UITableViewCell";

    std::string typeName() const override { return "UserInfoViewController"; }
    // Dark status-bar text: this screen sits under the light navigation bar.
    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::Default; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const kit::Value& sourceDic() const { return _sourceDic; }
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int buttonIndex) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    void outLoginClick();
    // The picture the photo source handed over: uploaded as a JPEG (quality 0.5).
    void uploadAvatar(const kit::Image& image);

private:
    template <class T = UserInfoViewController>
    std::shared_ptr<T> self() { return std::static_pointer_cast<UserInfoViewController>(shared_from_this()); }
    bool isBound() const { return _sourceDic["isbind"].stringValue() != "0"; }
    void buildFooter();
    std::shared_ptr<kit::TableViewCell> detailCell(kit::TableView& tableView, int row);
    void openPasswordScreen(int style);
    void changeAvatar();
    void editProfile(const std::string& type, const kit::Value& value, int row);
    void takeRecord(const kit::Value& record, int row);
    void backToUserCentre();

    kit::Value _sourceDic = kit::Value::dictionary();
    std::shared_ptr<kit::TableView> _tableview;
};

}  // namespace kelvora
