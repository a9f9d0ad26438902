/*
 * Converts touch locations from root coordinates into a view's coordinates. The default touch and
 * shake handlers pass the event to nextResponder, so an event climbs until some responder
 * overrides the handler or the chain returns null.
 */
#include "kit/ui/Responder.h"

#include "kit/ui/View.h"

namespace kit {

Point TouchPoint::locationIn(const View* target) const {
    // A null target returns the location unchanged, in root coordinates.
    return target ? target->convertPointFromRoot(location) : location;
}

Point TouchPoint::previousLocationIn(const View* target) const {
    return target ? target->convertPointFromRoot(previousLocation) : previousLocation;
}

// The default responder ignores typed text; text inputs override this.
void Responder::insertText(const std::string& text) {
    (void)text;
}

void Responder::touchesBegan(const TouchPoint& touch) {
    // Forwarded as is; the chain ends silently when there is no next responder.
    if (auto next = nextResponder()) next->touchesBegan(touch);
}

void Responder::touchesMoved(const TouchPoint& touch) {
    if (auto next = nextResponder()) next->touchesMoved(touch);
}

void Responder::touchesEnded(const TouchPoint& touch) {
    if (auto next = nextResponder()) next->touchesEnded(touch);
}

void Responder::touchesCancelled(const TouchPoint& touch) {
    if (auto next = nextResponder()) next->touchesCancelled(touch);
}

void Responder::motionEnded() {
    if (auto next = nextResponder()) next->motionEnded();
}

}  // namespace kit
