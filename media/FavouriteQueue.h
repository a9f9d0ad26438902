#pragma once
// FavouriteQueue: sends favorite.favAddOrRemove one request at a time for each item, so that quick
// taps on a heart reach the server in the order they were made and the last tap is the state it
// keeps. While an item's request is on its way, a newer change waits; a change that has not been
// sent yet is replaced by a newer one (only the last one is sent, and only it reports).
//
// A page owns its queue; an answer that arrives after the page has gone still reports (its
// notification is posted), while the page's own views are left alone.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/Value.h"

namespace kit {
class Button;
}  // namespace kit

namespace kelvora {

class FavouriteQueue : public std::enable_shared_from_this<FavouriteQueue> {
public:
    using Answer = std::function<void(kit::Value reply)>;
    using Failure = std::function<void()>;

    // kind: the favourite type ("1" goods, "3" video, "4" article); love: add (YES) or remove.
    // answer is called with the reply on success, failed when the request did not succeed.
    void send(const std::string& kind, const std::string& id, bool love, Answer answer, Failure failed);
    // A heart tapped: it shows the other state at once and that state is sent; after the answer
    // `notification` is posted with {type 1 or 0 as the tap set it, id, count of the answer}. When
    // the last request for the item fails, the heart shows the state the server last confirmed.
    // The heart is kept until its answer, not its row.
    void toggleHeart(const std::shared_ptr<kit::Button>& heart, const std::string& kind, const std::string& id,
                     const char* notification);
    // How many items have a request on its way.
    std::size_t sending() const { return _waiting.size(); }

private:
    struct Change {
        bool love = false;
        Answer answer;
        Failure failed;
    };
    using Key = std::pair<std::string, std::string>;

    void start(const Key& key, Change change);
    void finished(const Key& key);
    bool hasWaitingChange(const Key& key) const;

    // Items with a request on their way, each with the change waiting behind it (if any).
    std::map<Key, std::optional<Change>> _waiting;
    // For the hearts of those items: the state the server holds, as far as the answers tell.
    std::map<Key, bool> _confirmed;
};

}  // namespace kelvora
