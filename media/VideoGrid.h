#pragma once
// VideoGrid: the two-column grid of video covers that the home video tab and the video search
// results share: its geometry, its cell, and refresh controls that run a screen's loads.

#include <functional>
#include <memory>

#include "kit/foundation/Value.h"
#include "kit/ui/Geometry.h"

namespace kit {
class CollectionView;
class CollectionViewCell;
struct IndexPath;
}  // namespace kit

namespace kelvora {

class VideoGrid {
public:
    // A grid with gaps and insets of 20 × scale (whole points), two columns of covers 345:445.
    static std::shared_ptr<kit::CollectionView> make(kit::Rect frame);
    // The cell of a video record.
    static std::shared_ptr<kit::CollectionViewCell> cell(kit::CollectionView& grid, const kit::IndexPath& indexPath,
                                                         const kit::Value& video);
    // Pull down runs first(done), pull up next(done); done ends the spinner and reloads the grid.
    using Load = std::function<void(std::function<void()> done)>;
    static void attachRefresh(const std::shared_ptr<kit::CollectionView>& grid, Load first, Load next);
    static void beginRefreshing(kit::CollectionView& grid);
};

}  // namespace kelvora
