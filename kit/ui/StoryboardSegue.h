#pragma once
// kit::StoryboardSegue: one run of a segue: its identifier, kind, source and destination screens.
// The source's prepareForSegue sees it before the destination is shown.

#include <memory>
#include <string>

namespace kit {

class ViewController;

enum class SegueKind { Push, Modal };

class StoryboardSegue {
public:
    StoryboardSegue(std::string identifier, SegueKind kind, std::shared_ptr<ViewController> source,
                    std::shared_ptr<ViewController> destination)
        : _identifier(std::move(identifier)), _kind(kind), _source(std::move(source)),
          _destination(std::move(destination)) {}

    const std::string& identifier() const { return _identifier; }
    SegueKind kind() const { return _kind; }
    const std::shared_ptr<ViewController>& sourceViewController() const { return _source; }
    const std::shared_ptr<ViewController>& destinationViewController() const { return _destination; }
    template <class T>
    std::shared_ptr<T> destinationAs() const { return std::dynamic_pointer_cast<T>(_destination); }

    // Shows the destination: a push on the source's navigation stack (a modal presentation when
    // the source is on none), or a modal presentation.
    void perform();

private:
    std::string _identifier;
    SegueKind _kind;
    std::shared_ptr<ViewController> _source;
    std::shared_ptr<ViewController> _destination;
};

}  // namespace kit
