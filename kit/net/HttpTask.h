#pragma once
// The handle of a request in flight. cancel() aborts the transfer and drops its callback: once it
// returns on the main loop, the callback is never called. An empty handle does nothing.

#include <atomic>
#include <memory>
#include <vector>

namespace kit {

class HttpTask {
public:
    HttpTask() = default;
    explicit HttpTask(std::shared_ptr<std::atomic<bool>> flag) : _flags{std::move(flag)} {}
    explicit HttpTask(std::vector<std::shared_ptr<std::atomic<bool>>> flags) : _flags(std::move(flags)) {}

    void cancel() {
        for (auto& flag : _flags) flag->store(true);
    }
    bool isCancelled() const { return !_flags.empty() && _flags.front()->load(); }

private:
    std::vector<std::shared_ptr<std::atomic<bool>>> _flags;
};

}  // namespace kit
