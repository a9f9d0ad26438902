#pragma once
// LazyModels: the models of a list of server records, each made from its record the first time it
// is asked for. A reply may hold a great many records while a screen shows a few at a time: the
// records stay as they came (a list may grow by further pages), and a model (and its slot) exists
// only for a row that has been shown (or asked), so a million records cost nothing here until
// they are shown.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/foundation/Value.h"

namespace kelvora {

template <class Model>
class LazyModels {
public:
    using Make = std::function<std::shared_ptr<Model>(const kit::Value& record)>;

    LazyModels() = default;
    explicit LazyModels(Make make) : _make(std::move(make)) {}
    // records: an array of records; anything else holds none.
    LazyModels(kit::Value records, Make make) : _make(std::move(make)) { append(std::move(records)); }

    // Another list of records (a further page) follows those held; anything but an array adds none.
    void append(kit::Value records) {
        if (!records.isArray() || records.count() == 0) return;
        _starts.push_back(_size);
        _size += records.count();
        _lists.push_back(std::move(records));
    }

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    kit::Value record(std::size_t index) const {
        if (index >= _size) return kit::Value();
        auto list = static_cast<std::size_t>(std::upper_bound(_starts.begin(), _starts.end(), index) - _starts.begin()) - 1;
        return _lists[list][index - _starts[list]];
    }
    bool isMade(std::size_t index) const { return _models.count(checked(index)) > 0; }
    std::size_t madeCount() const { return _models.size(); }

    // The model of the record at the index, made on first use.
    const std::shared_ptr<Model>& at(std::size_t index) {
        auto found = _models.find(checked(index));
        if (found != _models.end()) return found->second;
        auto model = _make(record(index));
        return _models.emplace(index, std::move(model)).first->second;
    }

    // The model made for the record at the index, else a new one that is not kept: what a table
    // measures far beyond the rows it shows.
    std::shared_ptr<Model> madeOrPassing(std::size_t index) const {
        auto found = _models.find(checked(index));
        return found != _models.end() ? found->second : _make(record(index));
    }

private:
    std::size_t checked(std::size_t index) const {
        if (index >= _size) throw std::out_of_range("LazyModels: no record " + std::to_string(index));
        return index;
    }

    std::vector<kit::Value> _lists;   // the arrays of records, in order
    std::vector<std::size_t> _starts;  // the index of each list's first record
    Make _make;
    std::size_t _size = 0;
    std::unordered_map<std::size_t, std::shared_ptr<Model>> _models;  // those made, by index
};

}  // namespace kelvora
