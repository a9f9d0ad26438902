#pragma once
// LogisticsAssistantViewController: the shipping messages of the message centre, one card per
// shipped order, loaded once with message.getOrderShip; a tap on a card opens that order's
// tracking.

#include <memory>

#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class LogisticsAssistantViewController : public kit::ViewController,
                                         public kit::TableViewDataSource,
                                         public kit::TableViewDelegate {
public:
    static constexpr const char* sceneName = "LogisticsAssistantViewController";

    std::string typeName() const override { return "LogisticsAssistantViewController"; }
    void viewDidLoad() override;

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const kit::Value& listArr() const { return _listArr; }

private:
    kit::Value _listArr = kit::Value::array();
    std::shared_ptr<kit::TableView> _tableview;
};

}  // namespace kelvora
