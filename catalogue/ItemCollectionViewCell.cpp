#include "catalogue/ItemCollectionViewCell.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/Utf16.h"

namespace kelvora {

namespace {

constexpr const char* kPlaceholder = "placeholder_small";
constexpr double kPlaySide = 44;

bool isEmptyText(const kit::Value& value) { return value.isAbsent() || value.stringValue().empty(); }

}  // namespace

void ItemCollectionViewCell::didCreate() {
    kit::CollectionViewCell::didCreate();
    setBackgroundColor(kit::Color::whiteColor());
    _goodsImage = kit::make<kit::ImageView>();
    _goodsImage->setContentMode(kit::ContentMode::ScaleAspectFill);
    _goodsImage->setClipsToBounds(true);
    _noStockImageView = kit::make<kit::ImageView>();
    _noStockImageView->setContentMode(kit::ContentMode::Center);
    _noStockImageView->setImage(kit::Image::named("icon_saleNo@2x"));
    _titleLabel = Palette::label(12, Palette::grey02());
    _titleLabel->setTextAlignment(kit::TextAlignment::Center);
    _titleLabel->setNumberOfLines(0);
    _priceLabel = kit::make<kit::Label>();
    _priceLabel->setTextAlignment(kit::TextAlignment::Center);
    _priceLabel->setTextColor(Palette::accent());
    _priceLabel->setFont(kit::Font::boldSystemFont(13));
    _playImage = kit::make<kit::ImageView>(kit::Image::named("button_video_play_small"));
    for (const auto& view : {std::static_pointer_cast<kit::View>(_goodsImage), std::static_pointer_cast<kit::View>(_noStockImageView),
                             std::static_pointer_cast<kit::View>(_titleLabel), std::static_pointer_cast<kit::View>(_priceLabel),
                             std::static_pointer_cast<kit::View>(_playImage)}) {
        contentView()->addSubview(view);
    }
}

void ItemCollectionViewCell::layoutSubviews() {
    kit::CollectionViewCell::layoutSubviews();
    layOut();
}

void ItemCollectionViewCell::layOut() {
    double W = bounds().width(), H = bounds().height(), r = ratio();
    _goodsImage->setFrame(kit::Rect(0, 0, W, W));
    _noStockImageView->setFrame(kit::Rect(0, 0, W, W));
    _playImage->setFrame(kit::Rect(W / 2 - kPlaySide / 2, W / 2 - kPlaySide / 2, kPlaySide, kPlaySide));
    _titleLabel->setFrame(kit::Rect(10, W, W - 20, (_showsVideo ? 100 : 106) * r));
    _priceLabel->setFrame(kit::Rect(0, H - 60 * r, W, 60 * r));
}

void ItemCollectionViewCell::configWithGoodsItemCollectionViewCell(const kit::Value& goods) {
    _showsVideo = false;
    _noStockImageView->setHidden(goods["goods_stock"].intValue() != 0);
    _playImage->setHidden(true);
    _priceLabel->setHidden(false);
    layOut();
    kit::ImageDownloader::shared().setImageWithURL(_goodsImage, goods["goods_image"].stringValue(), kit::Image::named(kPlaceholder));
    showTitle(goods);
    showPrice(goods);
}

// "label | name" with "label |" in the accent colour when the goods has a label.
void ItemCollectionViewCell::showTitle(const kit::Value& goods) {
    std::string name = goods["goods_name"].stringValue();
    if (isEmptyText(goods["goods_meal"])) {
        _titleLabel->setText(name);
        return;
    }
    std::string marked = goods["goods_meal"].stringValue() + " |";
    kit::AttributedString title(marked + " " + name);
    title.addColor(Palette::accent(), {0, kit::utf16::length(marked)});
    _titleLabel->setAttributedText(title);
}

// "¥ price  ¥ market" with the market price small, grey and struck through, when there is one.
void ItemCollectionViewCell::showPrice(const kit::Value& goods) {
    std::string price = "¥ " + goods["goods_price"].stringValue();
    if (isEmptyText(goods["goods_marketprice"])) {
        _priceLabel->setText(price);
        return;
    }
    std::string lead = price + "  ";
    kit::AttributedString text(lead + "¥ " + goods["goods_marketprice"].stringValue());
    kit::TextRange market{kit::utf16::length(lead), text.length() - kit::utf16::length(lead)};
    text.addFont(Palette::font(10), market);
    text.addColor(Palette::grey06(), market);
    text.addStrikethrough(true, market);
    _priceLabel->setAttributedText(text);
}

void ItemCollectionViewCell::configWithVedioItemCollectionViewCell(const kit::Value& video) {
    _showsVideo = true;
    _noStockImageView->setHidden(true);
    _playImage->setHidden(false);
    _priceLabel->setHidden(true);
    layOut();
    kit::ImageDownloader::shared().setImageWithURL(_goodsImage, video["video_image"].stringValue(), kit::Image::named(kPlaceholder));
    _titleLabel->setText(video["video_name"].stringValue());
}

}  // namespace kelvora
