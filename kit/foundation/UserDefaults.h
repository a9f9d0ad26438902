#pragma once
// Small persistent settings of the application, kept in one JSON file
// (Paths::preferences()/kelvora.defaults.json, owner-only). Values are what JSON holds:
// dictionaries, arrays, texts, numbers, bools. Changes live in memory until synchronize()
// writes the file atomically; pending changes are also written when the object goes away.
// A file that is not a JSON dictionary is set aside as <file>.corrupt and reads as empty.

#include <mutex>
#include <string>
#include <string_view>

#include "kit/foundation/Value.h"

namespace kit {

class UserDefaults {
public:
    static UserDefaults& standard();  // the file below Paths::preferences()

    explicit UserDefaults(std::string path);  // reads the file now
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    static constexpr std::string_view fileName = "kelvora.defaults.json";
    std::string path() const;

    Value objectForKey(std::string_view key) const;  // an independent copy; nil when missing
    std::string stringForKey(std::string_view key) const;  // texts and numbers; "" otherwise
    bool boolForKey(std::string_view key) const;
    long long integerForKey(std::string_view key) const;
    Value dictionaryRepresentation() const;  // a copy of everything

    // Stores a copy; nil removes the key. A value holding objects or data is refused (logged).
    void setObject(std::string_view key, const Value& value);
    void removeObjectForKey(std::string_view key);

    bool synchronize();  // false when the file could not be written; the old file stays whole
    // Drops unsaved changes and reads the file again; the standard instance first looks up
    // its path again, so tests can point it at a new home.
    void reload();

private:
    UserDefaults(std::string path, bool followsPaths);
    void readFile();
    void setAsideCorruptFile();

    mutable std::mutex _mutex;
    std::string _path;
    bool _followsPaths = false;
    Value _values = Value::dictionary();
    bool _dirty = false;
};

}  // namespace kit
