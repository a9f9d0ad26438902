#pragma once
// kit::VisibleCells: the cells a list view shows, by index path. Table and collection views keep
// only their on-screen cells here and ask it which cell shows a path, which path a cell shows,
// and which paths must go when the visible set changes.

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "kit/ui/IndexPath.h"

namespace kit {

template <class Cell>
class VisibleCells {
public:
    using Map = std::map<IndexPath, std::shared_ptr<Cell>>;

    // The cell showing the path, or null.
    std::shared_ptr<Cell> at(const IndexPath& indexPath) const {
        auto it = _cells.find(indexPath);
        return it == _cells.end() ? nullptr : it->second;
    }

    std::optional<IndexPath> indexPathOf(const Cell& cell) const {
        for (auto& [path, shown] : _cells)
            if (shown.get() == &cell) return path;
        return std::nullopt;
    }

    // In index path order.
    std::vector<std::shared_ptr<Cell>> cells() const {
        std::vector<std::shared_ptr<Cell>> cells;
        cells.reserve(_cells.size());
        for (auto& [path, cell] : _cells) cells.push_back(cell);
        return cells;
    }

    std::vector<IndexPath> indexPaths() const {
        std::vector<IndexPath> paths;
        paths.reserve(_cells.size());
        for (auto& [path, cell] : _cells) paths.push_back(path);
        return paths;
    }

    // The paths shown but not wanted; `wanted` is sorted.
    std::vector<IndexPath> indexPathsNotIn(const std::vector<IndexPath>& wanted) const {
        std::vector<IndexPath> leaving;
        for (auto& [path, cell] : _cells)
            if (!std::binary_search(wanted.begin(), wanted.end(), path)) leaving.push_back(path);
        return leaving;
    }

    std::vector<IndexPath> indexPathsInSections(const std::set<int>& sections) const {
        std::vector<IndexPath> inside;
        for (auto& [path, cell] : _cells)
            if (sections.count(path.section)) inside.push_back(path);
        return inside;
    }

    void insert(const IndexPath& indexPath, std::shared_ptr<Cell> cell) { _cells[indexPath] = std::move(cell); }

    // Takes the path's cell off the list; null when none shows there.
    std::shared_ptr<Cell> take(const IndexPath& indexPath) {
        auto it = _cells.find(indexPath);
        if (it == _cells.end()) return nullptr;
        auto cell = std::move(it->second);
        _cells.erase(it);
        return cell;
    }

    std::size_t size() const { return _cells.size(); }
    typename Map::const_iterator begin() const { return _cells.begin(); }
    typename Map::const_iterator end() const { return _cells.end(); }

private:
    Map _cells;
};

}  // namespace kit
