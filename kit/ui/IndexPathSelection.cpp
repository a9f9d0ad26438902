/*
 * Keeps the selected paths in a std::set, so first() and paths() follow IndexPath's defaulted
 * ordering (section, then row) and no path is held twice.
 */
#include "kit/ui/IndexPathSelection.h"

namespace kit {

std::optional<IndexPath> IndexPathSelection::first() const {
    if (_paths.empty()) return std::nullopt;
    return *_paths.begin();
}

void IndexPathSelection::eraseSections(const std::set<int>& sections) {
    std::erase_if(_paths, [&sections](const IndexPath& path) { return sections.count(path.section) > 0; });
}

std::vector<IndexPath> IndexPathSelection::othersThan(const IndexPath& indexPath) const {
    std::vector<IndexPath> others;
    for (auto& path : _paths)
        if (path != indexPath) others.push_back(path);
    return others;
}

// With single selection this returns the others whether or not the target is selected. With
// multiple selection it returns the target only when it is already selected.
std::vector<IndexPath> IndexPathSelection::deselectedByTap(const IndexPath& target, bool allowsMultiple) const {
    if (!allowsMultiple) return othersThan(target);
    if (contains(target)) return {target};
    return {};
}

}  // namespace kit
