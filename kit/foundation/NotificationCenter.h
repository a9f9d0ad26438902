#pragma once
// kit::NotificationCenter: named notifications with an object and a user-info dictionary, delivered
// synchronously on the posting thread (the main loop). Observers are held weakly through their
// owner: when the owner is gone, its observations are dropped.

#include <functional>
#include <memory>
#include <string>

#include "kit/foundation/Value.h"

namespace kit {

struct Notification {
    std::string name;
    Value object;
    Value userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    NotificationCenter();
    static NotificationCenter& defaultCenter();

    // Observes name (empty name: every notification) for as long as owner lives. Returns a token
    // for removeObserver.
    int addObserver(const std::shared_ptr<const void>& owner, const std::string& name, Handler handler);
    void removeObserver(int token);
    void removeObserver(const void* owner);  // every observation of the owner
    void removeObserver(const void* owner, const std::string& name);

    void post(const std::string& name, Value object = {}, Value userInfo = {});
    void post(const Notification& notification);
    int observerCount(const std::string& name) const;

    void reset();  // drops every observer (between tests)

private:
    struct Impl;
    std::shared_ptr<Impl> _impl;
};

}  // namespace kit
