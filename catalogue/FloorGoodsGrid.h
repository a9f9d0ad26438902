#pragma once
// FloorGoodsGrid: goods in floors, as the global-purchase landing page and the store page show
// them: a two-column grid with one section per floor under its title, and a header block laid
// over the grid's top (the page's own top view, then the floor bar) that scrolls up with the
// goods until only the floor bar is left. The bar's arrow opens the floor switcher; choosing a
// floor there brings the floor's first goods in at the bottom of the grid.
//
// Floor entry i of `gclist` names goods floor i of `gdlist`. When the two lists differ in length
// only the shorter count is shown, and a floor without goods is left out with its entry, so the
// bar's index i is always section i.

#include <functional>
#include <memory>

#include "catalogue/GoodsAllCate.h"
#include "catalogue/GoodsCateHeader.h"
#include "kit/foundation/Value.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/CollectionViewDataSource.h"
#include "kit/ui/CollectionViewDelegate.h"

namespace kelvora {

class FloorGoodsGrid : public std::enable_shared_from_this<FloorGoodsGrid>,
                       public kit::CollectionViewDataSource,
                       public kit::CollectionViewDelegate {
public:
    using GoodsTap = std::function<void(const kit::Value& goods)>;

    // The grid fills `frame` of the page's view; `switcherBelowBar` drops the switcher's panel
    // below the navigation bar.
    static std::shared_ptr<FloorGoodsGrid> create(const std::shared_ptr<kit::View>& page, const kit::Rect& frame,
                                                  bool switcherBelowBar);

    // Builds the header block from the page's top view and the floor bar under it.
    void buildHeader(const std::shared_ptr<kit::View>& topView);
    // A floor title tap in the bar also scrolls the grid to that floor.
    void scrollOnBarChoice();
    void setFloors(const kit::Value& gclist, const kit::Value& gdlist);
    void setGoodsTap(GoodsTap tap) { _goodsTap = std::move(tap); }

    void openAllCate();
    void chooseFloor(long index);

    const std::shared_ptr<kit::CollectionView>& collectionview() const { return _collectionview; }
    const std::shared_ptr<kit::View>& headerBottomView() const { return _headerBottomView; }
    const std::shared_ptr<GoodsCateHeader>& goodsCateHeader() const { return _goodsCateHeader; }
    const std::shared_ptr<GoodsAllCate>& goodsAllCate() const { return _goodsAllCate; }
    const kit::Value& goodsItemArray() const { return _goodsItemArray; }

    int numberOfSections(kit::CollectionView& view) override;
    int numberOfItems(kit::CollectionView& view, int section) override;
    std::shared_ptr<kit::CollectionViewCell> cellForItem(kit::CollectionView& view, const kit::IndexPath& indexPath) override;
    std::shared_ptr<kit::CollectionReusableView> viewForSupplementaryElement(kit::CollectionView& view, const std::string& kind,
                                                                            const kit::IndexPath& indexPath) override;
    kit::Size referenceSizeForHeader(kit::CollectionView& view, kit::CollectionViewFlowLayout& layout, int section) override;
    void didSelectItem(kit::CollectionView& view, const kit::IndexPath& indexPath) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

private:
    FloorGoodsGrid(const std::shared_ptr<kit::View>& page, bool switcherBelowBar);
    void buildGrid(const kit::Rect& frame);
    kit::Value floorGoods(int section) const;
    double barTop() const;

    std::weak_ptr<kit::View> _page;
    bool _switcherBelowBar = false;
    std::shared_ptr<kit::CollectionView> _collectionview;
    std::shared_ptr<kit::View> _headerBottomView;
    std::shared_ptr<kit::View> _topView;
    std::shared_ptr<GoodsCateHeader> _goodsCateHeader;
    std::shared_ptr<GoodsAllCate> _goodsAllCate;
    kit::Value _goodsItemArray = kit::Value::array();
    GoodsTap _goodsTap;
};

}  // namespace kelvora
