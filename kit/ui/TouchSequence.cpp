/*
 * Arbitrates between the recognizers watching one touch and decides whether the touched view keeps
 * getting events. When a recognizer reports Began or Ended, every other recognizer still Possible
 * fails unless either side's delegate allows both at once. A recognizer that cancels touches in
 * view sends the view one cancel, built from the latest TouchPoint the dispatcher stored with
 * setTouch.
 */
#include "kit/ui/TouchSequence.h"

#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/View.h"

namespace kit {

TouchSequence::TouchSequence(std::shared_ptr<View> view, std::vector<std::shared_ptr<GestureRecognizer>> recognizers)
    : _view(std::move(view)), _recognizers(std::move(recognizers)) {}

void TouchSequence::recognizerChanged(GestureRecognizer& recognizer) {
    using State = GestureRecognizer::State;
    State state = recognizer.state();
    // Only the moments of recognition matter here; changes to other states leave the other
    // recognizers and the view untouched.
    if (state != State::Began && state != State::Ended) return;
    auto recognizers = _recognizers;
    for (auto& other : recognizers) {
        // Recognizers that already began, ended or failed are left alone; only undecided ones can
        // lose.
        if (other.get() == &recognizer || other->state() != State::Possible) continue;
        if (!simultaneous(recognizer, *other)) other->fail();
    }
    // Setting _viewCancelled makes viewReceivesTouches false, so the view is cancelled at most
    // once and the dispatcher stops sending it the rest of the touch.
    if (recognizer.cancelsTouchesInView() && viewReceivesTouches()) {
        _viewCancelled = true;
        TouchPoint cancelled = _touch;
        cancelled.phase = TouchPhase::Cancelled;
        _view->touchesCancelled(cancelled);
    }
}

bool TouchSequence::simultaneous(GestureRecognizer& first, GestureRecognizer& second) const {
    auto firstDelegate = first.delegate();
    auto secondDelegate = second.delegate();
    // Either delegate may allow running together; each is asked with its own recognizer as the
    // first argument.
    return (firstDelegate && firstDelegate->shouldRecognizeSimultaneously(first, second)) ||
           (secondDelegate && secondDelegate->shouldRecognizeSimultaneously(second, first));
}

}  // namespace kit
