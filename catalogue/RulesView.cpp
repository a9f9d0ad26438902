/*
 * Builds the row once after creation, with every subview sized from the same inset and row height
 * derived from ratio(). setText keeps the stored text and the label in step. A tap goes through
 * the arrow button's weak action to buttonDidClick and then to the stored action.
 */
#include "catalogue/RulesView.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {

// The dot's side is a fixed point size, not scaled by ratio().
constexpr double kDotSide = 9;

}  // namespace

RulesView::RulesView(kit::Rect frame) : kit::View(frame) {}

void RulesView::didCreate() { initSubView(); }

// Laid out for the whole screen width whatever the row's own frame: the header gives it that width.
void RulesView::initSubView() {
    double scale = ratio();
    double width = kit::Screen::main().bounds().width();
    double inset = 30 * scale;
    double rowHeight = 76 * scale;

    // Vertically centred: with r 1 the row is 76 high, so y is (76 - 9) / 2 = 33.5.
    _dot = kit::make<kit::ImageView>(kit::Rect{{inset, (rowHeight - kDotSide) / 2}, {kDotSide, kDotSide}});
    _dot->setImage(kit::Image::named("icon_pageControl_normal"));
    addSubview(_dot);
    addLine(0, width, inset);
    // The bottom hairline starts 0.5 above the row's bottom edge so that it lies inside the row.
    addLine(rowHeight - 0.5, width, inset);

    // The button spans the row between the insets, which makes the whole row tappable, with the
    // arrow drawn at its right end.
    _arrowButton = kit::make<kit::Button>(kit::Rect{{inset, 0}, {width - 2 * inset, rowHeight}});
    _arrowButton->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Right);
    _arrowButton->setImage(kit::Image::named("arrow_gray_right@2x"));
    std::weak_ptr<RulesView> weakSelf = std::static_pointer_cast<RulesView>(shared_from_this());
    _arrowButton->addAction(
        [weakSelf](kit::Control&) {
            if (auto self = weakSelf.lock()) self->buttonDidClick();
        },
        kit::ControlEvent::TouchUpInside);
    addSubview(_arrowButton);

    double titleX = _dot->right() + inset;
    // The title runs from one inset past the dot to one inset before the button's right edge; with
    // r 1 and W 375 it starts at 69 and is 246 wide, leaving 30 points for the arrow.
    _titleLB = kit::make<kit::Label>(kit::Rect{{titleX, 0}, {_arrowButton->right() - _dot->right() - 2 * inset, rowHeight}});
    _titleLB->setFont(Palette::font(14));
    _titleLB->setTextColor(Palette::accent());
    addSubview(_titleLB);
}

void RulesView::addLine(double y, double width, double inset) {
    addSubview(Palette::hairlineView(kit::Rect{{inset, y}, {width - 2 * inset, 0.5}}));
}

void RulesView::setText(const std::string& text) {
    _text = text;
    _titleLB->setText(text);
}

void RulesView::buttonDidClick() {
    // With no action set, a tap does nothing.
    if (_TapActionRule) _TapActionRule();
}

}  // namespace kelvora
