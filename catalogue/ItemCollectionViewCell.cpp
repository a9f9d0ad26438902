/*
 * Lays out a square grid cell: the picture fills the cell's width, and the title sits below it.
 * The two `config` methods fill the cell for a video or a goods, set which marks show, and lay the
 * cell out again at once, because the price label's visibility changes how tall the title is.
 */
#include "catalogue/ItemCollectionViewCell.h"

#include "core/Palette.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"

namespace kelvora {

namespace {

// The play mark is a fixed 54-point square, whatever the cell's size.
constexpr double kPlaySide = 54;
constexpr double kTextInset = 8;
// The price line takes this much height at the bottom, and the title gives it up only while the
// price is shown.
constexpr double kPriceHeight = 20;

}  // namespace

void ItemCollectionViewCell::didCreate() {
    kit::CollectionViewCell::didCreate();
    setBackgroundColor(kit::Color::whiteColor());
    _pictureView = kit::make<kit::ImageView>();
    _pictureView->setContentMode(kit::ContentMode::ScaleAspectFill);
    _pictureView->setClipsToBounds(true);
    _playIcon = kit::make<kit::ImageView>(kit::Image::named("button_video_play"));
    _titleLabel = Palette::label(13, Palette::grey02());
    _titleLabel->setNumberOfLines(2);
    _priceLabel = Palette::label(13, Palette::accent());
    _soldOutLabel = Palette::label(14, kit::Color::whiteColor());
    _soldOutLabel->setText("已售罄");
    _soldOutLabel->setTextAlignment(kit::TextAlignment::Center);
    _soldOutLabel->setBackgroundColor(kit::Color::fromRGB(0, 0, 0, 0.5));
    // Subviews are added in this order, so the play mark and the sold-out strip lie over the
    // picture.
    for (const std::shared_ptr<kit::View>& view : std::initializer_list<std::shared_ptr<kit::View>>{
             _pictureView, _playIcon, _titleLabel, _priceLabel, _soldOutLabel}) {
        contentView()->addSubview(view);
    }
}

void ItemCollectionViewCell::layoutSubviews() {
    kit::CollectionViewCell::layoutSubviews();
    double width = bounds().width();
    double height = bounds().height();
    // The picture is square. For example, a cell 100 wide gives it a 100 × 100 frame.
    _pictureView->setFrame(kit::Rect{0, 0, width, width});
    // Centred on the picture. With width 100 the mark sits at (23, 23), since (100 − 54) / 2 = 23.
    _playIcon->setFrame(kit::Rect{(width - kPlaySide) / 2, (width - kPlaySide) / 2, kPlaySide, kPlaySide});
    // A 30-point strip along the picture's bottom edge.
    _soldOutLabel->setFrame(kit::Rect{0, width - 30, width, 30});
    double textTop = width + kTextInset / 2;
    // For example, width 100, height 160 and a visible price give textTop 104 and a title height
    // of 160 − 104 − 20 = 36. The height is clamped at 0 when the cell is too short.
    double textHeight = std::max(0.0, height - textTop - (_priceLabel->isHidden() ? 0 : kPriceHeight));
    _titleLabel->setFrame(kit::Rect{kTextInset, textTop, width - 2 * kTextInset, textHeight});
    _priceLabel->setFrame(kit::Rect{kTextInset, height - kPriceHeight, width - 2 * kTextInset, kPriceHeight});
}

void ItemCollectionViewCell::configWithVedioItemCollectionViewCell(const kit::Value& video) {
    kit::ImageDownloader::shared().setImageWithURL(_pictureView, video["video_image"].stringValue(),
                                                   kit::Image::named("placeholder_small"));
    _titleLabel->setText(video["video_name"].stringValue());
    _playIcon->setHidden(false);
    _priceLabel->setHidden(true);
    _soldOutLabel->setHidden(true);
    // Called directly because hiding the price changes the title's height.
    layoutSubviews();
}

void ItemCollectionViewCell::configWithGoodsItemCollectionViewCell(const kit::Value& goods) {
    kit::ImageDownloader::shared().setImageWithURL(_pictureView, goods["goods_image"].stringValue(),
                                                   kit::Image::named("placeholder_small"));
    std::string meal = goods["goods_meal"].stringValue();
    // The meal text, when there is one, goes before the name with a space between them.
    _titleLabel->setText(meal.empty() ? goods["goods_name"].stringValue() : meal + " " + goods["goods_name"].stringValue());
    std::string price = "￥" + goods["goods_price"].stringValue() + " ";
    kit::AttributedString text(price);
    // The market price follows the price, in a smaller font and grey colour.
    text.append("￥" + goods["goods_marketprice"].stringValue(),
                kit::TextAttributes{Palette::font(10), Palette::grey06(), true});
    _priceLabel->setAttributedText(text);
    _priceLabel->setHidden(false);
    _playIcon->setHidden(true);
    // Shown only when `goods_stock` is present and equal to 0. A goods without a stock field never
    // looks sold out.
    _soldOutLabel->setHidden(goods["goods_stock"].isAbsent() || goods["goods_stock"].integerValue() != 0);
    layoutSubviews();
}

}  // namespace kelvora
