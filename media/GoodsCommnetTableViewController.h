#pragma once
// GoodsCommnetTableViewController: every comment of the video's goods, one row each, as the video
// page hands them over (the rows are shared with the page: made and measured as they show).

#include <memory>

#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TableViewDelegate.h"
#include "kit/ui/ViewController.h"
#include "media/VideoCommentRows.h"

namespace kit {
class TableView;
}

namespace kelvora {

class GoodsCommnetTableViewController : public kit::ViewController,
                                        public kit::TableViewDataSource,
                                        public kit::TableViewDelegate {
public:
    static constexpr const char* reuseIdentifier = "goodsCommnentCell";

    std::string typeName() const override { return "GoodsCommnetTableViewController"; }
    void viewDidLoad() override;

    void setRows(std::shared_ptr<VideoCommentRows> rows) { _rows = std::move(rows); }
    const std::shared_ptr<VideoCommentRows>& rows() const { return _rows; }
    const std::shared_ptr<kit::TableView>& tableView() const { return _tableView; }

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    std::shared_ptr<VideoCommentRows> _rows = std::make_shared<VideoCommentRows>();
    std::shared_ptr<kit::TableView> _tableView;
};

}  // namespace kelvora
