/*
 * Keeps painters in the order they were added and finds the one that draws a view, scanning newest
 * first and caching the answer per dynamic type and phase.
 */
#include "kit/render/PainterRegistry.h"

#include <typeinfo>

namespace kit {

void PainterRegistry::addMatching(std::function<bool(const View&)> matches, Painter painter, Phase phase) {
    _entries.push_back({std::move(matches), std::move(painter), phase});
    // Every cached answer may now be stale, since the new painter could match types already looked
    // up.
    for (auto& cache : _byType) cache.clear();
}

const PainterRegistry::Painter* PainterRegistry::painterFor(const View& view, Phase phase) const {
    auto& cache = _byType[phase == Phase::Content ? 0 : 1];
    std::type_index type(typeid(view));
    auto found = cache.find(type);
    if (found != cache.end()) return found->second;
    const Painter* chosen = nullptr;
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        if (it->phase == phase && it->matches(view)) {
            chosen = &it->painter;
            break;
        }
    }
    cache.emplace(type, chosen);
    return chosen;
}

}  // namespace kit
