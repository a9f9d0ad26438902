/*
 * Lays out the checkout's fixed coupon title on the left and an empty right-aligned value label
 * that the owner fills through valueLB.
 */
#include "ordering/CouponsValueTableViewCell.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/ui/Screen.h"

namespace kelvora {

void CouponsValueTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    const double r = ratio();
    const double w = kit::Screen::main().width();
    auto title = Palette::label(14, Palette::grey02());
    title->setText("优惠券");
    title->setFrame({30 * r, 0, 200 * r, 88 * r});
    _valueLB = Palette::label(14, Palette::accent());
    _valueLB->setTextAlignment(kit::TextAlignment::Right);
    // The label spans the right half, stopping 60r short of the edge to leave room for the
    // disclosure indicator.
    _valueLB->setFrame({w / 2, 0, w / 2 - 60 * r, 88 * r});
    setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    contentView()->addSubview(title);
    contentView()->addSubview(_valueLB);
}

}  // namespace kelvora
