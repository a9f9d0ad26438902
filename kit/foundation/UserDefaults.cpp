/*
 * Keeps the settings as one dictionary Value behind a mutex, filled from the JSON file when
 * constructed or reloaded and written back whole by synchronize(). Setters store deep copies and
 * mark the object dirty, and getters hand out copies, so no caller ever shares the stored
 * containers, which Value passes by reference. A file that exists but is not a JSON dictionary is
 * renamed aside by readFile(), while a missing file simply starts empty.
 */
#include "kit/foundation/UserDefaults.h"

#include <cstdio>

#include "kit/foundation/AtomicFile.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

namespace kit {
namespace {

std::string standardPath() { return Paths::preferences() + "/" + std::string(UserDefaults::fileName); }

// Refuses objects and data anywhere in the tree, walking arrays and dictionary values recursively;
// texts, numbers, bools, nil and null pass.
bool isStorable(const Value& value) {
    switch (value.type()) {
        case Value::Type::Object:
        case Value::Type::Data:
            return false;
        case Value::Type::Array:
            for (const Value& item : value.items()) {
                if (!isStorable(item)) return false;
            }
            return true;
        case Value::Type::Dictionary:
            for (const auto& [key, item] : value.entries()) {
                if (!isStorable(item)) return false;
            }
            return true;
        default:
            return true;
    }
}

}  // namespace

UserDefaults& UserDefaults::standard() {
    // Made with followsPaths set, so only this instance looks up its path again on reload().
    static UserDefaults defaults(standardPath(), true);
    return defaults;
}

UserDefaults::UserDefaults(std::string path) : UserDefaults(std::move(path), false) {}

UserDefaults::UserDefaults(std::string path, bool followsPaths) : _path(std::move(path)), _followsPaths(followsPaths) {
    // Runs without the lock: no other thread can reach the object before the constructor returns.
    readFile();
}

UserDefaults::~UserDefaults() {
    bool dirty;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        dirty = _dirty;
    }
    // The lock is released first because synchronize() takes the same mutex, which is not
    // recursive.
    if (dirty) synchronize();
}

std::string UserDefaults::path() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _path;
}

Value UserDefaults::objectForKey(std::string_view key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _values[key].copy();
}

std::string UserDefaults::stringForKey(std::string_view key) const {
    Value value = objectForKey(key);
    // A bool counts as a number here, so true reads as "1".
    return value.isText() || value.isNumber() ? value.stringValue() : std::string();
}

bool UserDefaults::boolForKey(std::string_view key) const { return objectForKey(key).boolValue(); }

long long UserDefaults::integerForKey(std::string_view key) const { return objectForKey(key).integerValue(); }

Value UserDefaults::dictionaryRepresentation() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _values.copy();
}

void UserDefaults::setObject(std::string_view key, const Value& value) {
    // A nil value means removal, the same rule Value::set keeps.
    if (value.isNil()) return removeObjectForKey(key);
    if (!isStorable(value)) {
        Log::print("user defaults: the value for ", key, " holds something JSON cannot keep; not stored");
        return;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _values.set(key, value.copy());
    _dirty = true;
}

void UserDefaults::removeObjectForKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_values.has(key)) return;
    _values.remove(key);
    _dirty = true;
}

bool UserDefaults::synchronize() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Writes even when nothing changed; the file gets owner-only mode 0600.
    if (!AtomicFile::write(_path, Json::encode(_values, true), 0600)) {
        Log::print("user defaults: could not write ", _path);
        return false;
    }
    _dirty = false;
    return true;
}

void UserDefaults::reload() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_followsPaths) _path = standardPath();
    readFile();
}

void UserDefaults::readFile() {
    // Cleared first, so a missing or broken file leaves an empty dictionary and no pending
    // changes.
    _values = Value::dictionary();
    _dirty = false;
    AtomicFile::removeLeftovers(_path);
    std::optional<std::string> content = AtomicFile::read(_path);
    if (!content) return;
    JsonResult decoded = Json::decode(*content);
    if (decoded.ok() && decoded.value.isDictionary()) {
        _values = decoded.value;
        return;
    }
    setAsideCorruptFile();
}

void UserDefaults::setAsideCorruptFile() {
    std::string aside = _path + ".corrupt";
    Log::print("user defaults: ", _path, " is not a JSON dictionary; kept as ", aside, " and started empty");
    std::rename(_path.c_str(), aside.c_str());
}

}  // namespace kit
