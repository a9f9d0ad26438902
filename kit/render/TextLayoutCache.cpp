#include "kit/render/TextLayoutCache.h"

#include <algorithm>

namespace kit {
namespace {

bool hasAttachment(const AttributedString& text) {
    return std::any_of(text.runs().begin(), text.runs().end(),
                       [](const AttributedString::Run& run) { return run.attachment.has_value(); });
}

}  // namespace

TextLayoutCache::TextLayoutCache(std::size_t capacity) : _capacity(capacity < 1 ? 1 : capacity) {}

void TextLayoutCache::clear() {
    _entries.clear();
    _index.clear();
}

std::shared_ptr<const TextLayout> TextLayoutCache::layoutFor(const AttributedString& text, const TextBox& box) {
    if (hasAttachment(text)) return std::make_shared<const TextLayout>(text, box);
    std::string key = text.key();
    key += '\x1f';
    key += box.key();
    auto found = _index.find(key);
    if (found != _index.end()) {
        _entries.splice(_entries.begin(), _entries, found->second);
        return found->second->layout;
    }
    auto layout = std::make_shared<const TextLayout>(text, box);
    _entries.push_front({key, layout});
    _index[std::move(key)] = _entries.begin();
    while (_entries.size() > _capacity) {
        _index.erase(_entries.back().key);
        _entries.pop_back();
    }
    return layout;
}

}  // namespace kit
