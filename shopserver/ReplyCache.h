#pragma once
// Answers of read actions kept by their request, so that a page many clients ask for is built once.
// A kept answer stands only while the data it was built from stays as it was: the data version
// (the database's write count and the catalogue's version) moves with every change, and an
// answer is kept only when the version did not move while it was being built.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "shopserver/Reply.h"

namespace shop {

class ReplyCache {
public:
    using DataVersion = std::function<std::uint64_t()>;

    explicit ReplyCache(DataVersion dataVersion, std::size_t capacity = 1024);

    // The kept answer to `request` at the current data version; otherwise `build`'s answer, kept
    // when it went out with HTTP 200 and no change landed while it was built.
    Reply answer(const std::string& request, const std::function<Reply()>& build);

private:
    struct Kept {
        std::uint64_t version = 0;
        std::string contentType;
        std::string body;
    };

    std::optional<Reply> find(const std::string& request, std::uint64_t version);
    void keep(const std::string& request, std::uint64_t version, const Reply& reply);

    DataVersion _dataVersion;
    std::size_t _capacity;
    std::mutex _mutex;
    std::map<std::string, Kept, std::less<>> _kept;
};

}  // namespace shop
