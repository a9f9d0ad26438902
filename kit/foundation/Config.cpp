/*
 * Keeps settings as a sorted map of string keys to string values behind one mutex, filled by
 * reading files line by line. shared builds the single instance on first call and reads the
 * bundled file and then the user's file into it. load reads one more file on top, with later lines
 * replacing earlier values. get, has, set and clear read or change the map from any thread.
 */
#include "kit/foundation/Config.h"

#include <cstdlib>

#include "kit/foundation/AtomicFile.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

namespace kit {
namespace {

// Gives an empty view when the text is all blanks. Trimming "\r" also lets files with CRLF line
// ends parse.
std::string_view trimmed(std::string_view text) {
    const char* blanks = " \t\r\n\f\v";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

Config& Config::shared() {
    static Config* config = [] {
        auto* created = new Config;  // never destroyed: read from any thread until the very end
        created->loadStandardLayers();
        return created;
    }();
    return *config;
}

std::string Config::userFile() {
    // An empty variable counts as unset, since environment returns an empty string for both.
    std::string explicitFile = environment("KELVORA_CONFIG");
    if (!explicitFile.empty()) return explicitFile;
    std::string folder = environment("XDG_CONFIG_HOME");
    if (folder.empty()) folder = environment("HOME") + "/.config";
    return folder + "/kelvora/kelvora.conf";
}

void Config::loadStandardLayers() {
    clear();
    std::string bundled = Paths::resource("kelvora", "conf");
    if (!bundled.empty()) load(bundled);
    load(userFile());
}

bool Config::load(const std::string& path) {
    std::optional<std::string> content = AtomicFile::read(path);
    if (!content) return false;
    parse(*content, path);
    return true;
}

void Config::parse(std::string_view content, const std::string& path) {
    // The whole file is applied under one lock, so a reader sees the settings from before it or
    // after it, never half of it.
    std::lock_guard<std::mutex> lock(_mutex);
    int number = 0;
    while (!content.empty()) {
        std::size_t end = content.find('\n');
        std::string_view line = trimmed(content.substr(0, end));
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        // Blank and comment lines are counted too, so the logged number matches the line in the
        // file.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        std::size_t equals = line.find('=');
        // The key ends at the first "=", so a value may contain "=": "a = b=c" sets a to "b=c".
        // The value may be empty. A line with no key is logged without its text.
        std::string_view key = equals == std::string_view::npos ? std::string_view() : trimmed(line.substr(0, equals));
        if (key.empty()) {
            Log::print("config: ", path, " line ", number, " is not \"key = value\"; skipped");
            continue;
        }
        _values[std::string(key)] = std::string(trimmed(line.substr(equals + 1)));
    }
}

std::string Config::get(std::string_view key, std::string_view fallback) const {
    std::lock_guard<std::mutex> lock(_mutex);
    // The std::less<> comparator lets a string_view look up a key without building a std::string.
    auto found = _values.find(key);
    return found == _values.end() ? std::string(fallback) : found->second;
}

bool Config::has(std::string_view key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _values.find(key) != _values.end();
}

void Config::set(std::string_view key, std::string_view value) {
    std::lock_guard<std::mutex> lock(_mutex);
    _values[std::string(key)] = std::string(value);
}

void Config::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _values.clear();
}

}  // namespace kit
