#pragma once
// kit::IndexPathSelection: the selected rows (or items) of a list view, in index path order, and
// what selecting one more does to the others, shared by table and collection views.

#include <optional>
#include <set>
#include <vector>

#include "kit/ui/IndexPath.h"

namespace kit {

class IndexPathSelection {
public:
    bool contains(const IndexPath& indexPath) const { return _paths.count(indexPath) > 0; }
    bool empty() const { return _paths.empty(); }
    std::optional<IndexPath> first() const;
    std::vector<IndexPath> paths() const { return {_paths.begin(), _paths.end()}; }

    void insert(const IndexPath& indexPath) { _paths.insert(indexPath); }
    void erase(const IndexPath& indexPath) { _paths.erase(indexPath); }
    void clear() { _paths.clear(); }
    void eraseSections(const std::set<int>& sections);

    // The selected paths other than this one (a copy: deselecting them may change the selection).
    std::vector<IndexPath> othersThan(const IndexPath& indexPath) const;
    // What a user's tap on `target` deselects: the target itself when several may be selected and
    // it already is (the tap toggles it off), else, when only one may be, every other path.
    std::vector<IndexPath> deselectedByTap(const IndexPath& target, bool allowsMultiple) const;

private:
    std::set<IndexPath> _paths;
};

}  // namespace kit
