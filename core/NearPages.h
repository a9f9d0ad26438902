#pragma once
// NearPages: the pages of a pager that have their views (and load their pictures). A short list,
// such as a goods' usual handful of pictures, has all of them at once; a longer one only the page
// shown and its two neighbours, so a list of a great many pages makes and loads only those the
// person comes to.

#include <cstddef>

namespace kelvora {

struct NearPages {
    // Lists up to this long are made whole.
    static constexpr std::size_t madeAtOnce = 20;

    std::size_t first = 0;
    std::size_t end = 0;  // one past the last

    // The pages of a list of `count` pages to have views while `page` is shown.
    static NearPages around(std::size_t page, std::size_t count);
    bool contains(std::size_t page) const { return page >= first && page < end; }
};

}  // namespace kelvora
