#pragma once
// QuestionViewController: the frequently asked questions (faq.index), loaded once when the view
// loads, one row per question; a tap opens its answer page (segue "AnswerVC", the record handed
// over as _sourceDic).

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TableViewDelegate.h"

namespace kelvora {

class QuestionViewController : public BaseViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate {
public:
    static constexpr const char* answerSegue = "AnswerVC";

    std::string typeName() const override { return "QuestionViewController"; }
    void viewDidLoad() override;
    void prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) override;

    const kit::Value& listArr() const { return _listArr; }
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    kit::Value _listArr = kit::Value::array();
    std::shared_ptr<kit::TableView> _tableview;
};

}  // namespace kelvora
