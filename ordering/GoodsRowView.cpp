/*
 * Builds a one-line promotion row: a transparent full-width button covers the row, with a type
 * badge and a description label laid over its lower edge. setSourceDic keeps the promotion record
 * and redraws the badge title and the description. buttonClick hands that same record to the
 * delegate, if the delegate still exists.
 */
#include "ordering/GoodsRowView.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/Image.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/WeakAction.h"

namespace kelvora {

namespace {
constexpr double kRowHeight = 60;
constexpr double kMargin = 30;
constexpr double kBadgeWidth = 65;
constexpr double kLineHeight = 15;
}  // namespace

GoodsRowView::GoodsRowView(kit::Rect frame) : kit::View(frame) {}

void GoodsRowView::didCreate() {
    kit::View::didCreate();
    const double r = ratio();
    const double w = kit::Screen::main().width();
    auto self = std::static_pointer_cast<GoodsRowView>(shared_from_this());
    _button = kit::make<kit::Button>(kit::Rect{0, 0, w, kRowHeight * r});
    _button->setBackgroundColor(kit::Color::clearColor());
    _button->addAction(kit::weakAction(self, &GoodsRowView::buttonClick), kit::ControlEvent::TouchUpInside);
    // The badge's bottom sits on the row's bottom: its y is 60r minus its fixed 15-point height.
    _typeBadge = kit::make<kit::Button>(kit::Rect{kMargin * r, kRowHeight * r - kLineHeight, kBadgeWidth, kLineHeight});
    _typeBadge->setBackgroundImage(kit::Image::named("icon_discount"));
    _typeBadge->setTitleColor(kit::Color::whiteColor());
    _typeBadge->titleLabel()->setFont(Palette::font(10));
    // The badge lies above the button, so it is made non-interactive and does not take the tap
    // itself.
    _typeBadge->setUserInteractionEnabled(false);
    double x = _typeBadge->frame().maxX() + 20 * r;
    _descLabel = Palette::label(14, Palette::grey02());
    // The label starts 20r to the right of the badge and runs to the 30r right margin, on the
    // badge's line.
    _descLabel->setFrame({x, _typeBadge->frame().y(), w - x - kMargin * r, kLineHeight});
    addSubview(_button);
    addSubview(_typeBadge);
    addSubview(_descLabel);
}

void GoodsRowView::setSourceDic(kit::Value promotion) {
    _sourceDic = std::move(promotion);
    _typeBadge->setTitle(_sourceDic["type"].stringValue());
    std::string text = "  " + _sourceDic["desc"].stringValue();
    // A nonzero inAct gives grey02 and zero gives red. The same colour goes on the label and into
    // the attributed text, which is prefixed with two spaces and ends with the arrow.
    kit::Color colour = _sourceDic["inAct"].intValue() != 0 ? Palette::grey02() : kit::Color::redColor();
    kit::AttributedString described(text, kit::TextAttributes{Palette::font(14), colour});
    described.appendAttachment(kit::Image::named("arrow_gray_right"), {7, 12});
    _descLabel->setTextColor(colour);
    _descLabel->setAttributedText(described);
}

void GoodsRowView::buttonClick() {
    if (auto delegate = _delegate.lock()) delegate->goodsRow(_sourceDic);
}

}  // namespace kelvora
