#pragma once
// GoodsListViewController: goods in a two-column grid: the results of a goods search (configDic
// {keyword, cate}) or the goods of a category or sub-category (configDic {gc_name, gcid, ...}).
// Under the navigation bar a sort menu ("最新", "价格", "折扣", "销量"); a category list also has
// "筛选", which opens the filter pop-over. Pages come from goods.getAllChoose: pull down for the
// first page, pull up for the next. A sort, a filter or a pull-down loads the first page again;
// replies of an older query are dropped (ListPaging). A tap opens the goods page.

#include <memory>
#include <string>

#include "catalogue/DefaultTopMenuDelegate.h"
#include "core/BaseViewController.h"
#include "core/ListPaging.h"
#include "kit/foundation/Value.h"
#include "kit/ui/CollectionView.h"

namespace kelvora {

class DefaultTopMenu;
class ZTPopoverScreenView;

class GoodsListViewController : public BaseViewController,
                                public DefaultTopMenuDelegate,
                                public kit::CollectionViewDataSource,
                                public kit::CollectionViewDelegate {
public:
    static constexpr const char* noResultMessage = "抱歉，没搜索到相关";

    GoodsListViewController();
    std::string typeName() const override { return "GoodsListViewController"; }

    void viewDidLoad() override;
    void createMenu();
    // Loads page currentPage; the completion runs when the load ends, answered or not.
    void getData(std::function<void()> completion);
    void screenClick();
    void topMenuDidSelectMenuItemAtIndex(DefaultTopMenu& menu, std::size_t index) override;

    int numberOfItems(kit::CollectionView& view, int section) override;
    std::shared_ptr<kit::CollectionViewCell> cellForItem(kit::CollectionView& view, const kit::IndexPath& indexPath) override;
    void didSelectItem(kit::CollectionView& view, const kit::IndexPath& indexPath) override;

    const kit::Value& configDic() const { return _configDic; }
    const std::shared_ptr<DefaultTopMenu>& menu() const { return _menu; }
    const std::shared_ptr<ZTPopoverScreenView>& screenview() const { return _screenview; }
    const std::shared_ptr<kit::CollectionView>& collectionview() const { return _collectionview; }
    const kit::Value& goodsItemArray() const { return _goodsItemArray; }
    const kit::Value& selectDic() const { return _selectDic; }
    long long currentPage() const { return _currentPage; }

    // The request parameters: configDic, then the filter with `zhid` as the JSON text of its
    // {sid, zid} pairs.
    static kit::Value requestParameters(const kit::Value& configDic, const kit::Value& selectDic);

private:
    std::shared_ptr<GoodsListViewController> self();
    void buildGrid();
    void addRefreshControls();
    // Back to page 1 with the current sort and filter, also while a load is under way.
    void reloadFromFirstPage();
    void loadFirstPage();
    void takePage(long long page, const kit::Value& list);

    kit::Value _configDic = kit::Value::dictionary();
    std::shared_ptr<DefaultTopMenu> _menu;
    std::shared_ptr<ZTPopoverScreenView> _screenview;
    std::shared_ptr<kit::CollectionView> _collectionview;
    kit::Value _goodsItemArray = kit::Value::array();
    kit::Value _selectDic = kit::Value::dictionary();
    long long _currentPage = 0;
    long _oldIndex = 0;  // the sort item chosen last, -1 for none; 0 at first
    std::shared_ptr<ListPaging> _paging = std::make_shared<ListPaging>();
};

}  // namespace kelvora
