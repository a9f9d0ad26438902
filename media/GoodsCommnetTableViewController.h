#pragma once
// GoodsCommnetTableViewController: every comment of the video's goods, one row each, as the video
// page hands them over.

#include <memory>
#include <vector>

#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TableViewDelegate.h"
#include "kit/ui/ViewController.h"
#include "media/VideoGoodsCommentItem.h"

namespace kit {
class TableView;
}

namespace kelvora {

class GoodsCommnetTableViewController : public kit::ViewController,
                                        public kit::TableViewDataSource,
                                        public kit::TableViewDelegate {
public:
    static constexpr const char* reuseIdentifier = "goodsCommnentCell";
    using Items = std::vector<std::shared_ptr<VideoGoodsCommentItem>>;

    std::string typeName() const override { return "GoodsCommnetTableViewController"; }
    void viewDidLoad() override;

    void setItems(Items items) { _items = std::move(items); }
    const Items& items() const { return _items; }
    const std::shared_ptr<kit::TableView>& tableView() const { return _tableView; }

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    Items _items;
    std::shared_ptr<kit::TableView> _tableView;
};

}  // namespace kelvora
