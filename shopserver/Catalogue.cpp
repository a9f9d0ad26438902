/*
 * Reads every seed JSON file once at construction into named collections, then serves them under a
 * mutex to any thread. set replaces a collection, moves the version and marks the picture index
 * stale. usesPicture rebuilds that index on first need by walking every collection for texts
 * holding "images/" addresses.
 */
#include "shopserver/Catalogue.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "kit/foundation/Json.h"
#include "kit/foundation/Date.h"
#include "kit/foundation/Paths.h"
#include "shopserver/SeedDates.h"

namespace shop {

namespace fs = std::filesystem;

namespace {

kit::Value loadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read seed file " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    kit::JsonResult result = kit::Json::decode(text.str());
    // A malformed file stops the whole catalogue from loading, and the message names the file and
    // the decoder's error.
    if (!result.ok()) throw std::runtime_error("seed file " + path.string() + ": " + result.error);
    return result.value;
}

}  // namespace

Catalogue::Catalogue(const std::string& seedFolder) {
    std::error_code error;
    // The error_code form answers false for a missing or unreadable path instead of throwing, so
    // the message below is the one raised.
    if (!fs::is_directory(seedFolder, error)) {
        throw std::runtime_error("seed folder " + seedFolder + " does not exist");
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(seedFolder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            // The stem names the collection: "goods.json" becomes "goods". Other files and
            // subfolders are skipped.
            _collections[entry.path().stem().string()] = loadFile(entry.path());
        }
    }
    // The seed records go through SeedDates once, given the moment the catalogue is loaded.
    SeedDates::apply(_collections, kit::Date::now());
}

kit::Value Catalogue::get(std::string_view name) const {
    std::lock_guard lock(_mutex);
    auto found = _collections.find(std::string(name));
    return found == _collections.end() ? kit::Value() : found->second;
}

void Catalogue::set(std::string_view name, kit::Value collection) {
    std::lock_guard lock(_mutex);
    _collections[std::string(name)] = std::move(collection);
    _picturesCurrent = false;
    ++_version;
}

kit::Value Catalogue::find(std::string_view name, std::string_view idKey, std::string_view id) const {
    // An empty id answers nil without searching, so a record whose field is empty is never found.
    if (id.empty()) return kit::Value();
    // get copies the collection's handle under the lock, so this loop runs without holding the
    // mutex.
    kit::Value collection = get(name);
    for (const kit::Value& record : collection.items()) {
        if (record[idKey].stringValue() == id) return record;
    }
    return kit::Value();
}

std::vector<std::string> Catalogue::names() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> result;
    for (const auto& [name, collection] : _collections) result.push_back(name);
    return result;
}

bool Catalogue::usesPicture(std::string_view name) const {
    std::lock_guard lock(_mutex);
    // The index is rebuilt in full after any set(), because a replaced collection may have dropped
    // pictures as well as added them.
    if (!_picturesCurrent) {
        _pictures.clear();
        for (const auto& [collectionName, collection] : _collections) notePictures(collection);
        _picturesCurrent = true;
    }
    return _pictures.contains(name);
}

void Catalogue::notePictures(const kit::Value& value) const {
    static constexpr std::string_view kPrefix = "images/";
    if (value.isArray()) {
        for (const kit::Value& item : value.items()) notePictures(item);
    } else if (value.isDictionary()) {
        for (const auto& [key, item] : value.entries()) notePictures(item);
    } else if (value.isText()) {
        std::string_view text = value.text();
        // Each search restarts one character past the last hit, so every occurrence in a text is
        // noted, not only the first.
        for (std::size_t at = text.find(kPrefix); at != std::string_view::npos; at = text.find(kPrefix, at + 1)) {
            std::size_t start = at + kPrefix.size(), end = start;
            // The name runs until the first character outside letters, digits, '-', '_', '.' and
            // '/': in "<img src=\"images/a/b_1.png\">" it stops at the quote and notes
            // "a/b_1.png".
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-' ||
                                         text[end] == '_' || text[end] == '.' || text[end] == '/')) {
                ++end;
            }
            // An "images/" followed at once by a stopping character notes nothing.
            if (end > start) _pictures.emplace(text.substr(start, end - start));
        }
    }
}

std::string Catalogue::defaultSeedFolder() { return kit::Paths::sourceTree() + "/shopserver/seed"; }

}  // namespace shop
