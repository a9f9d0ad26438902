/*
 * Keeps observations in a map ordered by token under one mutex and delivers each post
 * synchronously from a snapshot of the matching ones. Each observation holds its owner weakly
 * together with the owner's raw address, so removal by owner takes a plain pointer and expired
 * owners are purged at the next post. Removed observations are moved out and destroyed only after
 * the lock is released, because destroying a handler's captures may call back into the center.
 */
#include "kit/foundation/NotificationCenter.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace kit {

struct NotificationCenter::Impl {
    struct Observation {
        std::weak_ptr<const void> owner;
        // Kept beside the weak pointer so removal by owner can compare addresses even after the
        // owner expired; callers must pass the same address that owner.get() gave.
        const void* ownerAddress = nullptr;
        std::string name;  // empty: every notification
        std::shared_ptr<Handler> handler;

        bool matches(const std::string& posted) const { return name.empty() || name == posted; }
    };

    mutable std::mutex mutex;
    // Tokens start at 1 and only grow, so 0, which addObserver returns on refusal, never names an
    // observation.
    std::map<int, Observation> observations;  // by token, i.e. in the order they were added
    int nextToken = 1;

    // Removes the observations that pred selects. What they captured is released by the caller,
    // unlocked, since a handler's captures may reach the center again when destroyed.
    template <class Pred>
    std::vector<Observation> removeLocked(Pred pred) {
        std::vector<Observation> removed;
        for (auto it = observations.begin(); it != observations.end();) {
            if (pred(it->second)) {
                removed.push_back(std::move(it->second));
                it = observations.erase(it);
            } else {
                ++it;
            }
        }
        return removed;
    }

    template <class Pred>
    void remove(Pred pred) {
        // Declared before the lock, so the removed handlers are destroyed after the mutex is
        // released.
        std::vector<Observation> removed;
        std::lock_guard lock(mutex);
        removed = removeLocked(pred);
    }

    // Delivery calls a snapshot copy only if its token still maps to the very same shared handler;
    // an observation removed earlier in the same post fails this check.
    bool isRegistered(int token, const std::shared_ptr<Handler>& handler) const {
        std::lock_guard lock(mutex);
        auto found = observations.find(token);
        return found != observations.end() && found->second.handler == handler;
    }
};

NotificationCenter::NotificationCenter() : _impl(std::make_shared<Impl>()) {}

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

int NotificationCenter::addObserver(const std::shared_ptr<const void>& owner, const std::string& name,
                                    Handler handler) {
    // Without an owner the observation could never expire, and without a handler there is nothing
    // to call, so both are refused with 0.
    if (!owner || !handler) {
        std::fprintf(stderr, "kit::NotificationCenter: observer for \"%s\" without %s ignored\n",
                     name.c_str(), owner ? "a handler" : "an owner");
        return 0;
    }
    std::lock_guard lock(_impl->mutex);
    int token = _impl->nextToken++;
    // The handler is wrapped in a shared pointer so snapshot copies share it, which is what the
    // identity test in isRegistered relies on.
    _impl->observations[token] =
        Impl::Observation{owner, owner.get(), name, std::make_shared<Handler>(std::move(handler))};
    return token;
}

void NotificationCenter::removeObserver(int token) {
    // Declared before the lock for the same reason as in remove: the observation dies after
    // unlocking.
    std::vector<Impl::Observation> removed;
    std::lock_guard lock(_impl->mutex);
    auto found = _impl->observations.find(token);
    if (found == _impl->observations.end()) return;
    removed.push_back(std::move(found->second));
    _impl->observations.erase(found);
}

void NotificationCenter::removeObserver(const void* owner) {
    _impl->remove([&](const Impl::Observation& observation) { return observation.ownerAddress == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    _impl->remove([&](const Impl::Observation& observation) {
        return observation.ownerAddress == owner && observation.name == name;
    });
}

void NotificationCenter::post(const std::string& name, Value object, Value userInfo) {
    post(Notification{name, std::move(object), std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
    // Delivered from a snapshot, so handlers may add and remove observers (themselves included)
    // while we deliver; one removed meanwhile is not called, one added meanwhile waits for the next post.
    std::vector<std::pair<int, Impl::Observation>> snapshot;
    std::vector<Impl::Observation> expired;
    {
        std::lock_guard lock(_impl->mutex);
        // Expired observations are purged here; they are destroyed when expired goes out of scope,
        // after delivery and outside the lock.
        expired = _impl->removeLocked([](const Impl::Observation& o) { return o.owner.expired(); });
        for (const auto& [token, observation] : _impl->observations)
            if (observation.matches(notification.name)) snapshot.emplace_back(token, observation);
    }
    for (const auto& [token, observation] : snapshot) {
        // A handler whose owner died since the snapshot, or that was removed by an earlier handler
        // in this post, is skipped.
        auto owner = observation.owner.lock();  // kept alive while its handler runs
        if (!owner || !_impl->isRegistered(token, observation.handler)) continue;
        (*observation.handler)(notification);
    }
}

// Counts exact name matches only, so catch-all observers count only for "", and an expired owner
// no longer counts even while still stored.
int NotificationCenter::observerCount(const std::string& name) const {
    std::lock_guard lock(_impl->mutex);
    int count = 0;
    for (const auto& [token, observation] : _impl->observations)
        if (observation.name == name && !observation.owner.expired()) ++count;
    return count;
}

// Tokens keep counting after a reset, so old tokens never come to name new observations.
void NotificationCenter::reset() {
    _impl->remove([](const Impl::Observation&) { return true; });
}

}  // namespace kit
