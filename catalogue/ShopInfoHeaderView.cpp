/*
 * Builds the store header. didCreate lays out the backdrop, the round picture and three centred
 * white lines at heights scaled by ratio(). setStatus fills these from a model, measures the
 * description, and sizes both the view and the backdrop to fit. setStatus writes into the views
 * made in didCreate, so it has to come after it. A null model is stored but changes nothing on
 * screen.
 */
#include "catalogue/ShopInfoHeaderView.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/foundation/Paths.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/Screen.h"

namespace kelvora {

std::string ShopInfoHeaderView::fansText(const std::string& count) { return "粉丝：" + count; }

std::shared_ptr<kit::Label> ShopInfoHeaderView::addLine() {
    auto label = Palette::label(14, kit::Color::whiteColor());
    label->setTextAlignment(kit::TextAlignment::Center);
    addSubview(label);
    return label;
}

void ShopInfoHeaderView::didCreate() {
    kit::View::didCreate();
    double r = ratio();
    double W = kit::Screen::main().width();
    _bottomImage = kit::make<kit::ImageView>(kit::Image::fromFile(kit::Paths::resource("images/bg_myHeader@2x", "png"), 2));
    _bottomImage->setContentMode(kit::ContentMode::ScaleAspectFill);
    _bottomImage->setClipsToBounds(true);
    addSubview(_bottomImage);
    // With r = 1 the picture spans y 30 to 150, the region line sits at y 195 (150 + 45), and the
    // fans line at 235 (195 + 16 + 24).
    _avatar = kit::make<kit::ImageView>(kit::Rect((W - 120 * r) / 2, 30 * r, 120 * r, 120 * r));
    _avatar->setClipsToBounds(true);
    // A radius of half the 120r side turns the square picture into a circle.
    _avatar->setCornerRadius(60 * r);
    addSubview(_avatar);
    _addressLB = addLine();
    _addressLB->setFrame(kit::Rect(20, _avatar->frame().maxY() + 45 * r, W - 40, 16));
    _sunLB = addLine();
    _sunLB->setFrame(kit::Rect(20, _addressLB->frame().maxY() + 24 * r, W - 40, 16));
    _signLB = addLine();
    // Zero lines lets the description wrap; its frame is set in setStatus once the text is known.
    _signLB->setNumberOfLines(0);
}

void ShopInfoHeaderView::setStatus(std::shared_ptr<BuyerModel> status) {
    _status = std::move(status);
    if (!_status) return;
    double r = ratio();
    double W = kit::Screen::main().width();
    kit::ImageDownloader::shared().setImageWithURL(_avatar, _status->avatar(), kit::Image());
    _addressLB->setText(_status->area());
    _sunLB->setText(fansText(_status->funsNum()));
    const std::string& sign = _status->sign();
    // Measured in the font it is drawn with, so the last line is not cut.
    double height = Utility::getTextString(&sign, _signLB->font(), static_cast<float>(_addressLB->frame().width())).height;
    _signLB->setFrame(kit::Rect(20, _sunLB->frame().maxY() + 38 * r, W - 40, height));
    _signLB->setText(sign);
    // The header sits just under the navigation bar, and its height runs to 30r below the
    // description; the backdrop is then stretched to the new bounds.
    setFrame(kit::Rect(0, kit::NavigationBar::fullHeight, W, _signLB->frame().maxY() + 30 * r));
    _bottomImage->setFrame(bounds());
}

}  // namespace kelvora
