#pragma once
// ItemCollectionViewCell: the application's one grid cell for goods and videos: a square picture
// with the title under it; for goods the price at the bottom and a sold-out badge over the picture,
// for videos a play mark in the middle of the picture. Lists register it as "ItemCollectionViewCell"
// and configure it per item with a goods or a video record; it does nothing on a tap.
//
// Goods record: goods_id, goods_name, goods_image, goods_price, goods_marketprice (optional),
// goods_stock (0, absent or not a number: sold out), goods_meal (optional label before the name).
// Video record: video_id, video_image, video_name.

#include <memory>

#include "kit/foundation/Value.h"
#include "kit/ui/CollectionViewCell.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

namespace kelvora {

class ItemCollectionViewCell : public kit::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "ItemCollectionViewCell";

    explicit ItemCollectionViewCell(kit::Rect frame = {}) : kit::CollectionViewCell(frame) {}

    std::string typeName() const override { return "ItemCollectionViewCell"; }
    void didCreate() override;
    void layoutSubviews() override;

    void configWithGoodsItemCollectionViewCell(const kit::Value& goods);
    void configWithVedioItemCollectionViewCell(const kit::Value& video);

    const std::shared_ptr<kit::ImageView>& goodsImage() const { return _goodsImage; }
    const std::shared_ptr<kit::ImageView>& noStockImageView() const { return _noStockImageView; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<kit::Label>& priceLabel() const { return _priceLabel; }
    const std::shared_ptr<kit::ImageView>& playImage() const { return _playImage; }

private:
    // Frames for the cell's current size; the title is 106 design points high for goods, 100 for videos.
    void layOut();
    void showTitle(const kit::Value& goods);
    void showPrice(const kit::Value& goods);

    std::shared_ptr<kit::ImageView> _goodsImage;
    std::shared_ptr<kit::ImageView> _noStockImageView;
    std::shared_ptr<kit::Label> _titleLabel;
    std::shared_ptr<kit::Label> _priceLabel;
    std::shared_ptr<kit::ImageView> _playImage;
    bool _showsVideo = false;
};

}  // namespace kelvora
