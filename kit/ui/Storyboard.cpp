/*
 * Keeps storyboards in a process-wide map by name and, for each one, maps scene identifiers to
 * screen factories and (source scene, segue identifier) pairs to destinations. named creates a
 * board on first lookup. instantiate runs a scene's factory and tags the new screen with the board
 * and identifier. performSegue looks up the source's tag to find the segue, builds a
 * StoryboardSegue, lets the source prepare it, then performs it.
 */
#include "kit/ui/Storyboard.h"

#include "kit/foundation/Log.h"
#include "kit/ui/ViewController.h"

namespace kit {

namespace {
// A function-local static, so the map is built on first use rather than during static
// initialisation.
std::map<std::string, std::shared_ptr<Storyboard>>& registry() {
    static std::map<std::string, std::shared_ptr<Storyboard>> boards;
    return boards;
}
}  // namespace

std::shared_ptr<Storyboard> Storyboard::named(const std::string& name) {
    // operator[] inserts an empty pointer for an unknown name, so the next line fills it; later
    // calls with the same name return that same board.
    auto& board = registry()[name];
    if (!board) board = std::make_shared<Storyboard>(name);
    return board;
}

void Storyboard::removeAll() { registry().clear(); }

void Storyboard::registerScene(const std::string& identifier, Factory factory) {
    // An empty identifier or an empty factory is dropped without a log; a repeated identifier
    // replaces the earlier factory.
    if (identifier.empty() || !factory) return;
    _scenes[identifier] = std::move(factory);
}

std::shared_ptr<ViewController> Storyboard::instantiate(const std::string& identifier) {
    auto it = _scenes.find(identifier);
    if (it == _scenes.end()) {
        Log::print("storyboard ", _name, ": no scene \"", identifier, "\"");
        return nullptr;
    }
    auto screen = it->second();
    // shared_from_this requires that this board is owned by a shared_ptr, as boards from named
    // are; a factory returning null skips the tagging.
    if (screen) screen->setStoryboard(shared_from_this(), identifier);
    return screen;
}

void Storyboard::registerSegue(const std::string& sourceScene, const std::string& identifier,
                               const std::string& destinationScene, SegueKind kind) {
    // Keyed by source scene and identifier, so one identifier can lead to different scenes from
    // different sources; registering the same pair again overwrites it.
    _segues[{sourceScene, identifier}] = Segue{destinationScene, kind};
}

bool Storyboard::hasSegue(const std::string& sourceScene, const std::string& identifier) const {
    return _segues.count({sourceScene, identifier}) > 0;
}

bool Storyboard::performSegue(ViewController& source, const std::string& identifier, const Value& sender) {
    auto it = _segues.find({source.storyboardIdentifier(), identifier});
    if (it == _segues.end()) {
        Log::print("storyboard ", _name, ": scene \"", source.storyboardIdentifier(), "\" has no segue \"",
                   identifier, "\"");
        return false;
    }
    auto destination = instantiate(it->second.destination);
    // An unknown destination scene has already been logged by instantiate; prepareForSegue is not
    // called then.
    if (!destination) return false;
    StoryboardSegue segue(identifier, it->second.kind, source.shared_from_this(), destination);
    // Preparation comes before perform, so the source can configure the destination before it is
    // shown.
    source.prepareForSegue(segue, sender);
    segue.perform();
    return true;
}

}  // namespace kit
