#pragma once
// MyViewController: the "my" tab: the user header over six rows (coupons, addresses, questions,
// the buyers' settle-in page, the customer-service chat and telephone). The header and the
// coupon count follow the login state each time the screen appears. Rows that need a user, and
// the header's buttons, ask for a login first. Its bar holds the settings and messages items.

#include <memory>

#include "account/UserheaderViewDelegate.h"
#include "core/BaseViewController.h"
#include "kit/foundation/Value.h"
#include "kit/ui/AlertViewDelegate.h"
#include "kit/ui/TableView.h"

namespace kelvora {

class UserHeaderView;

class MyViewController : public BaseViewController,
                         public kit::TableViewDataSource,
                         public kit::TableViewDelegate,
                         public kit::AlertViewDelegate,
                         public UserheaderViewDelegate {
public:
    static constexpr const char* serviceHours = "服务时间 每天 09:00-24:00";

    std::string typeName() const override { return "MyViewController"; }
    // Dark status-bar text: this screen sits under the light navigation bar.
    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::Default; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) override;

    const std::shared_ptr<UserHeaderView>& headerview() const { return _headerview; }
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const kit::Value& sourceDic() const { return _sourceDic; }

    // The customer-service number: ten digits (setting service.telephone), and as row 5 shows it.
    static std::string telephone();
    static std::string groupedTelephone();

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeader(kit::TableView& tableView, int section) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;
    void userHeaderViewClick(int index) override;

private:
    template <class T = MyViewController>
    std::shared_ptr<T> self() { return std::static_pointer_cast<MyViewController>(shared_from_this()); }
    void buildBarItems();
    std::string couponDetail() const;
    void performIfLoggedIn(const char* segue);
    void askToDial();

    std::shared_ptr<UserHeaderView> _headerview;
    std::shared_ptr<kit::TableView> _tableview;
    kit::Value _sourceDic;
};

}  // namespace kelvora
