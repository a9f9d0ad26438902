/*
 * Builds the floor header's accent bar and title label once, in didCreate. configWithText lays
 * them out against the view's current height each time it is called, so the pair sits at the
 * bottom whatever the view's height is; sizes scale with ratio().
 */
#include "catalogue/CateHeaderCollectionReusableView.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/ui/Make.h"

namespace kelvora {

void CateHeaderCollectionReusableView::didCreate() {
    kit::CollectionReusableView::didCreate();
    setBackgroundColor(kit::Color::whiteColor());
    _line = kit::make<kit::View>();
    _line->setBackgroundColor(Palette::accent());
    addSubview(_line);
    _titleLB = Palette::label(15, Palette::grey02());
    addSubview(_titleLB);
}

void CateHeaderCollectionReusableView::configWithText(const std::string& text) {
    double r = ratio();
    double H = bounds().height();
    // With r = 0.5 and H = 100, the bar is at x 15, y 70, 2 wide and 16 tall; the title starts 15
    // past the bar's right edge, at x 32, y 56, 44 tall, so the two end at y 86 and y 100.
    _line->setFrame(kit::Rect(30 * r, H - 60 * r, 2, 32 * r));
    _titleLB->setFrame(kit::Rect(_line->frame().maxX() + 30 * r, H - 88 * r, 150, 88 * r));
    _titleLB->setText(text);
}

}  // namespace kelvora
