#pragma once
// ThemeActivitiesViewController: every current activity as a card under its date; a tap opens
// the activity's page in the web page screen. Loaded once, when the screen loads.

#include <memory>
#include <vector>

#include "catalogue/SBThemeActivitiesFrame.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class ThemeActivitiesViewController : public kit::ViewController,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate {
public:
    static constexpr const char* screenTitle = "主题活动";

    std::string typeName() const override { return "ThemeActivitiesViewController"; }

    void viewDidLoad() override;

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::vector<std::shared_ptr<SBThemeActivitiesFrame>>& listArr() const { return _listArr; }

private:
    std::shared_ptr<ThemeActivitiesViewController> self();
    void takeActivities(const kit::Value& activities);

    std::shared_ptr<kit::TableView> _tableview;
    std::vector<std::shared_ptr<SBThemeActivitiesFrame>> _listArr;
};

}  // namespace kelvora
