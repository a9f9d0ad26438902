/*
 * Keeps at most one request in flight per (kind, id) key, with at most one change waiting behind
 * it. send starts a request or overwrites the waiting slot; each request's callbacks end in
 * finished, which sends the waiting change or forgets the key. toggleHeart adds _confirmed, the
 * last server-acknowledged state, used to restore the heart on failure. Example: taps A, B, C in
 * quick succession: A is sent, B waits, C replaces B; when A ends, C is sent and B's callbacks
 * never run.
 */
#include "media/FavouriteQueue.h"

#include "core/ZTNetRequest.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"

namespace kelvora {

void FavouriteQueue::send(const std::string& kind, const std::string& id, bool love, Answer answer, Failure failed) {
    Key key{kind, id};
    Change change{love, std::move(answer), std::move(failed)};
    auto found = _waiting.find(key);
    // A change already waiting is overwritten, and its answer and failure callbacks are dropped
    // with it.
    if (found != _waiting.end()) {
        found->second = std::move(change);
        return;
    }
    // An empty slot marks the key as in flight with nothing waiting.
    _waiting[key] = std::nullopt;
    start(key, std::move(change));
}

void FavouriteQueue::toggleHeart(const std::shared_ptr<kit::Button>& heart, const std::string& kind,
                                 const std::string& id, const char* notification) {
    Key key{kind, id};
    // Only with nothing in flight does the heart's current state match the server; later taps show
    // unconfirmed states.
    if (!_waiting.contains(key)) _confirmed[key] = heart->isSelected();  // nothing on its way: what the server holds
    bool love = !heart->isSelected();
    heart->setSelected(love);
    std::string name = notification;
    std::weak_ptr<FavouriteQueue> weakQueue = shared_from_this();
    send(
        kind, id, love,
        [weakQueue, key, love, id, name](kit::Value reply) {
            if (auto queue = weakQueue.lock()) queue->_confirmed[key] = love;
            kit::NotificationCenter::defaultCenter().post(
                name, kit::Value::dictionary({{"type", love ? 1 : 0}, {"id", id}, {"count", reply["count"]}}));
        },
        [weakQueue, key, heart] {
            // A newer tap waiting behind settles the heart itself; the last failure shows what
            // the server last confirmed, not the opposite of its own tap.
            auto queue = weakQueue.lock();
            // Runs before finished for this request, so a waiting change is still visible here.
            if (!queue || queue->hasWaitingChange(key)) return;
            heart->setSelected(queue->_confirmed[key]);
        });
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
    std::weak_ptr<FavouriteQueue> weakQueue = shared_from_this();
    // "am" is "1" to add and "2" to remove. Each callback reports first and then calls finished,
    // so the next change is sent only after the report.
    ZTNetRequest::request().requestAction(
        "", parameters, "", false,
        [weakQueue, key, answer](kit::Value reply) {
            if (answer) answer(reply);
            if (auto queue = weakQueue.lock()) queue->finished(key);
        },
        [weakQueue, key, failed] {
            if (failed) failed();
            if (auto queue = weakQueue.lock()) queue->finished(key);
        });
}

void FavouriteQueue::finished(const Key& key) {
    auto found = _waiting.find(key);
    if (found == _waiting.end()) return;
    // The waiting change is taken out before anything else so the slot can be reused.
    std::optional<Change> next = std::move(found->second);
    if (!next) {
        // Nothing waits: the key and its confirmed state are forgotten, ending the item's
        // sequence.
        _waiting.erase(found);
        _confirmed.erase(key);
        return;
    }
    // Resetting to empty keeps the key marked in flight for the request started next.
    found->second = std::nullopt;
    start(key, std::move(*next));
}

}  // namespace kelvora
