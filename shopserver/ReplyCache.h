#pragma once
// Answers of read actions kept by their request, so that a page many clients ask for is built once.
// A kept answer stands only while the data it was built from stays as it was: the data version
// (the database's write count and the catalogue's version) moves with every change, and an
// answer is kept only when the version did not move while it was being built.
//
// An action's answer is keyed on the parameters its handler read, nothing else: parameters it
// ignored (however long) neither make a new entry nor take memory. The cache holds at most
// `capacity` answers and `maxBytes` of keys and answers; an answer of more than an eighth of that
// is given but not kept.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/foundation/Value.h"
#include "shopserver/Reply.h"

namespace shop {

class ReplyCache {
public:
    using DataVersion = std::function<std::uint64_t()>;
    // The names of the parameters a handler read; nothing when it may have read any of them.
    using ReadNames = std::optional<std::vector<std::string>>;

    static constexpr std::size_t kDefaultMaxBytes = 32 * 1024 * 1024;

    explicit ReplyCache(DataVersion dataVersion, std::size_t capacity = 1024, std::size_t maxBytes = kDefaultMaxBytes);

    // The kept answer to `request` at the current data version; otherwise `build`'s answer, kept
    // when it went out with HTTP 200 and no change landed while it was built.
    Reply answer(const std::string& request, const std::function<Reply()>& build);
    // The same for an action: a kept answer of the action whose handler read parameters that
    // `params` holds alike (present with the same text, or absent); otherwise `build`'s answer,
    // which says in `read` what its handler read and is kept under that.
    Reply answer(const std::string& action, const kit::Value& params,
                 const std::function<Reply(ReadNames& read)>& build);

    std::size_t keptBytes();

private:
    struct Kept {
        std::uint64_t version = 0;
        std::string contentType;
        std::string body;
    };
    using NameSet = std::vector<std::string>;

    static constexpr std::size_t kMaxNameSetsPerAction = 16;

    static std::string keyOf(const std::string& action, const NameSet& names, const kit::Value& params);
    static std::size_t sizeOf(const std::string& key, const Kept& kept);
    std::vector<NameSet> nameSetsOf(const std::string& action);
    bool noteNameSet(const std::string& action, const NameSet& names);
    void keepIfCurrent(const std::string& request, std::uint64_t version, const Reply& reply);
    std::optional<Reply> find(const std::string& request, std::uint64_t version);
    void keep(const std::string& request, std::uint64_t version, const Reply& reply);
    void makeRoom(std::size_t bytes, std::uint64_t version);

    DataVersion _dataVersion;
    std::size_t _capacity;
    std::size_t _maxBytes;
    std::mutex _mutex;
    std::map<std::string, Kept, std::less<>> _kept;
    std::size_t _bytes = 0;
    std::map<std::string, std::set<NameSet>, std::less<>> _nameSets;
};

}  // namespace shop
