#pragma once
// MessageViewController: the message centre: one row per record of message.Messagelist (loaded
// once when the view loads) with its picture, title and text. A tap opens by the record's type:
// "ship" the shipping messages, "activity" the activity list, "kf" the customer-service chat
// (after a login); any other type only loses its highlight.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TableViewDelegate.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class MessageViewController : public kit::ViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate {
public:
    static constexpr const char* shipSegue = "LogisticsAssistantVC";
    static constexpr const char* activitySegue = "ThemeActivitiesVC";

    std::string typeName() const override { return "MessageViewController"; }
    void viewDidLoad() override;
    void prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) override;

    const kit::Value& listArr() const { return _listArr; }
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    void openMessage(const std::string& type);

    kit::Value _listArr = kit::Value::array();
    std::shared_ptr<kit::TableView> _tableview;
};

}  // namespace kelvora
