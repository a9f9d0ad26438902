/*
 * Turns taps on the laid-out page into followed links: a tap recognizer feeds tapAt, which asks
 * the document for the link at that point.
 */
#include "kit/ui/WebPageView.h"

#include "kit/ui/Make.h"
#include "kit/ui/TapGestureRecognizer.h"

namespace kit {

WebPageView::WebPageView(Rect frame) : View(frame) {}

void WebPageView::didCreate() {
    setUserInteractionEnabled(true);
    std::weak_ptr<View> weak = weak_from_this();
    addGestureRecognizer(make<TapGestureRecognizer>([weak](GestureRecognizer& recognizer) {
        // The recognizer holds only a weak pointer, so it does not keep the view alive, and a tap
        // after the view is gone does nothing.
        auto self = std::static_pointer_cast<WebPageView>(weak.lock());
        if (self) self->tapAt(recognizer.locationInView(self.get()));
    }));
}

bool WebPageView::tapAt(Point point) {
    if (!_document) return false;
    std::string link = _document->linkAt(point);
    if (link.empty()) return false;
    if (_linkHandler) _linkHandler(link);
    return true;
}

std::string WebPageView::displayedText() const { return _document ? _document->text() : ""; }

}  // namespace kit
