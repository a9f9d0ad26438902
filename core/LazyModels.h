#pragma once
// LazyModels: the models of a list of server records, each made from its record the first time it
// is asked for. A reply may hold a great many records while a screen shows a few at a time: the
// records stay as they came, and a model exists only for a row that has been shown (or asked).

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "kit/foundation/Value.h"

namespace kelvora {

template <class Model>
class LazyModels {
public:
    using Make = std::function<std::shared_ptr<Model>(const kit::Value& record)>;

    LazyModels() = default;
    // records: an array of records; anything else holds none.
    LazyModels(kit::Value records, Make make) : _records(std::move(records)), _make(std::move(make)) {
        if (_records.isArray()) _models.resize(_records.count());
    }

    std::size_t size() const { return _models.size(); }
    bool empty() const { return _models.empty(); }
    kit::Value record(std::size_t index) const { return _records[index]; }
    bool isMade(std::size_t index) const { return _models.at(index) != nullptr; }
    std::size_t madeCount() const { return _made; }

    // The model of the record at the index, made on first use.
    const std::shared_ptr<Model>& at(std::size_t index) {
        auto& slot = _models.at(index);
        if (!slot) {
            slot = _make(_records[index]);
            ++_made;
        }
        return slot;
    }

private:
    kit::Value _records;
    Make _make;
    std::vector<std::shared_ptr<Model>> _models;
    std::size_t _made = 0;
};

}  // namespace kelvora
