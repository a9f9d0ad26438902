#pragma once
// kit::TouchDispatcher: turns finger events at root points into what the platform delivers. A
// touch that begins is hit-tested once; the gesture recognizers of the touched view and its
// ancestors see each event first, then the touched view (unless a recognizer took the touch).
// One finger at a time.

#include <memory>
#include <vector>

#include "kit/ui/Responder.h"

namespace kit {

class GestureRecognizer;
class TouchSequence;
class View;

class TouchDispatcher {
public:
    explicit TouchDispatcher(View& root);
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Points are in root (window) coordinates. Returns the touched view (nullptr: nothing there).
    std::shared_ptr<View> touchBegan(Point point);
    void touchMoved(Point point);
    void touchEnded(Point point);
    void touchCancelled();

    bool isTouching() const { return _sequence != nullptr; }
    std::shared_ptr<View> touchedView() const;

private:
    std::vector<std::shared_ptr<GestureRecognizer>> recognizersFor(View* hit, const TouchPoint& touch);
    void update(Point point, TouchPhase phase);
    void finishSequence();

    View& _root;
    std::shared_ptr<TouchSequence> _sequence;
    TouchPoint _touch;
    double _lastTapTime = -1e9;
    Point _lastTapPoint;
    int _lastTapCount = 0;
    std::vector<std::weak_ptr<GestureRecognizer>> _awaiting;
};

}  // namespace kit
