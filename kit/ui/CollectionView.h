#pragma once
// kit::CollectionView: items in sections placed by a flow layout. As with tables, only the items
// on screen have cells; the others' cells wait in queues by reuse identifier. Section headers
// and footers are supplementary views of the kinds below, made where the layout sizes them.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/ui/CollectionViewDataSource.h"
#include "kit/ui/CollectionViewDelegate.h"
#include "kit/ui/CollectionViewFlowLayout.h"
#include "kit/ui/IndexPathSelection.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/VisibleCells.h"

namespace kit {

enum class CollectionViewScrollPosition {
    None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right
};

class CollectionView : public ScrollView {
public:
    static inline const std::string sectionHeaderKind = "CollectionElementKindSectionHeader";
    static inline const std::string sectionFooterKind = "CollectionElementKindSectionFooter";

    explicit CollectionView(Rect frame = {}, std::shared_ptr<CollectionViewFlowLayout> layout = nullptr);
    ~CollectionView() override;
    void didCreate() override;
    std::string typeName() const override { return "CollectionView"; }

    const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return _layout; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return _dataSource.lock(); }
    void setDataSource(const std::shared_ptr<CollectionViewDataSource>& dataSource);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return _collectionDelegate.lock(); }
    void setDelegate(const std::shared_ptr<CollectionViewDelegate>& delegate);

    // Cells and supplementary views --------------------------------------------------------------
    using Factory = std::function<std::shared_ptr<CollectionReusableView>()>;
    // T is built with make<T>().
    template <class T>
    void registerClass(const std::string& reuseIdentifier) {
        registerFactory(cellKey(reuseIdentifier), [] { return std::static_pointer_cast<CollectionReusableView>(make<T>()); });
    }
    template <class T>
    void registerSupplementaryClass(const std::string& kind, const std::string& reuseIdentifier) {
        registerFactory(supplementaryKey(kind, reuseIdentifier),
                        [] { return std::static_pointer_cast<CollectionReusableView>(make<T>()); });
    }
    // A queued cell, else a new one of the registered class (a plain cell, logged, when none).
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath& indexPath);
    template <class T>
    std::shared_ptr<T> dequeueReusableCellAs(const std::string& reuseIdentifier, const IndexPath& indexPath) {
        return std::dynamic_pointer_cast<T>(dequeueReusableCell(reuseIdentifier, indexPath));
    }
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                             const std::string& reuseIdentifier,
                                                                             const IndexPath& indexPath);

    // Data ---------------------------------------------------------------------------------------
    void reloadData();
    void reloadSections(const std::set<int>& sections);
    void reloadItems(const std::vector<IndexPath>& indexPaths);
    // The data source has changed accordingly; the view reloads what it shows.
    void insertItems(const std::vector<IndexPath>&) { reloadData(); }
    void deleteItems(const std::vector<IndexPath>&) { reloadData(); }
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});

    int numberOfSections();
    int numberOfItems(int section);
    Rect frameForItem(const IndexPath& indexPath);
    Rect frameForSupplementaryView(const std::string& kind, int section);
    std::optional<IndexPath> indexPathForItem(Point point);  // content coordinates
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    std::shared_ptr<CollectionViewCell> cellForItem(const IndexPath& indexPath);  // visible items only
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    std::shared_ptr<CollectionReusableView> supplementaryView(const std::string& kind, int section);  // visible only
    std::size_t liveCellCount() const;

    void scrollToItem(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated);

    // Selection ----------------------------------------------------------------------------------
    bool allowsSelection() const { return _allowsSelection; }
    void setAllowsSelection(bool allows) { _allowsSelection = allows; }
    bool allowsMultipleSelection() const { return _allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { _allowsMultipleSelection = allows; }
    std::vector<IndexPath> indexPathsForSelectedItems() const { return _selected.paths(); }
    void selectItem(const IndexPath& indexPath, bool animated, CollectionViewScrollPosition position);
    void deselectItem(const IndexPath& indexPath, bool animated);
    // What a tap on an item does (should-select, deselect the previous item, did-select).
    bool selectItemAsUser(const IndexPath& indexPath);

    void layoutSubviews() override;
    void touchesBegan(const TouchPoint& touch) override;
    void touchesEnded(const TouchPoint& touch) override;
    void touchesCancelled(const TouchPoint& touch) override;

    // Used by the layout when its properties change.
    void layoutInvalidated();

protected:
    void contentOffsetDidChange() override;

private:
    static std::string cellKey(const std::string& identifier) { return "cell:" + identifier; }
    static std::string supplementaryKey(const std::string& kind, const std::string& identifier) {
        return kind + ":" + identifier;
    }
    void registerFactory(const std::string& key, Factory factory);
    std::shared_ptr<CollectionReusableView> dequeue(const std::string& key);
    void ensureLoaded();
    void computeLayout();
    void tile();
    void tileSupplementary(const Rect& visible);
    void recycle(const IndexPath& indexPath);
    void recycleView(const std::shared_ptr<CollectionReusableView>& view, const std::string& key);
    void recycleAll();
    // Tiles first when the layout or the data is stale, so lookups see what the screen will show.
    void tileIfStale();
    bool isValid(const IndexPath& indexPath) const;

    std::shared_ptr<CollectionViewFlowLayout> _layout;
    std::weak_ptr<CollectionViewDataSource> _dataSource;
    std::weak_ptr<CollectionViewDelegate> _collectionDelegate;
    bool _loaded = false;
    bool _tiling = false;
    std::unordered_map<std::string, Factory> _factories;
    std::unordered_map<std::string, std::vector<std::shared_ptr<CollectionReusableView>>> _queues;
    VisibleCells<CollectionViewCell> _visible;
    std::map<std::pair<std::string, int>, std::shared_ptr<CollectionReusableView>> _supplementary;
    IndexPathSelection _selected;
    bool _allowsSelection = true;
    bool _allowsMultipleSelection = false;
    std::optional<IndexPath> _touchedItem;
};

}  // namespace kit
