/*
 * Keeps a single registry of which animation owns each view property, and drives only callback
 * timing. A record is created by animate or beginAnimations, sits on the open stack while its
 * changes run, collects property keys through willChange, and is then started: put in flight with
 * a timer for delay + duration. A newer record taking a key supersedes the old one; losing its
 * last key ends it at the next turn. finish is the single exit that releases keys and runs the
 * callbacks.
 */
#include "kit/ui/Animation.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/View.h"

namespace kit {

namespace {

using Key = std::pair<const View*, std::string>;

// One animation: its timing, callbacks, the keys it still owns, and whether a newer animation took
// any key (superseded) or it has ended (done).
struct Record {
    double duration = 0.2;
    double delay = 0;
    bool repeats = false;
    bool fromBeginBlock = false;
    Animation::Completion completion;
    Animation::DidStop didStop;
    std::function<void(const std::string&, const Value&)> willStart;
    std::string animationID;
    Value context;
    std::set<Key> liveKeys;  // properties this animation still owns
    bool superseded = false;
    bool done = false;
    Timer timer;
};

using RecordPtr = std::shared_ptr<Record>;

// owners maps (view, property) to its animation; open is the stack of blocks whose changes are
// running; inFlight holds started records, keeping them alive until finish.
struct Registry {
    std::map<Key, RecordPtr> owners;     // the animation currently owning each property
    std::vector<RecordPtr> open;         // blocks running their changes; nullptr: without animation
    std::set<RecordPtr> inFlight;
    bool enabled = true;
};

// Never destroyed: records may hold the last reference to a view, whose destructor comes back
// here; the registry must outlive every view, including those released at exit.
Registry& registry() {
    static Registry* shared = new Registry;
    return *shared;
}

// Runs once per record: later calls return at done. Keys are erased only where this record is
// still the owner, then completion and didStop run in that order.
void finish(const RecordPtr& record, bool finished) {
    if (record->done) return;
    record->done = true;
    record->timer.invalidate();
    auto& owners = registry().owners;
    for (const Key& key : record->liveKeys) {
        auto found = owners.find(key);
        if (found != owners.end() && found->second == record) owners.erase(found);
    }
    record->liveKeys.clear();
    registry().inFlight.erase(record);
    if (record->completion) record->completion(finished);
    if (record->didStop) record->didStop(record->animationID, finished, record->context);
}

// An animation loses a property to a newer one (or to removal). When it has nothing left it
// stops at the next turn, unfinished; otherwise it stops on time, still unfinished.
void loseKey(const RecordPtr& record, const Key& key) {
    record->superseded = true;
    record->liveKeys.erase(key);
    // A record not yet started is not in flight; start sees its empty keys and ends it then.
    if (!record->liveKeys.empty() || record->done || !registry().inFlight.count(record)) return;
    record->timer.invalidate();
    RunLoop::main().post([record] { finish(record, false); });
}

void start(const RecordPtr& record) {
    registry().inFlight.insert(record);
    if (record->willStart) record->willStart(record->animationID, record->context);
    if (record->superseded && record->liveKeys.empty()) {  // replaced by its own nested blocks
        RunLoop::main().post([record] { finish(record, false); });
        return;
    }
    // No timer: a repeating record ends only through loseKey.
    if (record->repeats) return;  // until replaced
    std::weak_ptr<Record> weak = record;
    record->timer = RunLoop::main().after(record->delay + record->duration, [weak] {
        // A record that lost some keys but kept others still ends on time, with finished false.
        if (auto live = weak.lock()) finish(live, !live->superseded);
    });
}

// willChange attaches to the top of open, so nesting works by push and pop; a nullptr entry
// shields its changes from any enclosing animation.
void runChanges(const RecordPtr& record, const std::function<void()>& changes) {
    registry().open.push_back(record);
    if (changes) changes();
    registry().open.pop_back();
}

// Setters reach the innermost begin block, skipping block-form records and nullptr entries; with
// none open they do nothing.
RecordPtr openBeginBlock() {
    auto& open = registry().open;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (*it && (*it)->fromBeginBlock) return *it;
    }
    return nullptr;
}

}  // namespace

void Animation::animate(double duration, double delay, AnimationOptions options, std::function<void()> changes,
                        Completion completion) {
    // Disabled: the changes apply unattached and the completion still comes at the next turn, with
    // true.
    if (!registry().enabled) {
        performWithoutAnimation(changes);
        if (completion) RunLoop::main().post([completion] { completion(true); });
        return;
    }
    auto record = std::make_shared<Record>();
    record->duration = std::max(0.0, duration);
    record->delay = std::max(0.0, delay);
    record->repeats = hasOption(options, AnimationOptions::Repeat);
    record->completion = std::move(completion);
    runChanges(record, changes);
    start(record);
}

void Animation::animateSpring(double duration, double delay, double damping, double velocity,
                              AnimationOptions options, std::function<void()> changes, Completion completion) {
    (void)damping;
    (void)velocity;
    animate(duration, delay, options, std::move(changes), std::move(completion));
}

void Animation::transition(View* view, double duration, AnimationOptions options, std::function<void()> changes,
                           Completion completion) {
    animate(duration, 0, options, [view, &changes] {
        // Claiming contents makes a later transition of the same view supersede this one.
        if (view) willChange(view, "contents");
        if (changes) changes();
    }, std::move(completion));
}

void Animation::beginAnimations(std::string animationID, Value context) {
    auto record = std::make_shared<Record>();
    record->fromBeginBlock = true;
    record->animationID = std::move(animationID);
    record->context = std::move(context);
    registry().open.push_back(record);
}

void Animation::setAnimationDuration(double seconds) {
    if (auto record = openBeginBlock()) record->duration = std::max(0.0, seconds);
}

void Animation::setAnimationDelay(double seconds) {
    if (auto record = openBeginBlock()) record->delay = std::max(0.0, seconds);
}

void Animation::setAnimationCurve(AnimationCurve curve) {
    (void)curve;  // nothing interpolates here
}

void Animation::setAnimationRepeatCount(double count) {
    auto record = openBeginBlock();
    if (!record || count <= 1) return;
    // A count at or below 1 is ignored; huge or infinite counts repeat; otherwise, e.g. 0.3 s with
    // count 3 becomes 0.9 s.
    if (std::isinf(count) || count > 1e6) record->repeats = true;
    else record->duration *= count;
}

void Animation::setAnimationWillStart(std::function<void(const std::string&, const Value&)> fn) {
    if (auto record = openBeginBlock()) record->willStart = std::move(fn);
}

void Animation::setAnimationDidStop(DidStop fn) {
    if (auto record = openBeginBlock()) record->didStop = std::move(fn);
}

void Animation::commitAnimations() {
    auto& open = registry().open;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (*it && (*it)->fromBeginBlock) {
            RecordPtr record = *it;
            // std::next(it).base() is the forward iterator to the same element.
            open.erase(std::next(it).base());
            if (registry().enabled) {
                start(record);
            } else if (record->didStop) {
                RunLoop::main().post([record] { record->didStop(record->animationID, true, record->context); });
            }
            return;
        }
    }
}

void Animation::setAnimationsEnabled(bool enabled) {
    registry().enabled = enabled;
}

bool Animation::areAnimationsEnabled() {
    return registry().enabled;
}

void Animation::performWithoutAnimation(const std::function<void()>& changes) {
    runChanges(nullptr, changes);
}

void Animation::willChange(View* view, const std::string& property) {
    auto& reg = registry();
    if (!reg.enabled || reg.open.empty() || !reg.open.back()) return;
    const RecordPtr& record = reg.open.back();
    Key key{view, property};
    // operator[] makes the entry when missing; the same record claiming a key twice changes
    // nothing.
    auto& owner = reg.owners[key];
    if (owner && owner != record) loseKey(owner, key);
    owner = record;
    record->liveKeys.insert(key);
}

void Animation::removeAll(View* view) {
    auto& owners = registry().owners;
    std::vector<std::pair<Key, RecordPtr>> removed;
    // Collected first, then each record loses its key; one left with none ends at the next turn,
    // unfinished.
    for (auto it = owners.begin(); it != owners.end();) {
        if (it->first.first == view) {
            removed.emplace_back(it->first, it->second);
            it = owners.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, record] : removed) loseKey(record, key);
}

bool Animation::isAnimating(const View* view, const std::string& property) {
    const auto& owners = registry().owners;
    if (!property.empty()) return owners.count({view, property}) > 0;
    // An empty property asks for any key of the view: "" sorts before every other name, so
    // lower_bound lands on the view's first key.
    auto found = owners.lower_bound({view, ""});
    return found != owners.end() && found->first.first == view;
}

int Animation::runningCount() {
    return int(registry().inFlight.size());
}

void Animation::forgetView(const View* view) {
    auto& owners = registry().owners;
    std::vector<RecordPtr> released;  // destroyed after the loop: a record may own the last view reference
    for (auto it = owners.lower_bound({view, ""}); it != owners.end() && it->first.first == view;) {
        // Keys go without marking the record superseded, so it still finishes on time with true
        // unless something else replaced it.
        it->second->liveKeys.erase(it->first);
        released.push_back(std::move(it->second));
        it = owners.erase(it);
    }
}

void Animation::reset() {
    auto& reg = registry();
    // Taken out first: releasing a record can release a view, which calls back into the registry.
    auto owners = std::move(reg.owners);
    auto inFlight = std::move(reg.inFlight);
    auto open = std::move(reg.open);
    // Moved-from containers are cleared to a known empty state; the locals release the records
    // when this returns, and no completion ever runs for them.
    reg.owners.clear();
    reg.inFlight.clear();
    reg.open.clear();
    reg.enabled = true;
    // Stops the timers so no started record calls back later.
    for (auto& record : inFlight) record->timer.invalidate();
}

}  // namespace kit
