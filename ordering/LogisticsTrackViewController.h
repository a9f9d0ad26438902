#pragma once
// LogisticsTrackViewController: the tracking of one order's parcel: a header row with its state,
// carrier and tracking number, then the carrier's steps as a time line in the order the server
// sends them. Loads order.orderDelive once, when the view loads.

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "ordering/SBLogisticsTrackFrame.h"

namespace kelvora {

class LogisticsTrackViewController : public BaseViewController,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate {
public:
    static constexpr const char* sceneName = "LogisticsTrackViewController";

    LogisticsTrackViewController();
    std::string typeName() const override { return "LogisticsTrackViewController"; }
    void viewDidLoad() override;

    const std::string& orderID() const { return _orderID; }
    void setOrderID(std::string orderID) { _orderID = std::move(orderID); }

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeader(kit::TableView& tableView, int section) override;
    double heightForFooter(kit::TableView& tableView, int section) override;

    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::vector<std::shared_ptr<SBLogisticsTrackFrame>>& logisticess() const { return _logisticess; }

private:
    void takeLogistics(const kit::Value& reply);

    std::string _orderID;
    std::vector<std::shared_ptr<SBLogisticsTrackFrame>> _logisticess;
    kit::Value _listDic = kit::Value::dictionary();
    std::shared_ptr<kit::TableView> _tableview;
};

}  // namespace kelvora
