/*
 * Maps declared key names to setter/getter pairs. declare strips one leading underscore before
 * storing, and find tries the exact key and then the key without its underscore, so "x" and "_x"
 * reach one entry. A miss, or an entry lacking the needed accessor, is logged under the owner's
 * name.
 */
#include "kit/ui/KeyValueTable.h"

#include "kit/foundation/Log.h"

namespace kit {

void KeyValueTable::declare(const std::string& key, Setter setter, Getter getter) {
    // Only one underscore is stripped, so "__x" is stored as "_x". A bare "_" becomes empty and is
    // dropped.
    std::string name = key.starts_with('_') ? key.substr(1) : key;
    if (name.empty()) return;
    _entries[name] = Entry{std::move(setter), std::move(getter)};
}

const KeyValueTable::Entry* KeyValueTable::find(std::string_view key) const {
    if (auto it = _entries.find(key); it != _entries.end()) return &it->second;
    if (key.starts_with('_')) {
        if (auto it = _entries.find(key.substr(1)); it != _entries.end()) return &it->second;
    }
    return nullptr;
}

bool KeyValueTable::isDeclared(std::string_view key) const { return find(key) != nullptr; }

bool KeyValueTable::setValue(std::string_view key, const Value& value) {
    const Entry* entry = find(key);
    if (!entry || !entry->setter) {
        logUnknown(key);
        return false;
    }
    entry->setter(value);
    return true;
}

Value KeyValueTable::value(std::string_view key) const {
    const Entry* entry = find(key);
    if (!entry || !entry->getter) {
        logUnknown(key);
        return {};
    }
    return entry->getter();
}

void KeyValueTable::logUnknown(std::string_view key) const {
    Log::print(_owner.empty() ? std::string("object") : _owner, ": no key \"", key, "\"; ignored");
}

}  // namespace kit
