#pragma once
// ClassViewController: the categories tab. One row per category of goods.getGoodCate (loaded once,
// when the view loads): the category's picture and its sub-categories as tappable titles. The
// picture's row opens the goods list of the category, a title that of the sub-category (segue
// "GoodsListVC"). The search bar in the navigation bar only opens the search sheet.

#include <memory>
#include <vector>

#include "catalogue/ChildClassDelegate.h"
#include "kit/foundation/Value.h"
#include "kit/ui/SearchBarDelegate.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace kit {
class SearchBar;
}

namespace kelvora {

class SABaseClassFrame;

class ClassViewController : public kit::ViewController,
                            public kit::TableViewDataSource,
                            public kit::TableViewDelegate,
                            public ChildClassDelegate,
                            public kit::SearchBarDelegate {
public:
    std::string typeName() const override { return "ClassViewController"; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) override;

    bool searchBarShouldBeginEditing(kit::SearchBar& searchBar) override;
    void childClass(const kit::Value& subCategory) override;

    int numberOfRows(kit::TableView& tableView, int section) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::vector<std::shared_ptr<SABaseClassFrame>>& listArr() const { return _listArr; }
    const std::shared_ptr<kit::SearchBar>& searchBar() const { return _searchBar; }

private:
    std::shared_ptr<ClassViewController> self();
    void buildTable();
    void buildSearchBar();
    void loadCategories();
    void takeCategories(const kit::Value& list);

    std::shared_ptr<kit::TableView> _tableview;
    std::shared_ptr<kit::SearchBar> _searchBar;
    std::vector<std::shared_ptr<SABaseClassFrame>> _listArr;
};

}  // namespace kelvora
