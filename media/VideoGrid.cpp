/*
 * Makes the two-column video grid that two screens share and dequeues its item cell for a video
 * record. It also ties the pull-down header and pull-up footer to loads the screen supplies: each
 * load gets a done callback that ends the spinner and reloads the grid. beginRefreshing starts the
 * header load from code.
 */
#include "media/VideoGrid.h"

#include <cmath>

#include "catalogue/ItemCollectionViewCell.h"
#include "core/AppDelegate.h"
#include "core/ListPaging.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/CollectionViewFlowLayout.h"
#include "kit/ui/Make.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"

namespace kelvora {

std::shared_ptr<kit::CollectionView> VideoGrid::make(kit::Rect frame) {
    // The gap serves as both side insets and the one space between columns, so three gaps leave
    // two widths; at ratio 1.5 and a 375-wide frame, gap 30, cover width 142.5, height about
    // 183.8.
    double gap = std::trunc(20 * ratio());
    auto layout = kit::make<kit::CollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(gap);
    layout->setMinimumInteritemSpacing(gap);
    layout->setSectionInset(kit::EdgeInsets{gap, gap, gap, gap});
    double width = (frame.width() - 3 * gap) / 2;
    layout->setItemSize(kit::Size{width, width * 445 / 345});
    auto grid = kit::make<kit::CollectionView>(frame, layout);
    grid->setBackgroundColor(kit::Color::fromRGB(245, 245, 245));
    grid->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    grid->registerClass<ItemCollectionViewCell>(ItemCollectionViewCell::reuseIdentifier);
    return grid;
}

std::shared_ptr<kit::CollectionViewCell> VideoGrid::cell(kit::CollectionView& grid, const kit::IndexPath& indexPath,
                                                         const kit::Value& video) {
    auto cell = grid.dequeueReusableCellAs<ItemCollectionViewCell>(ItemCollectionViewCell::reuseIdentifier, indexPath);
    cell->configWithVedioItemCollectionViewCell(video);
    return cell;
}

void VideoGrid::attachRefresh(const std::shared_ptr<kit::CollectionView>& grid, Load first, Load next) {
    // The closures stored on the grid's own controls hold it weakly, so they do not keep it alive;
    // once it is gone, done does nothing.
    std::weak_ptr<kit::CollectionView> weakGrid = grid;
    auto ended = [weakGrid](bool header) {
        auto view = weakGrid.lock();
        if (!view) return;
        ListPaging::endSpinners(*view, header);
        view->reloadData();
    };
    // The flag tells endSpinners whether the header or the footer load has ended.
    kit::RefreshHeader::attach(*grid, [first, ended] { first([ended] { ended(true); }); });
    kit::RefreshFooter::attach(*grid, [next, ended] { next([ended] { ended(false); }); });
}

// A load already running is overtaken: the grid asks again (its late reply is dropped).
void VideoGrid::beginRefreshing(kit::CollectionView& grid) {
    auto header = kit::RefreshHeader::of(grid);
    if (!header) return;
    if (header->isRefreshing()) header->endRefreshing();
    header->beginRefreshing();
}

}  // namespace kelvora
