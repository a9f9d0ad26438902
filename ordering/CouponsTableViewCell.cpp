/*
 * Builds a coupon card once in didCreate and refills it on each configure.
 * configWithCouponsTableViewCell first sets the state colours and stamp, then shows the check
 * button only while choosing, and writes the amount, name, condition and validity. The amount's
 * colour is kept in _amountColour because it is applied only when showAmount builds the attributed
 * text, so colourForType must run before showAmount.
 */
#include "ordering/CouponsTableViewCell.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {
constexpr double kMargin = 30;
constexpr double kCardHeight = 178;
constexpr double kAmountWidth = 200;
constexpr double kIcon = 36;
// The state stamp's ring stays clear of the card's edges: a stamp flush with the corner looks
// as if it hung off the card.
constexpr double kIconInset = 6;
}  // namespace

void CouponsTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    const double r = ratio();
    const double m = kMargin * r;
    const double cardWidth = kit::Screen::main().width() - 2 * m;
    const double cardHeight = kCardHeight * r;
    // The card sits 30r in from the left and top and is 178r high, so with rowHeight 208r it
    // reaches the row's bottom edge with a 30r gap above.
    _bottomView = kit::make<kit::View>(kit::Rect{m, m, cardWidth, cardHeight});
    _bottomView->setBackgroundColor(kit::Color::fromWhite(240.0 / 255.0));
    _checkBT = kit::make<kit::Button>(kit::Rect{cardWidth - 80 * r, 0, 80 * r, 80 * r});
    _checkBT->setImage(kit::Image::named("button_check_normal"));
    _checkBT->setImage(kit::Image::named("button_check_selected"), kit::ControlState::Selected);
    _checkBT->setUserInteractionEnabled(false);  // the row is what the shopper taps
    _priceLabel = Palette::label(15, Palette::accent());
    _priceLabel->setFrame({0, 0, kAmountWidth * r, cardHeight});
    _priceLabel->setTextAlignment(kit::TextAlignment::Center);
    auto divider = Palette::hairlineView({kAmountWidth * r, 25 * r, 0.5, cardHeight - 50 * r});
    // The stamp is kIcon points square, unscaled; with r = 0.5 on a 375-wide screen the card is
    // 345 by 89, the stamp's x is 303, and the text column starts at 120.5 and is 182.5 wide.
    _signIcon = kit::make<kit::ImageView>(
        kit::Rect{cardWidth - kIcon - kIconInset, cardHeight - kIcon - kIconInset, kIcon, kIcon});
    const double x = divider->frame().maxX() + 40 * r;
    const double textWidth = _signIcon->frame().x() - divider->frame().maxX() - 40 * r;
    _titleLabel = Palette::label(12, Palette::grey02());
    _titleLabel->setFrame({x, 25 * r, textWidth, 28 * r});
    _infoLabel = Palette::label(16, Palette::grey02());
    _infoLabel->setFont(kit::Font::boldSystemFont(16));
    _infoLabel->setFrame({x, _titleLabel->frame().maxY() + 20 * r, textWidth, 30 * r});
    _timeLabel = Palette::label(10, Palette::grey06());
    _timeLabel->setAdjustsFontSizeToFitWidth(true);
    // The time line's bottom lines up with the divider's bottom, 25r above the card's bottom.
    _timeLabel->setFrame({x, divider->frame().maxY() - 28 * r, textWidth, 28 * r});
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>>{
             _priceLabel, divider, _signIcon, _titleLabel, _infoLabel, _timeLabel, _checkBT}) {
        _bottomView->addSubview(view);
    }
    contentView()->addSubview(_bottomView);
    // Until a type is configured, the amount uses the accent colour.
    _amountColour = Palette::accent();
}

void CouponsTableViewCell::colourForType(int couponsType) {
    static const char* const kIcons[] = {"icon_coupons_unused", "icon_coupons_used", "icon_coupons_outdate"};
    // A type outside 0–2 leaves the colours and stamp from the cell's previous use.
    if (couponsType < 0 || couponsType > 2) return;
    // Only a not-yet-used coupon gets the accent amount; expired also greys the name and
    // condition, while used keeps them dark.
    _amountColour = couponsType == 0 ? Palette::accent() : Palette::grey06();
    kit::Color text = couponsType == 2 ? Palette::grey06() : Palette::grey02();
    _titleLabel->setTextColor(text);
    _infoLabel->setTextColor(text);
    _signIcon->setImage(kit::Image::named(kIcons[couponsType]));
}

void CouponsTableViewCell::showAmount(const std::string& amount) {
    kit::AttributedString text("¥ ", Palette::font(15));
    text.append(kit::AttributedString(amount, Palette::font(50)));
    text.addColor(_amountColour, text.wholeRange());
    text.setAlignment(kit::TextAlignment::Center);
    _priceLabel->setAttributedText(text);
}

void CouponsTableViewCell::configWithCouponsTableViewCell(const kit::Value& coupon, int couponsType, bool edit,
                                                          const kit::Value& couponSign) {
    colourForType(couponsType);
    _checkBT->setHidden(!edit);
    // The mark needs a non-nil current coupon equal to this whole coupon value, so with nothing
    // chosen no row is marked.
    _checkBT->setSelected(edit && !couponSign.isNil() && couponSign == coupon);
    showAmount(coupon["coupon_amount"].stringValue());
    _titleLabel->setText(coupon["coupon_name"].stringValue());
    _infoLabel->setText(coupon["coupon_cond"].stringValue());
    // The validity text is the server's usedate after the "有效期：" prefix.
    _timeLabel->setText("有效期：" + coupon["usedate"].stringValue());
}

}  // namespace kelvora
