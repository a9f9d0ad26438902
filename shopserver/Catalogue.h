#pragma once
// The seed catalogue: every "<name>.json" file of the seed folder becomes the collection <name>
// (goods, stores, brands, categories, banners, videos, articles, activities, coupons, home,
// version...). Records keep picture addresses relative ("images/goods-1_600x600.png"); the
// request context makes them absolute when an answer goes out. Safe to read from any thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/Value.h"

namespace shop {

class Catalogue {
public:
    Catalogue() = default;
    // Loads every .json file of the folder; throws std::runtime_error naming a file that is not JSON.
    explicit Catalogue(const std::string& seedFolder);

    // The collection (an array or a dictionary), or nil when there is no such file. The answer
    // shares storage with the catalogue: copy() it before changing it.
    kit::Value get(std::string_view name) const;
    // Replaces or adds a collection (tests use it to change the version record, for example).
    void set(std::string_view name, kit::Value collection);
    // The record of an array collection whose field `idKey` reads as `id` (compared as texts).
    kit::Value find(std::string_view name, std::string_view idKey, std::string_view id) const;
    std::vector<std::string> names() const;
    // Whether a record names the picture ("goods-1_600x600.png" for "images/goods-1_600x600.png"
    // anywhere in a text, pages included).
    bool usesPicture(std::string_view name) const;
    // Moves with every set(): equal versions mean equal collections.
    std::uint64_t version() const { return _version.load(); }

    static std::string defaultSeedFolder();

private:
    void notePictures(const kit::Value& value) const;

    mutable std::mutex _mutex;
    kit::Value::DictionaryStorage _collections;
    std::atomic<std::uint64_t> _version{0};
    // The picture names of the collections, gathered at first need after each change.
    mutable std::set<std::string, std::less<>> _pictures;
    mutable bool _picturesCurrent = false;
};

}  // namespace shop
