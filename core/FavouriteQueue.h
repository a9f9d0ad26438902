#pragma once
// FavouriteQueue: every favourite and follow toggle of the application goes through this one
// queue (favorite.favAddOrRemove). For each item one request is on its way at a time, so quick taps
// reach the server in the order they were made and the last tap is the state it keeps; a change
// made while a request is on its way waits, and a newer one replaces it (only the last is sent).
//
// The queue lives as long as the application: a tap still waiting when its page closes is sent
// all the same. It holds no views: what a failure restores is handed to the caller's restore
// block, which shows it on whatever still shows that item.
//
// The taps belong to the user logged in when they were made. Once another user is logged in, the
// changes still waiting are dropped, and the answers of requests already on their way show
// nothing: the server would take a waiting change as the new user's, and a restored state is the
// old user's.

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
    using Restore = std::function<void(bool confirmed)>;

    static FavouriteQueue& shared();
    // A fresh queue in place of the shared one: nothing on its way is remembered (a new session).
    static void resetShared();

    // kind: the favourite type ("1" goods, "2" store, "3" video, "4" article); love: add (YES) or
    // remove. answer is called with the reply on success, failed when the request did not succeed.
    void send(const std::string& kind, const std::string& id, bool love, Answer answer, Failure failed);
    // A toggle the screen already shows in its new state `love`. Each success posts `notification`
    // with {type 1 or 0 as that tap set it, id, count of the answer}, then calls `answered`. When
    // the item's last request fails (no newer tap waits behind it), `restore` gets the state the
    // server last confirmed for the item.
    void toggle(const std::string& kind, const std::string& id, bool love, const char* notification, Restore restore,
                Answer answered = {});
    // The id of the item a button shows now: a row's button may serve another item by the time
    // its request fails. Empty: the button always shows the same item (a page's own).
    using ShownItem = std::function<std::string()>;
    // A heart or follow button: it turns at once, its new state is sent as above, and a failure
    // turns it to the confirmed state while it is still there and still shows the item.
    void toggleButton(const std::shared_ptr<kit::Button>& button, const std::string& kind, const std::string& id,
                      const char* notification, ShownItem shownItem = {}, Answer answered = {});
    // How many items have a request on their way.
    std::size_t sending() const { return _waiting.size(); }

private:
    struct Change {
        std::string member;  // the user who made it
        bool love = false;
        Answer answer;
        Failure failed;
    };
    using Key = std::pair<std::string, std::string>;

    void start(const Key& key, Change change);
    void finished(const Key& key);
    bool hasWaitingChange(const Key& key) const;
    // Drops what the previous user left waiting when another user is logged in.
    void followLoggedInUser();

    // Items with a request on their way, each with the change waiting behind it (if any).
    std::map<Key, std::optional<Change>> _waiting;
    // For toggled items with requests on their way: the state the server holds, as far as the
    // answers tell (before any answer: the state shown before the first tap).
    std::map<Key, bool> _confirmed;
    // The member id of the user the waiting changes belong to: the last one logged in ("" none yet).
    std::string _member;
};

}  // namespace kelvora
