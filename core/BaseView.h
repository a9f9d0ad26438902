#pragma once
// BaseView: the base of the application's pop-up panels. It fills the screen with a dimming
// cover (`control`) and a white panel (`foldsView`) that subclasses fill and place: a panel
// placed at or below the view's bottom edge opens as a bottom sheet, one placed above the top
// edge drops down. A tap on the cover closes the panel.
//
// The view is not hidden after creation: callers add it to a container (as a rule the navigation
// controller's view) and call show() at once. A hide that another animation interrupts (a show
// right after it) leaves the view showing.
//
// Subclasses that override didCreate call BaseView::didCreate() first.

#include <memory>

#include "kit/ui/Control.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/View.h"

namespace kelvora {

class BaseView : public kit::View {
public:
    static constexpr double animationDuration = 0.15;
    static constexpr double coverOpenAlpha = 0.4;

    // The frame given is replaced by the main screen's bounds.
    explicit BaseView(kit::Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "BaseView"; }

    virtual void show();
    virtual void hide();

    std::shared_ptr<kit::Control> control() const { return _control; }
    std::shared_ptr<kit::View> foldsView() const { return _foldsView; }
    bool NAVHEIGHT() const { return _NAVHEIGHT; }
    void setNAVHEIGHT(bool belowNavigationBar) { _NAVHEIGHT = belowNavigationBar; }

private:
    void buildCover();
    void buildPanel();
    // The panel's y when open as a drop-down.
    double topPosition() const;

    std::shared_ptr<kit::Control> _control;
    std::shared_ptr<kit::View> _foldsView;
    bool _NAVHEIGHT = false;
};

}  // namespace kelvora
