/*
 * Lays out an order's store header. didCreate makes the icon, the two labels and the bottom
 * hairline once; setModel only fills and positions them, so it must run after didCreate. Every
 * size scales with ratio().
 */
#include "ordering/OrderSectionView.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"

namespace kelvora {

double OrderSectionView::height() { return 100 * ratio(); }

void OrderSectionView::didCreate() {
    kit::View::didCreate();
    setBackgroundColor(kit::Color::whiteColor());
    _icon = kit::make<kit::ImageView>();
    _nameLB = Palette::label(14, Palette::grey02());
    _statusLB = Palette::label(14, Palette::accent());
    _statusLB->setTextAlignment(kit::TextAlignment::Right);
    addSubview(_icon);
    addSubview(_nameLB);
    addSubview(_statusLB);
    // The hairline lies on the bottom 0.5 points of the header and spans the whole screen width.
    addSubview(Palette::hairlineView({0, height() - 0.5, kit::Screen::main().width(), 0.5}));
}

void OrderSectionView::setModel(std::shared_ptr<OrderModel> model) {
    _model = std::move(model);
    // A null model leaves the earlier texts and frames in place.
    if (!_model) return;
    const double r = ratio();
    const double h = height();
    // An own-shop order gets a fixed 49x15 local badge, centred vertically. Any other order loads
    // the store avatar, with a placeholder, into a 50x60 box scaled by r.
    if (_model->is_own_shop) {
        _icon->setImage(kit::Image::named("icon_self"));
        _icon->setFrame({30 * r, (h - 15) / 2, 49, 15});
    } else {
        kit::ImageDownloader::shared().setImageWithURL(_icon, _model->store_avatar, kit::Image::named("placeholder_small"));
        _icon->setFrame({30 * r, 30 * r, 50 * r, 60 * r});
    }
    _nameLB->setText(_model->store_name);
    // The name starts 30*r to the right of whichever icon was laid out, so it moves with the
    // icon's width.
    _nameLB->setFrame({_icon->frame().maxX() + 30 * r, 0, 200, h});
    _statusLB->setText(_model->order_status);
    _statusLB->setFrame({kit::Screen::main().width() - 30 * r - 70, 0, 70, h});
}

}  // namespace kelvora
