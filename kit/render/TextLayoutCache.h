#pragma once
// kit::TextLayoutCache: the pango layouts of recently drawn texts. A screen redraws the same
// labels frame after frame; laying a text out costs far more than showing the laid-out glyphs, so
// layouts are kept by the text's and the box's keys, the least recently drawn dropped first.
// Texts with inline images are laid out afresh (their key names an attachment by size only).

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "kit/ui/TextLayout.h"

namespace kit {

class TextLayoutCache {
public:
    explicit TextLayoutCache(std::size_t capacity = 512);

    std::shared_ptr<const TextLayout> layoutFor(const AttributedString& text, const TextBox& box);
    std::size_t count() const { return _entries.size(); }
    void clear();

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const TextLayout> layout;
    };
    using Entries = std::list<Entry>;

    std::size_t _capacity;
    Entries _entries;  // most recently drawn first
    std::unordered_map<std::string, Entries::iterator> _index;
};

}  // namespace kit
