/*
 * Declares the order's goods list screen. The order id, set by key before the screen appears, is
 * its only input, and the screen owns the goods records and the table that shows them.
 */
#pragma once
// CommentGoodsListViewController: the goods of one order with their comment state, loaded again
// at every appearance; a goods not yet commented opens the comment form.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class CommentGoodsListViewController : public kit::ViewController,
                                       public kit::TableViewDataSource,
                                       public kit::TableViewDelegate {
public:
    static constexpr const char* sceneName = "CommentGoodsListViewController";
    // didSelectRow performs this with the goods id as the sender.
    static constexpr const char* formSegue = "CommentGoodsVC";

    CommentGoodsListViewController();
    std::string typeName() const override { return "CommentGoodsListViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) override;

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const std::string& orderID() const { return _orderID; }
    const kit::Value& goodsList() const { return _goodsList; }
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }

private:
    // Written through the "_orderID" key declared in the constructor, and sent with every list
    // request.
    std::string _orderID;
    kit::Value _goodsList = kit::Value::array();
    // Raised by each viewWillAppear; a reply whose captured serial differs is ignored.
    long long _loadSerial = 0;
    std::shared_ptr<kit::TableView> _tableview;
};

}  // namespace kelvora
