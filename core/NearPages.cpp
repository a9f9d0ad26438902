/*
 * Picks the window of pages that have views, clamped to the list's length.
 */
#include "core/NearPages.h"

#include <algorithm>

namespace kelvora {

NearPages NearPages::around(std::size_t page, std::size_t count) {
    if (count <= madeAtOnce) return {0, count};
    std::size_t shown = std::min(page, count - 1);
    // For example, page 5 of 30 gives pages 4 to 6.
    return {shown == 0 ? 0 : shown - 1, std::min(shown + 2, count)};
}

}  // namespace kelvora
