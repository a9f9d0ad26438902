#include "core/FavouriteQueue.h"

#include "core/ZTNetRequest.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"

namespace kelvora {

namespace {
std::shared_ptr<FavouriteQueue>& sharedQueue() {
    static std::shared_ptr<FavouriteQueue> queue = std::make_shared<FavouriteQueue>();
    return queue;
}
}  // namespace

FavouriteQueue& FavouriteQueue::shared() { return *sharedQueue(); }

void FavouriteQueue::resetShared() { sharedQueue() = std::make_shared<FavouriteQueue>(); }

void FavouriteQueue::send(const std::string& kind, const std::string& id, bool love, Answer answer, Failure failed) {
    Key key{kind, id};
    Change change{love, std::move(answer), std::move(failed)};
    auto found = _waiting.find(key);
    if (found != _waiting.end()) {
        found->second = std::move(change);
        return;
    }
    _waiting[key] = std::nullopt;
    start(key, std::move(change));
}

void FavouriteQueue::toggle(const std::string& kind, const std::string& id, bool love, const char* notification,
                            Restore restore, Answer answered) {
    Key key{kind, id};
    if (!_waiting.contains(key)) _confirmed[key] = !love;  // nothing on its way: what the server holds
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
    ZTNetRequest::request().requestAction(
        "", parameters, "", false,
        [weakQueue, key, answer](kit::Value reply) {
            auto queue = weakQueue.lock();
            if (!queue) return;
            if (answer) answer(reply);
            queue->finished(key);
        },
        [weakQueue, key, failed] {
            auto queue = weakQueue.lock();
            if (!queue) return;
            if (failed) failed();
            queue->finished(key);
        });
}

void FavouriteQueue::finished(const Key& key) {
    auto found = _waiting.find(key);
    if (found == _waiting.end()) return;
    std::optional<Change> next = std::move(found->second);
    if (!next) {
        _waiting.erase(found);
        _confirmed.erase(key);
        return;
    }
    found->second = std::nullopt;
    start(key, std::move(*next));
}

}  // namespace kelvora
