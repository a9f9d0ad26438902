/*
 * Sends favourite changes one at a time per item. send starts a request when the item has none on
 * its way and otherwise parks the change in _waiting, where a newer one replaces it. finished runs
 * after each answer or failure and starts the parked change or forgets the item. toggle keeps
 * _confirmed, the server's last known state, for restoring after a failure, and toggleButton wraps
 * it for a button. Answers reach the queue through a weak pointer, so a queue dropped by
 * resetShared ignores them.
 */
#include "core/FavouriteQueue.h"

#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/Button.h"

namespace kelvora {

namespace {
std::shared_ptr<FavouriteQueue>& sharedQueue() {
    // The queue is held by a shared_ptr so start can take weak_from_this. resetShared swaps the
    // pointer, and requests still out only hold the old queue weakly.
    static std::shared_ptr<FavouriteQueue> queue = std::make_shared<FavouriteQueue>();
    return queue;
}

std::string loggedInMember() {
    if (!Utility::isLoggedIn()) return "";
    return kit::UserDefaults::standard().objectForKey("User_Info")["member_id"].stringValue();
}
}  // namespace

FavouriteQueue& FavouriteQueue::shared() { return *sharedQueue(); }

void FavouriteQueue::resetShared() { sharedQueue() = std::make_shared<FavouriteQueue>(); }

void FavouriteQueue::send(const std::string& kind, const std::string& id, bool love, Answer answer, Failure failed) {
    followLoggedInUser();
    Key key{kind, id};
    Change change{_member, love, std::move(answer), std::move(failed)};
    auto found = _waiting.find(key);
    if (found != _waiting.end()) {
        // The change already waiting is replaced, and its answer and failure callbacks are never
        // called.
        found->second = std::move(change);
        return;
    }
    // nullopt marks a request on its way with nothing waiting behind it. For example, taps add,
    // remove, add made while the first add is out send that add now and, after its answer, the
    // last add; the remove never leaves.
    _waiting[key] = std::nullopt;
    start(key, std::move(change));
}

void FavouriteQueue::toggle(const std::string& kind, const std::string& id, bool love, const char* notification,
                            Restore restore, Answer answered) {
    followLoggedInUser();
    Key key{kind, id};
    // Nothing of this user's on its way: what the server holds.
    if (!_confirmed.contains(key)) _confirmed[key] = !love;
    std::string name = notification;
    send(
        kind, id, love,
        [this, key, love, id, name, answered](kit::Value reply) {
            _confirmed[key] = love;
            kit::NotificationCenter::defaultCenter().post(
                name, kit::Value::dictionary({{"type", love ? 1 : 0}, {"id", id}, {"count", reply["count"]}}));
            if (answered) answered(reply);
        },
        [this, key, restore] {
            // A newer tap waiting behind settles the item itself; the last failure shows what the
            // server last confirmed, not the opposite of its own tap.
            if (hasWaitingChange(key) || !restore) return;
            restore(_confirmed[key]);
        });
}

void FavouriteQueue::toggleButton(const std::shared_ptr<kit::Button>& button, const std::string& kind,
                                  const std::string& id, const char* notification, ShownItem shownItem,
                                  Answer answered) {
    bool love = !button->isSelected();
    button->setSelected(love);
    std::weak_ptr<kit::Button> weakButton = button;
    toggle(
        kind, id, love, notification,
        [weakButton, id, shownItem](bool confirmed) {
            auto shown = weakButton.lock();
            if (shown && (!shownItem || shownItem() == id)) shown->setSelected(confirmed);
        },
        std::move(answered));
}

void FavouriteQueue::followLoggedInUser() {
    // Nobody logged in (a logout, a login that ended) leaves the taps their user's until another logs in.
    std::string member = loggedInMember();
    // An empty member leaves the queue as it is. A new member empties every waiting slot but keeps
    // the keys, since their requests are still out.
    if (member.empty() || member == _member) return;
    _member = member;
    for (auto& [key, waiting] : _waiting) waiting.reset();
    _confirmed.clear();
}

bool FavouriteQueue::hasWaitingChange(const Key& key) const {
    auto found = _waiting.find(key);
    return found != _waiting.end() && found->second.has_value();
}

void FavouriteQueue::start(const Key& key, Change change) {
    kit::Value parameters = kit::Value::dictionary(
        {{"c", "favorite.favAddOrRemove"}, {"type", key.first}, {"am", change.love ? "1" : "2"}, {"id", key.second}});
    Answer answer = std::move(change.answer);
    Failure failed = std::move(change.failed);
    std::weak_ptr<FavouriteQueue> weakQueue = weak_from_this();
    // An answer for a user who is gone is not shown; the item's next change is still started.
    auto settle = [weakQueue, member = change.member, key](const auto& show) {
        auto queue = weakQueue.lock();
        if (!queue) return;
        queue->followLoggedInUser();
        if (member == queue->_member) show();
        queue->finished(key);
    };
    ZTNetRequest::request().requestAction(
        "", parameters, "", false,
        [settle, answer](kit::Value reply) {
            settle([&] {
                if (answer) answer(reply);
            });
        },
        [settle, failed] {
            settle([&] {
                if (failed) failed();
            });
        });
}

void FavouriteQueue::finished(const Key& key) {
    auto found = _waiting.find(key);
    if (found == _waiting.end()) return;
    std::optional<Change> next = std::move(found->second);
    if (!next) {
        _waiting.erase(found);
        // With nothing left for the item, its confirmed state goes too, and the next toggle seeds
        // it again from its tap.
        _confirmed.erase(key);
        return;
    }
    // The slot is reset before start, so a tap made during the new request waits behind it.
    found->second = std::nullopt;
    start(key, std::move(*next));
}

}  // namespace kelvora
