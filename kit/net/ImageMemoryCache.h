#pragma once
// The image downloader's memory cache: images by address, least recently used dropped first once
// their pixel bytes pass the limit. Main loop only.

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "kit/ui/Image.h"

namespace kit {

class ImageMemoryCache {
public:
    static constexpr std::size_t kDefaultLimitBytes = 64u << 20;

    explicit ImageMemoryCache(std::size_t limitBytes = kDefaultLimitBytes) : _limit(limitBytes) {}

    Image get(const std::string& key);  // null image when missing; a hit becomes most recent
    void put(const std::string& key, const Image& image);  // an image over the whole limit is not kept
    void remove(const std::string& key);
    void clear();

    void setLimit(std::size_t bytes);
    std::size_t limit() const { return _limit; }
    std::size_t cost() const { return _cost; }
    std::size_t count() const { return _entries.size(); }

    static std::size_t costOf(const Image& image);

private:
    struct Entry {
        std::string key;
        Image image;
        std::size_t cost;
    };
    void trim();

    std::size_t _limit;
    std::size_t _cost = 0;
    std::list<Entry> _order;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> _entries;
};

}  // namespace kit
