#pragma once
// LargeBlockWatch: counts the large blocks of memory one thread makes or frees while the watch
// lives, to show that a large value crossed to another thread whole instead of being copied
// there (a copy makes a block as large as the value's and frees the original's).
//
// It replaces the program's operator new and delete (forwarding to malloc and free), so include
// it in exactly one file of a test program, and only in a program that needs it.

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <thread>

namespace testing_support {

class LargeBlockWatch {
public:
    // Watches the calling thread for blocks of at least `bytes`.
    explicit LargeBlockWatch(std::size_t bytes) {
        state().made = 0;
        state().freed = 0;
        state().thread = std::this_thread::get_id();
        state().bytes = bytes;
        state().armed = true;
    }
    ~LargeBlockWatch() { state().armed = false; }
    LargeBlockWatch(const LargeBlockWatch&) = delete;
    LargeBlockWatch& operator=(const LargeBlockWatch&) = delete;

    int made() const { return state().made; }
    int freed() const { return state().freed; }

    static void noteMade(std::size_t size) {
        if (watched(size)) ++state().made;
    }
    static void noteFreed(void* block) {
        if (block && state().armed && watched(malloc_usable_size(block))) ++state().freed;
    }

private:
    struct State {
        std::atomic<bool> armed{false};
        std::atomic<int> made{0};
        std::atomic<int> freed{0};
        std::thread::id thread;
        std::size_t bytes = 0;
    };
    static State& state() {
        static State watch;  // constant-initialised: usable by the first allocation of the program
        return watch;
    }
    static bool watched(std::size_t size) {
        return state().armed && size >= state().bytes && std::this_thread::get_id() == state().thread;
    }
};

}  // namespace testing_support

void* operator new(std::size_t size) {
    testing_support::LargeBlockWatch::noteMade(size);
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    testing_support::LargeBlockWatch::noteMade(size);
    return std::malloc(size ? size : 1);
}
void operator delete(void* block) noexcept {
    testing_support::LargeBlockWatch::noteFreed(block);
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    testing_support::LargeBlockWatch::noteFreed(block);
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    testing_support::LargeBlockWatch::noteFreed(block);
    std::free(block);
}
