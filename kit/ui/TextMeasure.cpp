/*
 * Measures a text's size through a cache of recent results, building a TextLayout only on a miss.
 * Each lookup joins the text's key and the box's key into one string, and everything after the
 * empty-text check runs under one mutex. That mutex guards the cache and the miss counter
 * together, so the two always agree.
 */
#include "kit/ui/TextMeasure.h"

#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kit {
namespace {

// Least recently used measurements, up to a capacity.
class MeasureCache {
public:
    bool find(const std::string& key, Size& size) {
        auto found = _entries.find(key);
        if (found == _entries.end()) return false;
        // Moving the hit to the front marks it most recent. splice keeps the entry's stored list
        // iterator valid.
        _order.splice(_order.begin(), _order, found->second.place);
        size = found->second.size;
        return true;
    }

    // Called only after find missed under the same lock, so the key is not already present. A
    // capacity of 0 stores nothing.
    void insert(std::string key, Size size) {
        if (_capacity == 0) return;
        while (_entries.size() >= _capacity) evictOldest();
        _order.push_front(key);
        _entries.emplace(std::move(key), Entry{size, _order.begin()});
    }

    void setCapacity(std::size_t capacity) {
        // Lowering the capacity evicts the oldest entries at once. Setting it to 0 empties the
        // cache.
        _capacity = capacity;
        while (_entries.size() > _capacity) evictOldest();
    }

    std::size_t count() const { return _entries.size(); }
    void clear() { _entries.clear(); _order.clear(); }

private:
    struct Entry {
        Size size;
        std::list<std::string>::iterator place;
    };

    void evictOldest() {
        // The map entry is erased before pop_back because the key passed to erase refers to the
        // list's last element.
        _entries.erase(_order.back());
        _order.pop_back();
    }

    std::size_t _capacity = 4096;
    std::list<std::string> _order;  // most recent first
    std::unordered_map<std::string, Entry> _entries;
};

struct MeasureState {
    std::mutex mutex;
    MeasureCache cache;
    std::size_t layoutsBuilt = 0;
};

MeasureState& state() {
    static MeasureState shared;
    return shared;
}

}  // namespace

Size TextMeasure::size(const AttributedString& text, const TextBox& box) {
    // An empty text returns a zero size without touching the cache or the counter.
    if (text.empty()) return {};
    std::string key = text.key();
    // A separator byte between the text's part and the box's part of the key.
    key += '\x1d';
    key += box.key();
    MeasureState& shared = state();
    std::lock_guard lock(shared.mutex);
    Size size;
    if (shared.cache.find(key, size)) return size;
    size = TextLayout(text, box).size();
    // Counted only on a miss, so cached answers leave layoutsBuilt unchanged.
    ++shared.layoutsBuilt;
    shared.cache.insert(std::move(key), size);
    return size;
}

Size TextMeasure::size(std::string_view text, const Font& font, double width, int maxLines, LineBreakMode mode) {
    if (text.empty()) return {};
    TextBox box;
    box.font = font;
    box.width = width;
    box.maxLines = maxLines;
    box.lineBreakMode = mode;
    return size(AttributedString(text), box);
}

void TextMeasure::setCacheCapacity(std::size_t entries) {
    std::lock_guard lock(state().mutex);
    state().cache.setCapacity(entries);
}

std::size_t TextMeasure::cacheCount() {
    std::lock_guard lock(state().mutex);
    return state().cache.count();
}

void TextMeasure::clearCache() {
    std::lock_guard lock(state().mutex);
    state().cache.clear();
}

std::size_t TextMeasure::layoutsBuilt() {
    std::lock_guard lock(state().mutex);
    return state().layoutsBuilt;
}

}  // namespace kit
