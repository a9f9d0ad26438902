/*
 * Keeps images in a list ordered by use, with a map from key to list position, so a lookup, a move
 * to the front or a drop from the back each touch one entry. Each entry's cost is four bytes per
 * pixel, and _cost holds their sum.
 */
#include "kit/net/ImageMemoryCache.h"

namespace kit {

std::size_t ImageMemoryCache::costOf(const Image& image) {
    // For example, a 100 by 50 image costs 100 * 50 * 4 = 20000 bytes.
    return static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight()) * 4;
}

Image ImageMemoryCache::get(const std::string& key) {
    auto found = _entries.find(key);
    if (found == _entries.end()) return {};
    _order.splice(_order.begin(), _order, found->second);
    return found->second->image;
}

void ImageMemoryCache::put(const std::string& key, const Image& image) {
    // Removing first keeps _cost right when a key is put again, and a null image or one over the
    // limit clears the key.
    remove(key);
    std::size_t cost = costOf(image);
    if (image.isNull() || cost > _limit) return;
    _order.push_front(Entry{key, image, cost});
    _entries[key] = _order.begin();
    _cost += cost;
    trim();
}

void ImageMemoryCache::remove(const std::string& key) {
    auto found = _entries.find(key);
    if (found == _entries.end()) return;
    _cost -= found->second->cost;
    _order.erase(found->second);
    _entries.erase(found);
}

void ImageMemoryCache::clear() {
    _order.clear();
    _entries.clear();
    _cost = 0;
}

void ImageMemoryCache::setLimit(std::size_t bytes) {
    _limit = bytes;
    trim();
}

void ImageMemoryCache::trim() {
    while (_cost > _limit && !_order.empty()) remove(_order.back().key);
}

}  // namespace kit
