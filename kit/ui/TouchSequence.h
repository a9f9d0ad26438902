#pragma once
// kit::TouchSequence: one finger's touch from down to up, as the dispatcher tracks it: the touched
// view, the recognizers that watch it, and whether a recognizer has taken the touch from the view.

#include <memory>
#include <vector>

#include "kit/ui/Responder.h"

namespace kit {

class GestureRecognizer;
class View;

class TouchSequence {
public:
    TouchSequence(std::shared_ptr<View> view, std::vector<std::shared_ptr<GestureRecognizer>> recognizers);

    const std::shared_ptr<View>& view() const { return _view; }
    const std::vector<std::shared_ptr<GestureRecognizer>>& recognizers() const { return _recognizers; }
    // The latest state of the finger (the view's touches are cancelled with it).
    void setTouch(const TouchPoint& touch) { _touch = touch; }
    const TouchPoint& touch() const { return _touch; }

    // The view still receives touches: no recognizer that cancels them has recognised.
    bool viewReceivesTouches() const { return !_viewCancelled && !_viewDone; }
    void viewDone() { _viewDone = true; }

    // A recognizer began or recognised: the others fail unless allowed to run together, and the
    // view's touch is cancelled when the recognizer says so.
    void recognizerChanged(GestureRecognizer& recognizer);

private:
    bool simultaneous(GestureRecognizer& first, GestureRecognizer& second) const;

    std::shared_ptr<View> _view;
    std::vector<std::shared_ptr<GestureRecognizer>> _recognizers;
    TouchPoint _touch;
    bool _viewCancelled = false;
    bool _viewDone = false;
};

}  // namespace kit
