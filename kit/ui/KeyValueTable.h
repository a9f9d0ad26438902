#pragma once
// kit::KeyValueTable: the key-value hand-over between screens. A class declares the keys it takes
// (and, where useful, gives), each with a setter; setValueForKey resolves "x" and "_x" to the same
// declared key, as the platform's key-value coding finds a property or its instance variable. An
// unknown key is logged and ignored.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "kit/foundation/Value.h"

namespace kit {

class KeyValueTable {
public:
    using Setter = std::function<void(const Value&)>;
    using Getter = std::function<Value()>;

    explicit KeyValueTable(std::string owner = {}) : _owner(std::move(owner)) {}
    void setOwnerName(std::string owner) { _owner = std::move(owner); }

    // Declares a key by its name without the underscore ("goodID"); a later declaration of the
    // same key (a subclass) replaces the earlier one.
    void declare(const std::string& key, Setter setter, Getter getter = {});
    bool isDeclared(std::string_view key) const;

    // Returns whether the key was declared; an unknown key is logged.
    bool setValue(std::string_view key, const Value& value);
    Value value(std::string_view key) const;  // nil (and logged) when unknown or write-only

private:
    struct Entry {
        Setter setter;
        Getter getter;
    };
    const Entry* find(std::string_view key) const;
    void logUnknown(std::string_view key) const;

    std::string _owner;
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace kit
