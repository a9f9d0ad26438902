#pragma once
// kit::BackgroundRelease: lets go of a large graph of values away from the main loop. Freeing a
// million records is a million small frees, hundreds of milliseconds that would freeze every
// screen; a background thread does them, then hands the freed pages back to the system, since the
// C library keeps a thread's freed small blocks for itself and the process would stay at its
// high-water mark until it exits.
//
// Only what holds no screen or view may go this way (a reply's records, their arrays), since it
// is destroyed on another thread. The loop counts as busy until the release is done, so a test
// that waits for an idle loop reads the memory after it.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "kit/foundation/RunLoop.h"

namespace kit {

class BackgroundRelease {
public:
    template <class T>
    static void release(T&& value) {
        auto held = std::make_shared<std::optional<std::decay_t<T>>>(std::forward<T>(value));
        RunLoop::main().background(std::function<void()>([held] {
            held->reset();
            returnFreedMemory();
        }));
    }

    // Hands the free pages of every heap of the process back to the system.
    static void returnFreedMemory();
    // For a program's main: large blocks (reply bodies, arrays of a million records) get mappings
    // of their own, given back to the system when freed. By default the C library raises that
    // threshold each time such a block is freed, and from then on keeps the largest blocks in its
    // heaps until the process exits.
    static void mapLargeBlocksApart();
};

}  // namespace kit
