#pragma once
// kit::Storyboard: the registry of scenes and segues that the platform loads from a storyboard
// file, built in code. A scene is an identifier with a factory of screens; a segue leads from a
// source scene, by identifier, to a destination scene, as a push or a modal presentation.
// Storyboards are kept process-wide by name ("Main" is the application's).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "kit/foundation/Value.h"
#include "kit/ui/Make.h"
#include "kit/ui/StoryboardSegue.h"

namespace kit {

class ViewController;

class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;

    // The storyboard of that name, created empty on first use.
    static std::shared_ptr<Storyboard> named(const std::string& name);
    static std::shared_ptr<Storyboard> main() { return named("Main"); }
    static void removeAll();  // between tests

    explicit Storyboard(std::string name) : _name(std::move(name)) {}
    const std::string& name() const { return _name; }

    void registerScene(const std::string& identifier, Factory factory);
    // A scene whose screen is a new T made with kit::make<T>().
    template <class T>
    void registerScene(const std::string& identifier) {
        registerScene(identifier, [] { return std::static_pointer_cast<ViewController>(make<T>()); });
    }
    bool hasScene(const std::string& identifier) const { return _scenes.count(identifier) > 0; }
    // A new screen of the scene, which knows its storyboard and identifier; null (logged) when
    // there is no such scene.
    std::shared_ptr<ViewController> instantiate(const std::string& identifier);
    template <class T>
    std::shared_ptr<T> instantiateAs(const std::string& identifier) {
        return std::dynamic_pointer_cast<T>(instantiate(identifier));
    }
    void setInitialScene(const std::string& identifier) { _initial = identifier; }
    const std::string& initialScene() const { return _initial; }
    std::shared_ptr<ViewController> instantiateInitial() { return instantiate(_initial); }

    void registerSegue(const std::string& sourceScene, const std::string& identifier,
                       const std::string& destinationScene, SegueKind kind);
    bool hasSegue(const std::string& sourceScene, const std::string& identifier) const;
    // Makes the destination, lets the source prepare it (prepareForSegue with the sender), then
    // shows it. False (logged) when the source's scene has no such segue.
    bool performSegue(ViewController& source, const std::string& identifier, const Value& sender = {});

private:
    struct Segue {
        std::string destination;
        SegueKind kind;
    };

    std::string _name;
    std::string _initial;
    std::map<std::string, Factory> _scenes;
    std::map<std::pair<std::string, std::string>, Segue> _segues;
};

}  // namespace kit
