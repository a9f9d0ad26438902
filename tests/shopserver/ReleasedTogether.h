#pragma once
// Requests released together: every worker thread is started and waits at one gate, then all send
// at once, as a hostile client that fires many requests in the same instant.

#include <functional>
#include <latch>
#include <thread>
#include <vector>

namespace shoptest {

// Runs work(0) .. work(count - 1), each on its own thread, all let go at the same moment.
inline void releasedTogether(int count, const std::function<void(int)>& work) {
    std::latch gate(count + 1);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            gate.arrive_and_wait();
            work(i);
        });
    }
    gate.arrive_and_wait();
    for (std::thread& thread : threads) thread.join();
}

}  // namespace shoptest
