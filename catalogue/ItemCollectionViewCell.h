#pragma once
// ItemCollectionViewCell: a grid cell of a video or a goods: the picture with, for a video, the
// play mark at its centre, and the title below; a goods also shows its price, and a sold-out mark
// when none is left.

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

    using kit::CollectionViewCell::CollectionViewCell;
    void didCreate() override;
    std::string typeName() const override { return "ItemCollectionViewCell"; }
    void layoutSubviews() override;

    void configWithVedioItemCollectionViewCell(const kit::Value& video);
    void configWithGoodsItemCollectionViewCell(const kit::Value& goods);

    const std::shared_ptr<kit::ImageView>& pictureView() const { return _pictureView; }
    const std::shared_ptr<kit::ImageView>& playIcon() const { return _playIcon; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<kit::Label>& priceLabel() const { return _priceLabel; }
    const std::shared_ptr<kit::Label>& soldOutLabel() const { return _soldOutLabel; }

private:
    std::shared_ptr<kit::ImageView> _pictureView;
    std::shared_ptr<kit::ImageView> _playIcon;
    std::shared_ptr<kit::Label> _titleLabel;
    std::shared_ptr<kit::Label> _priceLabel;
    std::shared_ptr<kit::Label> _soldOutLabel;
};

}  // namespace kelvora
