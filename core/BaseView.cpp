/*
 * Builds the dimming cover and the empty white panel once the view exists, then slides the panel
 * in and out while the cover fades along with it. The direction of each slide is read from where
 * the panel sits when the slide starts.
 */
#include "core/BaseView.h"

#include "kit/ui/NavigationBar.h"
#include "kit/ui/Screen.h"

namespace kelvora {

BaseView::BaseView(kit::Rect frame) : kit::View(kit::Screen::main().bounds()) { (void)frame; }

void BaseView::didCreate() {
    kit::View::didCreate();
    buildCover();
    buildPanel();
}

void BaseView::buildCover() {
    _control = kit::make<kit::Control>(bounds());
    _control->setBackgroundColor(kit::Color::blackColor());
    _control->setAlpha(0);
    _control->setAutoresizingMask(kit::Autoresizing::FlexibleSize | kit::Autoresizing::FlexibleMargins);
    // Captured weakly: the view keeps the control, so a strong capture here would let the cover
    // keep its own view alive.
    std::weak_ptr<kit::View> weakSelf = weak_from_this();
    _control->addTarget(
        this,
        [weakSelf](kit::Control&) {
            // The cast recovers the BaseView from the View weak pointer, so a subclass's hide()
            // override runs.
            if (auto self = std::dynamic_pointer_cast<BaseView>(weakSelf.lock())) self->hide();
        },
        kit::ControlEvent::TouchUpInside);
    addSubview(_control);
}

void BaseView::buildPanel() {
    _foldsView = kit::make<kit::View>(kit::Rect{});
    _foldsView->setBackgroundColor(kit::Color::whiteColor());
    addSubview(_foldsView);
}

double BaseView::topPosition() const { return _NAVHEIGHT ? kit::NavigationBar::fullHeight : 0; }

void BaseView::show() {
    setHidden(false);
    auto panel = _foldsView;
    auto cover = _control;
    const double viewHeight = height();
    const double top = topPosition();
    kit::View::animate(animationDuration, [panel, cover, viewHeight, top] {
        // Example: in a view 800 high, a 300-high panel parked at 800 rises to 500, so its bottom
        // meets the view's. A panel parked anywhere higher drops to topPosition().
        const bool waitsBelow = panel->top() >= viewHeight;
        panel->setTop(waitsBelow ? viewHeight - panel->height() : top);
        cover->setAlpha(coverOpenAlpha);
    });
}

void BaseView::hide() {
    auto panel = _foldsView;
    auto cover = _control;
    const double viewHeight = height();
    const double top = topPosition();
    std::weak_ptr<kit::View> weakSelf = weak_from_this();
    kit::View::animate(
        animationDuration,
        [panel, cover, viewHeight, top] {
            const bool atTop = panel->top() == top;
            // A panel open at the top leaves upward to -height; any other panel leaves through the
            // bottom edge to viewHeight, which parks it where show() reads it as a bottom sheet
            // again.
            panel->setTop(atTop ? -panel->height() : viewHeight);
            cover->setAlpha(0);
        },
        [weakSelf](bool finished) {
            // A show that started meanwhile replaced this animation: the view stays up.
            if (!finished) return;
            if (auto self = weakSelf.lock()) self->setHidden(true);
        });
}

}  // namespace kelvora
