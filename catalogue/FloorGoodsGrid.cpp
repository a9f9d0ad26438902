/*
 * Builds the collection view, serves as its data source and delegate, and owns the floor bar, the
 * header block and the floor switcher, which is made on first use. create builds the grid;
 * buildHeader makes the block, and scrollOnBarChoice and setFloors reach the bar only after it
 * exists. setFloors fills the bar and the sections from the same filtered floors. Arrow taps on
 * the bar open the switcher through openAllCate, switcher choices come back through chooseFloor,
 * and scrolling drives scrollViewDidScroll, which slides the block over the grid.
 */
#include "catalogue/FloorGoodsGrid.h"

#include <algorithm>
#include <cmath>

#include "catalogue/CateHeaderCollectionReusableView.h"
#include "catalogue/ItemCollectionViewCell.h"
#include "core/AppDelegate.h"
#include "kit/ui/CollectionViewFlowLayout.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {
// Height of the floor bar inside the header block.
constexpr double kBarHeight = 44;
}

FloorGoodsGrid::FloorGoodsGrid(const std::shared_ptr<kit::View>& page, bool switcherBelowBar)
    : _page(page), _switcherBelowBar(switcherBelowBar) {}

// buildGrid passes shared_from_this to the view, which needs an existing shared owner, so it runs
// after construction; the private constructor keeps callers on this path.
std::shared_ptr<FloorGoodsGrid> FloorGoodsGrid::create(const std::shared_ptr<kit::View>& page, const kit::Rect& frame,
                                                       bool switcherBelowBar) {
    std::shared_ptr<FloorGoodsGrid> grid(new FloorGoodsGrid(page, switcherBelowBar));
    grid->buildGrid(frame);
    return grid;
}

void FloorGoodsGrid::buildGrid(const kit::Rect& frame) {
    auto page = _page.lock();
    // Truncated spacing used for line gaps, item gaps and all four insets; with ratio() at 1 it is
    // 20.
    double spacing = std::trunc(20 * ratio());
    auto layout = std::make_shared<kit::CollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(spacing);
    layout->setMinimumInteritemSpacing(spacing);
    layout->setSectionInset({spacing, spacing, spacing, spacing});
    // Two columns share the page width less two side insets and one gap: a 375-wide page at
    // spacing 20 gives (375 - 60) / 2 = 157.5 wide and 157.5 * 499 / 345 ≈ 227.8 high. Without a
    // live page the frame's width is used.
    double width = ((page ? page->bounds().width() : frame.width()) - 3 * spacing) * 0.5;
    layout->setItemSize({width, width * 499 / 345});
    _collectionview = kit::make<kit::CollectionView>(frame, layout);
    _collectionview->setAutoresizingMask(kit::Autoresizing::FlexibleSize);  // a page sized by its container
    _collectionview->setBackgroundColor(kit::Color::fromRGB(240, 240, 240));
    _collectionview->registerClass<ItemCollectionViewCell>(ItemCollectionViewCell::reuseIdentifier);
    _collectionview->registerSupplementaryClass<CateHeaderCollectionReusableView>(
        kit::CollectionView::sectionHeaderKind, CateHeaderCollectionReusableView::reuseIdentifier);
    _collectionview->setDataSource(shared_from_this());
    _collectionview->setDelegate(shared_from_this());
    if (page) page->addSubview(_collectionview);
}

void FloorGoodsGrid::buildHeader(const std::shared_ptr<kit::View>& topView) {
    auto page = _page.lock();
    // Runs once: an existing block or a released page leaves everything as it is.
    if (!page || _headerBottomView) return;
    double W = kit::Screen::main().width();
    _topView = topView;
    // The bar sits right under the top view; the block is as high as the bar's bottom, and the top
    // view is moved into it.
    _goodsCateHeader = kit::make<GoodsCateHeader>(kit::Rect(0, topView->frame().maxY(), W, kBarHeight));
    std::weak_ptr<FloorGoodsGrid> weakSelf = shared_from_this();
    _goodsCateHeader->setTapActionOpenAllCate([weakSelf] {
        if (auto strong = weakSelf.lock()) strong->openAllCate();
    });
    _headerBottomView = kit::make<kit::View>(kit::Rect(0, 0, W, _goodsCateHeader->frame().maxY()));
    _headerBottomView->addSubview(topView);
    _headerBottomView->addSubview(_goodsCateHeader);
    page->addSubview(_headerBottomView);
    _collectionview->reloadData();  // the first floor's title makes room for the block
}

void FloorGoodsGrid::scrollOnBarChoice() {
    if (!_goodsCateHeader) return;
    std::weak_ptr<FloorGoodsGrid> weakSelf = shared_from_this();
    _goodsCateHeader->setTapActionClickCate([weakSelf](long index) {
        auto strong = weakSelf.lock();
        // Title tags start at 0, so only the upper bound against the current sections is checked;
        // a title without a section scrolls nothing, though the bar still moves its indicator.
        if (strong && index < strong->numberOfSections(*strong->_collectionview)) {
            strong->_collectionview->scrollToItem(kit::IndexPath::forItem(0, static_cast<int>(index)),
                                                  kit::CollectionViewScrollPosition::Bottom, true);
        }
    });
}

void FloorGoodsGrid::setFloors(const kit::Value& gclist, const kit::Value& gdlist) {
    kit::Value names = kit::Value::array();
    // Only pairs present in both lists are read: 3 names and 2 goods floors give 2. A floor whose
    // goodlist is missing or empty drops its name too, so with floor 1 empty the bar gets name 0
    // only and section 0 shows floor 0.
    std::size_t count = std::min(gclist.isArray() ? gclist.count() : 0, gdlist.isArray() ? gdlist.count() : 0);
    for (std::size_t i = 0; i < count; ++i) {
        const kit::Value& floor = gdlist[i];
        if (!floor["goodlist"].isArray() || floor["goodlist"].count() == 0) continue;
        names.append(gclist[i]);
        _goodsItemArray.append(floor);
    }
    if (_goodsCateHeader) _goodsCateHeader->setSourceArr(names);
    _collectionview->reloadData();
}

// The bar's y inside the block is the top view's height, the offset at which the block has slid up
// to show only the bar; 0 without a bar.
double FloorGoodsGrid::barTop() const { return _goodsCateHeader ? _goodsCateHeader->frame().y() : 0; }

void FloorGoodsGrid::openAllCate() {
    auto page = _page.lock();
    if (!page || !_goodsCateHeader) return;
    // A grid scrolled less than that is first moved there, so the block is down to the bar before
    // the switcher drops.
    if (_collectionview->contentOffset().y < barTop()) _collectionview->setContentOffset({0, barTop()}, true);
    // The switcher is made on first use and takes the bar's floor list then; later openings reuse
    // it and only copy the bar's current index.
    if (!_goodsAllCate) {
        _goodsAllCate = kit::make<GoodsAllCate>();
        page->addSubview(_goodsAllCate);
        _goodsAllCate->setNAVHEIGHT(_switcherBelowBar);
        _goodsAllCate->setSourceArr(_goodsCateHeader->sourceArr());
        std::weak_ptr<FloorGoodsGrid> weakSelf = shared_from_this();
        _goodsAllCate->setTapActionClickCate([weakSelf](long index) {
            if (auto strong = weakSelf.lock()) strong->chooseFloor(index);
        });
    }
    _goodsAllCate->setIndex(_goodsCateHeader->index());
    _goodsAllCate->show();
}

// A floor beyond the grid's sections is not scrolled to; the bar still marks it.
void FloorGoodsGrid::chooseFloor(long index) {
    // Item 0 at the Bottom position brings the floor's first goods in at the grid's bottom edge.
    if (index >= 0 && index < numberOfSections(*_collectionview)) {
        _collectionview->scrollToItem(kit::IndexPath::forItem(0, static_cast<int>(index)),
                                      kit::CollectionViewScrollPosition::Bottom, true);
    }
    if (_goodsCateHeader) _goodsCateHeader->setIndex(index);
}

kit::Value FloorGoodsGrid::floorGoods(int section) const {
    // Out-of-range sections read as an empty array, so counts and lookups see zero goods instead
    // of failing.
    if (section < 0 || static_cast<std::size_t>(section) >= _goodsItemArray.count()) return kit::Value::array();
    return _goodsItemArray[static_cast<std::size_t>(section)]["goodlist"];
}

int FloorGoodsGrid::numberOfSections(kit::CollectionView&) { return static_cast<int>(_goodsItemArray.count()); }

int FloorGoodsGrid::numberOfItems(kit::CollectionView&, int section) { return static_cast<int>(floorGoods(section).count()); }

std::shared_ptr<kit::CollectionViewCell> FloorGoodsGrid::cellForItem(kit::CollectionView& view, const kit::IndexPath& indexPath) {
    auto cell = view.dequeueReusableCellAs<ItemCollectionViewCell>(ItemCollectionViewCell::reuseIdentifier, indexPath);
    kit::Value goods = floorGoods(indexPath.section);
    if (cell && static_cast<std::size_t>(indexPath.item()) < goods.count()) {
        cell->configWithGoodsItemCollectionViewCell(goods[static_cast<std::size_t>(indexPath.item())]);
    }
    return cell;
}

std::shared_ptr<kit::CollectionReusableView> FloorGoodsGrid::viewForSupplementaryElement(kit::CollectionView& view,
                                                                                        const std::string& kind,
                                                                                        const kit::IndexPath& indexPath) {
    auto header = std::dynamic_pointer_cast<CateHeaderCollectionReusableView>(
        view.dequeueReusableSupplementaryView(kind, CateHeaderCollectionReusableView::reuseIdentifier, indexPath));
    auto section = static_cast<std::size_t>(indexPath.section);
    // A view that is not the registered header class comes back empty and is returned unchanged.
    if (!header) return header;
    header->setFrame(view.frameForSupplementaryView(kind, indexPath.section));  // the title sits at its bottom
    if (section < _goodsItemArray.count()) header->configWithText(_goodsItemArray[section]["gc_name"].stringValue());
    return header;
}

// The first floor's title starts below the header block, which lies over it.
kit::Size FloorGoodsGrid::referenceSizeForHeader(kit::CollectionView&, kit::CollectionViewFlowLayout&, int section) {
    // With ratio 1 each floor title is 88 high; section 0 adds the block's height, e.g. 88 + 144
    // once a top view ending at 100 and the 44-high bar are in.
    double height = 88 * ratio();
    if (section == 0 && _headerBottomView) height += _headerBottomView->frame().maxY();
    return {kit::Screen::main().width(), height};
}

void FloorGoodsGrid::didSelectItem(kit::CollectionView&, const kit::IndexPath& indexPath) {
    kit::Value goods = floorGoods(indexPath.section);
    auto item = static_cast<std::size_t>(indexPath.item());
    // The tap handler gets the chosen goods entry; an unset handler or an index past the floor's
    // goods ignores the tap.
    if (_goodsTap && item < goods.count()) _goodsTap(goods[item]);
}

// The block follows the goods up until only the floor bar is left; a pull beyond the top moves it down.
void FloorGoodsGrid::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (!_headerBottomView || !_topView) return;
    // With a 100-high top view, offset 30 puts the block at -30, offset 150 stops it at -100 with
    // only the bar left, and a pull to -20 moves it to 20.
    double y = static_cast<float>(scrollView.contentOffset().y);
    kit::Rect frame = _headerBottomView->frame();
    frame.origin.y = std::max(-y, -_topView->frame().height());
    _headerBottomView->setFrame(frame);
}

}  // namespace kelvora
