#include "media/FavouriteQueue.h"

#include "core/ZTNetRequest.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"

namespace kelvora {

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

void FavouriteQueue::toggleHeart(const std::shared_ptr<kit::Button>& heart, const std::string& kind,
                                 const std::string& id, const char* notification) {
    bool love = !heart->isSelected();
    heart->setSelected(love);
    std::string name = notification;
    send(
        kind, id, love,
        [love, id, name](kit::Value reply) {
            kit::NotificationCenter::defaultCenter().post(
                name, kit::Value::dictionary({{"type", love ? 1 : 0}, {"id", id}, {"count", reply["count"]}}));
        },
        [heart, love] { heart->setSelected(!love); });
}

void FavouriteQueue::start(const Key& key, Change change) {
    kit::Value parameters = kit::Value::dictionary(
        {{"c", "favorite.favAddOrRemove"}, {"type", key.first}, {"am", change.love ? "1" : "2"}, {"id", key.second}});
    Answer answer = std::move(change.answer);
    Failure failed = std::move(change.failed);
    std::weak_ptr<FavouriteQueue> weakQueue = shared_from_this();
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
    std::optional<Change> next = std::move(found->second);
    if (!next) {
        _waiting.erase(found);
        return;
    }
    found->second = std::nullopt;
    start(key, std::move(*next));
}

}  // namespace kelvora
