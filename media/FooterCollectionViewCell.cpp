/*
 * A grid cell with a bordered square picture, a two-line name and a centred price line. setItem
 * fills the three views from a FooterItem and places them at once; layoutSubviews stacks them
 * below each other from the cell's width.
 */
#include "media/FooterCollectionViewCell.h"

#include "core/Palette.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"

namespace kelvora {

void FooterCollectionViewCell::didCreate() {
    kit::CollectionViewCell::didCreate();
    _imageView = kit::make<kit::ImageView>();
    _imageView->setBorderWidth(1);
    _imageView->setBorderColor(Palette::hairline());
    _titleLabel = Palette::label(13, Palette::grey02());
    _titleLabel->setNumberOfLines(2);
    _priceLabel = Palette::label(13, Palette::accent());
    _priceLabel->setTextAlignment(kit::TextAlignment::Center);
    addSubview(_imageView);
    addSubview(_titleLabel);
    addSubview(_priceLabel);
}

void FooterCollectionViewCell::layoutSubviews() {
    kit::CollectionViewCell::layoutSubviews();
    // An 11-point left inset; the picture is square. Width 120 gives side 109, the name at y 114
    // and the price at y 154.
    double side = bounds().width() - 11;
    _imageView->setFrame(kit::Rect{11, 0, side, side});
    _titleLabel->setFrame(kit::Rect{11, _imageView->frame().maxY() + 5, side, 40});
    _priceLabel->setFrame(kit::Rect{11, _titleLabel->frame().maxY(), side, 20});
}

void FooterCollectionViewCell::setItem(const FooterItem& item) {
    _item = item;
    kit::ImageDownloader::shared().setImageWithURL(_imageView, item.goods_image, kit::Image::named("placeholder_small"));
    _titleLabel->setText(item.goods_name);
    std::string price = "￥" + item.goods_price;
    std::string marketPrice = "￥" + item.goods_marketprice;
    // The plain text is set first and then replaced by the attributed text below, which gives the
    // market price its own look.
    _priceLabel->setText(price + marketPrice);
    kit::AttributedString text(price);
    kit::Color faint = kit::Color::fromWhite(0.8);
    // The market price part is small and faint, and the true flag gives the struck-through look
    // the header describes; the price keeps the label's own attributes.
    text.append(marketPrice, kit::TextAttributes{Palette::font(10), faint, true});
    _priceLabel->setAttributedText(text);
    // Called directly so the frames are right as soon as the item is set.
    layoutSubviews();
}

}  // namespace kelvora
