#pragma once
// HomeActivityViewController: the third page of the home container. The current activities as a
// column of full-width pictures of one height, with a gap under each; a tap hands the route
// {type "activity", value special_id} to the container. The list is loaded once per process, on
// the page's first selection.
//
// Every row has the height of the first activity's picture drawn at the screen's width, worked
// out once per process: the picture is fetched and measured on a background job and the height
// is published on the main loop, just before the table reloads.

#include <memory>

#include "catalogue/HomeChildPage.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class HomeActivityViewController : public kit::ViewController,
                                   public HomeChildPage,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate {
public:
    // Picture height / width when the first picture cannot be fetched or decoded: the activity
    // pictures' usual 750 x 300.
    static constexpr double fallbackAspect = 300.0 / 750.0;
    static constexpr double fetchTimeoutSeconds = 15;

    std::string typeName() const override { return "HomeActivityViewController"; }

    // The row height of every activity row; 0 until it has been worked out.
    static double rowHeight();
    // Forgets the row height, so that the next load works it out again (tests).
    static void resetRowHeight();

    void viewDidLoad() override;
    void startUpNetworkLoading() override;

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeader(kit::TableView& tableView, int section) override;
    double heightForFooter(kit::TableView& tableView, int section) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const kit::Value& listArr() const { return _listArr; }

private:
    std::shared_ptr<HomeActivityViewController> self();
    void takeActivities(const kit::Value& activities);
    void measureFirstPicture(const std::string& address);

    std::shared_ptr<kit::TableView> _tableview;
    kit::Value _listArr = kit::Value::array();
};

}  // namespace kelvora
