#pragma once
// kit::GestureRecognizer: recognises a gesture from the touches of the view it is attached to (and
// of that view's subviews). The touch dispatcher shows it each touch before the view sees it;
// once it recognises, the view's touches are cancelled (cancelsTouchesInView) and the other
// recognizers of the sequence fail unless the delegate lets them run together.

#include <functional>
#include <memory>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/ui/Responder.h"

namespace kit {

class GestureRecognizer;
class TouchSequence;

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { (void)recognizer; return true; }
    virtual bool shouldReceiveTouch(GestureRecognizer& recognizer, const TouchPoint& touch) {
        (void)recognizer; (void)touch; return true;
    }
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer& recognizer, GestureRecognizer& other) {
        (void)recognizer; (void)other; return false;
    }
};

class GestureRecognizer : public Object, public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    static constexpr State Recognized = State::Ended;
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    ~GestureRecognizer() override;

    // Targets run on every state change to Began, Changed, Ended (recognised) and Cancelled.
    int addTarget(Action action);
    void removeTarget(int id);

    State state() const { return _state; }
    View* view() const { return _view; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return _cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { _cancelsTouchesInView = cancels; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<GestureRecognizerDelegate>& delegate) { _delegate = delegate; }
    // This one recognises only after the other failed; it fails when the other recognises.
    void requireToFail(const std::shared_ptr<GestureRecognizer>& other);

    Point locationInView(const View* view) const;  // the current touch; nullptr: root coordinates
    int numberOfTouches() const { return _touching ? 1 : 0; }

    // Touches of the sequence, from the dispatcher.
    void handleTouchBegan(const TouchPoint& touch);
    void handleTouchMoved(const TouchPoint& touch);
    void handleTouchEnded(const TouchPoint& touch);
    void handleTouchCancelled(const TouchPoint& touch);
    // Back to Possible once a sequence is over.
    void reset();
    bool isFinished() const { return _state == State::Ended || _state == State::Cancelled || _state == State::Failed; }
    // Still waiting for something after the touches ended (a second tap, a recognizer to fail).
    virtual bool isAwaiting() const { return _pendingState != State::Possible; }

    // Used by View and the dispatcher.
    void setView(View* view) { _view = view; }
    void joinSequence(const std::shared_ptr<TouchSequence>& sequence) { _sequence = sequence; }
    void fail();  // another recognizer won

protected:
    virtual void touchBegan(const TouchPoint& touch) = 0;
    virtual void touchMoved(const TouchPoint& touch) = 0;
    virtual void touchEnded(const TouchPoint& touch) = 0;
    virtual void touchCancelled(const TouchPoint& touch);
    virtual void didReset() {}

    // Moves the state machine, runs the targets and tells the sequence. A transition out of
    // Possible asks the delegate first and waits for required failures.
    void setState(State state);
    const TouchPoint& lastTouch() const { return _lastTouch; }

private:
    void applyState(State state);
    void requiredRecognizerChanged(GestureRecognizer& other);
    bool waitsForFailure() const;
    void runTargets();

    State _state = State::Possible;
    State _pendingState = State::Possible;
    View* _view = nullptr;
    bool _enabled = true;
    bool _cancelsTouchesInView = true;
    bool _touching = false;
    TouchPoint _lastTouch;
    std::weak_ptr<GestureRecognizerDelegate> _delegate;
    std::vector<std::pair<int, Action>> _targets;
    int _nextTargetId = 1;
    std::vector<std::weak_ptr<GestureRecognizer>> _requiredToFail;
    std::vector<std::weak_ptr<GestureRecognizer>> _dependents;
    std::weak_ptr<TouchSequence> _sequence;
};

}  // namespace kit
