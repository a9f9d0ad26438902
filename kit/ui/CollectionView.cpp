/*
 * Shows a grid of items in a scroll view: the flow layout computes the frames, the data source
 * supplies cells and section views, and tile() keeps subviews only for what intersects the bounds.
 * Views that leave go back to queues keyed by kind and reuse identifier, where dequeue hands them
 * out again or falls back to a registered factory. _loaded marks whether the layout has been
 * computed for the current data source and delegate; the queries call ensureLoaded, which rebuilds
 * everything after either changes. Selection lives in _selected, apart from the cells, and is
 * reapplied whenever a cell is tiled. A touch highlights an item on begin and selects it on end if
 * it ends over the same item.
 */
#include "kit/ui/CollectionView.h"

#include <algorithm>

#include "kit/foundation/Log.h"

namespace kit {

// A null layout is replaced by a fresh flow layout, so _layout is never null afterwards.
CollectionView::CollectionView(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), _layout(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {}

CollectionView::~CollectionView() {
    // Clears the layout's back-pointer so a layout that outlives the view doesn't keep pointing at
    // it.
    if (_layout) _layout->setCollectionView(nullptr);
}

void CollectionView::didCreate() {
    ScrollView::didCreate();
    // The back-pointer is set here rather than in the constructor; until didCreate the layout has
    // no view.
    _layout->setCollectionView(this);
    setBackgroundColor(Color::whiteColor());
}

// A null layout is ignored; the old layout is detached before the new one is attached.
void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout) {
    if (!layout) return;
    if (_layout) _layout->setCollectionView(nullptr);
    _layout = std::move(layout);
    _layout->setCollectionView(this);
    layoutInvalidated();
}

void CollectionView::setDataSource(const std::shared_ptr<CollectionViewDataSource>& dataSource) {
    _dataSource = dataSource;
    // Clearing _loaded makes the next query or tile recycle all views and recompute the layout.
    // Selection is kept; only reloadData clears it.
    _loaded = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(const std::shared_ptr<CollectionViewDelegate>& delegate) {
    _collectionDelegate = delegate;
    // The scroll view gets the delegate too, so its scroll callbacks reach it.
    ScrollView::setDelegate(delegate);
    _loaded = false;
    setNeedsLayout();
}

void CollectionView::layoutInvalidated() {
    // Before the first load there is nothing to redo; ensureLoaded will compute the layout.
    if (!_loaded) return;
    computeLayout();
    setNeedsLayout();
}

// Queues -------------------------------------------------------------------------------------

void CollectionView::registerFactory(const std::string& key, Factory factory) {
    // A null factory is ignored, so any existing factory for the key stays.
    if (factory) _factories[key] = std::move(factory);
}

// Queued views come back last in, first out, and only they get prepareForReuse; a view fresh from
// a factory does not. The result is null when the queue is empty and no factory is registered.
std::shared_ptr<CollectionReusableView> CollectionView::dequeue(const std::string& key) {
    auto it = _queues.find(key);
    if (it != _queues.end() && !it->second.empty()) {
        auto view = std::move(it->second.back());
        it->second.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto factory = _factories.find(key);
    return factory == _factories.end() ? nullptr : factory->second();
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                                        const IndexPath& indexPath) {
    // If the dequeued view isn't a CollectionViewCell the cast yields null and a plain cell is
    // made instead.
    auto cell = std::dynamic_pointer_cast<CollectionViewCell>(dequeue(cellKey(reuseIdentifier)));
    if (!cell) {
        // The message appears only when no factory is registered for the key.
        if (!_factories.count(cellKey(reuseIdentifier)))
            Log::print("CollectionView: no cell class registered for \"", reuseIdentifier, "\"; a plain cell stands in");
        cell = make<CollectionViewCell>();
    }
    cell->setReuseIdentifier(reuseIdentifier);
    // As on the platform, the cell has its item's frame before the data source configures it.
    if (_layout) cell->setFrame(_layout->frameForItem(indexPath));
    return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(
    const std::string& kind, const std::string& reuseIdentifier, const IndexPath&) {
    auto view = dequeue(supplementaryKey(kind, reuseIdentifier));
    if (!view) {
        Log::print("CollectionView: no ", kind, " class registered for \"", reuseIdentifier, "\"; a plain view stands in");
        view = make<CollectionReusableView>();
    }
    view->setReuseIdentifier(reuseIdentifier);
    return view;
}

std::size_t CollectionView::liveCellCount() const {
    // Counts visible cells plus queued views under keys starting "cell:"; supplementary views
    // aren't counted.
    std::size_t count = _visible.size();
    for (auto& [key, queue] : _queues)
        if (key.starts_with("cell:")) count += queue.size();
    return count;
}

// Layout -------------------------------------------------------------------------------------

void CollectionView::ensureLoaded() {
    if (_loaded) return;
    // Visible views are recycled before the layout is recomputed, so views from the previous data
    // source go back to their queues.
    recycleAll();
    computeLayout();
}

void CollectionView::computeLayout() {
    // Set before prepare so calls back into this view during prepare find it loaded and don't
    // start another load.
    _loaded = true;
    _layout->prepare(*this);
    setContentSize(_layout->contentSize());
}

bool CollectionView::isValid(const IndexPath& indexPath) const {
    // Negative rows and rows at or past the section's item count are rejected.
    return indexPath.row >= 0 && indexPath.row < _layout->numberOfItems(indexPath.section);
}

int CollectionView::numberOfSections() {
    ensureLoaded();
    return _layout->numberOfSections();
}

int CollectionView::numberOfItems(int section) {
    ensureLoaded();
    return _layout->numberOfItems(section);
}

Rect CollectionView::frameForItem(const IndexPath& indexPath) {
    ensureLoaded();
    return _layout->frameForItem(indexPath);
}

Rect CollectionView::frameForSupplementaryView(const std::string& kind, int section) {
    ensureLoaded();
    // Any kind other than the footer kind reads the header frame.
    return kind == sectionFooterKind ? _layout->footerFrame(section) : _layout->headerFrame(section);
}

std::optional<IndexPath> CollectionView::indexPathForItem(Point point) {
    ensureLoaded();
    // The layout is asked for items in a 1x1 rect at the point, and each is confirmed against its
    // exact frame; the first that contains the point wins.
    for (auto& path : _layout->itemsIn({point, {1, 1}}))
        if (_layout->frameForItem(path).contains(point)) return path;
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
    return _visible.indexPathOf(cell);
}

void CollectionView::tileIfStale() {
    // Tiles first when nothing is loaded or a layout is pending, so answers match the current
    // bounds.
    if (!_loaded || needsLayout()) tile();
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(const IndexPath& indexPath) {
    tileIfStale();
    return _visible.at(indexPath);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    tileIfStale();
    return _visible.cells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    tileIfStale();
    return _visible.indexPaths();
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryView(const std::string& kind, int section) {
    tileIfStale();
    auto it = _supplementary.find({kind, section});
    return it == _supplementary.end() ? nullptr : it->second;
}

void CollectionView::layoutSubviews() { tile(); }

void CollectionView::contentOffsetDidChange() { tile(); }

void CollectionView::tile() {
    // A call that arrives while tiling is already under way, through layoutSubviews,
    // contentOffsetDidChange or a callback, returns at once.
    if (_tiling) return;
    _tiling = true;
    ensureLoaded();
    bool vertical = _layout->scrollDirection() == ScrollDirection::Vertical;
    // The layout is redone when the content's cross-axis size no longer matches the view's. A
    // vertical layout with content 320 wide in a view 375 wide is recomputed.
    if ((vertical ? contentSize().width != width() : contentSize().height != height())) computeLayout();
    Rect visible = bounds();
    auto wanted = _layout->itemsIn(visible);
    // Items leaving the bounds are recycled first, so their views are back in the queues when the
    // data source dequeues in the loop below.
    for (auto& path : _visible.indexPathsNotIn(wanted)) recycle(path);
    auto source = dataSource();
    auto watcher = delegate();
    for (auto& path : wanted) {
        // A cell already on screen keeps its view and only gets the current frame.
        if (auto cell = _visible.at(path)) {
            cell->setFrame(_layout->frameForItem(path));
            continue;
        }
        // A missing data source, or a null cell from it, gets an empty cell so the slot is still
        // filled.
        std::shared_ptr<CollectionViewCell> cell = source ? source->cellForItem(*this, path) : nullptr;
        if (!cell) {
            Log::print("CollectionView: no cell for item ", path.description(), "; an empty cell stands in");
            cell = make<CollectionViewCell>();
        }
        cell->setFrame(_layout->frameForItem(path));
        cell->setSelected(_selected.contains(path));
        // Cells go to the bottom of the subview stack, below supplementary views, which addSubview
        // puts on top.
        insertSubviewAt(cell, 0);
        _visible.insert(path, cell);
        // The cell is laid out before willDisplayCell, so the delegate sees its subviews placed.
        cell->layoutIfNeeded();
        if (watcher) watcher->willDisplayCell(*this, *cell, path);
    }
    tileSupplementary(visible);
    _tiling = false;
}

void CollectionView::tileSupplementary(const Rect& visible) {
    auto source = dataSource();
    auto watcher = delegate();
    std::set<std::pair<std::string, int>> wanted;
    // Every section's header and footer frame is checked against the bounds, not just the wanted
    // items' sections.
    for (int s = 0; s < _layout->numberOfSections(); ++s) {
        if (_layout->headerFrame(s).intersects(visible)) wanted.insert({sectionHeaderKind, s});
        if (_layout->footerFrame(s).intersects(visible)) wanted.insert({sectionFooterKind, s});
    }
    for (auto it = _supplementary.begin(); it != _supplementary.end();) {
        if (wanted.count(it->first)) { ++it; continue; }
        // The view is queued under its kind and its own reuse identifier.
        if (it->second) recycleView(it->second, supplementaryKey(it->first.first, it->second->reuseIdentifier()));
        it = _supplementary.erase(it);
    }
    for (auto& key : wanted) {
        Rect frame = frameForSupplementaryView(key.first, key.second);
        if (auto found = _supplementary.find(key); found != _supplementary.end()) {
            if (found->second) found->second->setFrame(frame);
            continue;
        }
        IndexPath path{key.second, 0};
        auto view = source ? source->viewForSupplementaryElement(*this, key.first, path) : nullptr;
        // A null result is stored too, so the data source isn't asked again for that key until it
        // leaves the bounds or everything is recycled.
        _supplementary[key] = view;
        if (!view) continue;
        view->setFrame(frame);
        addSubview(view);
        view->layoutIfNeeded();
        if (watcher) watcher->willDisplaySupplementaryView(*this, *view, key.first, path);
    }
}

void CollectionView::recycleView(const std::shared_ptr<CollectionReusableView>& view, const std::string& key) {
    view->removeFromSuperview();
    // A view with an empty reuse identifier is only removed, not queued.
    if (!view->reuseIdentifier().empty()) _queues[key].push_back(view);
}

void CollectionView::recycle(const IndexPath& indexPath) {
    // A path with no visible cell does nothing.
    auto cell = _visible.take(indexPath);
    if (!cell) return;
    recycleView(cell, cellKey(cell->reuseIdentifier()));
    // The delegate hears of it after the cell has left the view and the visible set.
    if (auto watcher = delegate()) watcher->didEndDisplayingCell(*this, *cell, indexPath);
}

void CollectionView::recycleAll() {
    // The index paths are taken as a copy first, because recycle removes entries from _visible.
    for (auto& path : _visible.indexPaths()) recycle(path);
    for (auto& [key, view] : _supplementary)
        if (view) recycleView(view, supplementaryKey(key.first, view->reuseIdentifier()));
    _supplementary.clear();
}

// Data ---------------------------------------------------------------------------------------

void CollectionView::reloadData() {
    recycleAll();
    // Only a full reload clears the selection; reloadSections drops only the listed sections and
    // reloadItems keeps it.
    _selected.clear();
    computeLayout();
    tile();
}

void CollectionView::reloadSections(const std::set<int>& sections) {
    // Before the first load a partial reload has nothing to work on, so a full one runs.
    if (!_loaded) return reloadData();
    for (auto& path : _visible.indexPathsInSections(sections)) recycle(path);
    _selected.eraseSections(sections);
    computeLayout();
    tile();
}

void CollectionView::reloadItems(const std::vector<IndexPath>& indexPaths) {
    if (!_loaded) return reloadData();
    // Only the listed paths get new cells from the data source on tile; other visible cells keep
    // their views.
    for (auto& path : indexPaths) recycle(path);
    computeLayout();
    tile();
}

void CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
    // The updates run first, then everything reloads without animation, and completion is called
    // at once with true.
    if (updates) updates();
    reloadData();
    if (completion) completion(true);
}

void CollectionView::scrollToItem(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated) {
    // frameForItem also loads the layout, which isValid reads next.
    Rect item = frameForItem(indexPath);
    if (!isValid(indexPath)) {
        Log::print("CollectionView: no item ", indexPath.description(), " to scroll to");
        return;
    }
    Point offset = contentOffset();
    EdgeInsets inset = contentInset();
    switch (position) {
    // Top and Bottom allow for the insets, while the centred cases ignore them. For Bottom, an
    // item with maxY 500 in a view 300 high with no bottom inset gives offset.y 200, before
    // clamping.
    case CollectionViewScrollPosition::Top: offset.y = item.minY() - inset.top; break;
    case CollectionViewScrollPosition::CenteredVertically: offset.y = item.midY() - height() / 2; break;
    case CollectionViewScrollPosition::Bottom: offset.y = item.maxY() - height() + inset.bottom; break;
    case CollectionViewScrollPosition::Left: offset.x = item.minX() - inset.left; break;
    case CollectionViewScrollPosition::CenteredHorizontally: offset.x = item.midX() - width() / 2; break;
    case CollectionViewScrollPosition::Right: offset.x = item.maxX() - width() + inset.right; break;
    // None only brings the item into view, without aligning it.
    case CollectionViewScrollPosition::None: return scrollRectToVisible(item, animated);
    }
    setContentOffset(clampedOffset(offset), animated);
}

// Selection ----------------------------------------------------------------------------------

void CollectionView::selectItem(const IndexPath& indexPath, bool animated, CollectionViewScrollPosition position) {
    ensureLoaded();
    if (!isValid(indexPath)) return;
    if (!_allowsMultipleSelection)
        for (auto& path : _selected.othersThan(indexPath)) deselectItem(path, false);
    _selected.insert(indexPath);
    if (auto cell = _visible.at(indexPath)) cell->setSelected(true);
    // Scrolling happens only for a position other than None.
    if (position != CollectionViewScrollPosition::None) scrollToItem(indexPath, position, animated);
}

void CollectionView::deselectItem(const IndexPath& indexPath, bool) {
    _selected.erase(indexPath);
    if (auto cell = _visible.at(indexPath)) cell->setSelected(false);
}

bool CollectionView::selectItemAsUser(const IndexPath& indexPath) {
    auto keep = shared_from_this();  // the delegate may take the view off the screen
    ensureLoaded();
    // The delegate is not consulted for invalid paths or while selection is off.
    if (!isValid(indexPath) || !_allowsSelection) return false;
    auto watcher = delegate();
    if (watcher && !watcher->shouldSelectItem(*this, indexPath)) return false;
    // Decided before the loop, which can take the tapped path out of _selected. In multiple
    // selection, tapping a selected item deselects it, and the method returns false.
    bool togglesOff = _allowsMultipleSelection && _selected.contains(indexPath);
    for (auto& path : _selected.deselectedByTap(indexPath, _allowsMultipleSelection)) {
        deselectItem(path, false);
        if (watcher) watcher->didDeselectItem(*this, path);
    }
    if (togglesOff) return false;
    _selected.insert(indexPath);
    if (auto cell = _visible.at(indexPath)) cell->setSelected(true);
    // True only when the item ends up newly selected.
    if (watcher) watcher->didSelectItem(*this, indexPath);
    return true;
}

void CollectionView::touchesBegan(const TouchPoint& touch) {
    // On a moving view the touch only stops it.
    _touchedItem = isDecelerating() ? std::nullopt : indexPathForItem(touch.locationIn(this));
    if (!_touchedItem) return ScrollView::touchesBegan(touch);  // no item: the touch goes on
    // With selection off, a touch on an item gets no highlight and is not passed to the scroll
    // view.
    if (!_allowsSelection) return;
    auto watcher = delegate();
    // Without a delegate the item is highlighted; the highlight shows only if the cell is visible.
    if (!watcher || watcher->shouldHighlightItem(*this, *_touchedItem))
        if (auto cell = _visible.at(*_touchedItem)) cell->setHighlighted(true);
}

void CollectionView::touchesEnded(const TouchPoint& touch) {
    auto keep = shared_from_this();
    // _touchedItem is cleared before any callback, so a touch arriving during them finds no item
    // pending.
    auto item = std::exchange(_touchedItem, std::nullopt);
    if (!item) return ScrollView::touchesEnded(touch);
    if (auto cell = _visible.at(*item)) cell->setHighlighted(false);
    // The item is selected only if the touch ends over the same item it began on; ending elsewhere
    // just drops the highlight.
    if (indexPathForItem(touch.locationIn(this)) == item) selectItemAsUser(*item);
}

void CollectionView::touchesCancelled(const TouchPoint&) {
    // A cancelled touch only removes the highlight; it doesn't select and isn't passed to the
    // scroll view.
    auto item = std::exchange(_touchedItem, std::nullopt);
    if (!item) return;
    if (auto cell = _visible.at(*item)) cell->setHighlighted(false);
}

}  // namespace kit
