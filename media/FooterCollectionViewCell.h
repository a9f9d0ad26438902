#pragma once
// FooterCollectionViewCell: a goods of the video page's grid: picture, name, and the price with
// the market price after it, small, grey and struck through.

#include <memory>

#include "kit/ui/CollectionViewCell.h"
#include "media/FooterItem.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

namespace kelvora {

class FooterCollectionViewCell : public kit::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "footerCollectionViewCell";

    using kit::CollectionViewCell::CollectionViewCell;
    void didCreate() override;
    std::string typeName() const override { return "FooterCollectionViewCell"; }
    void layoutSubviews() override;

    void setItem(const FooterItem& item);
    const FooterItem& item() const { return _item; }

    const std::shared_ptr<kit::ImageView>& imageView() const { return _imageView; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<kit::Label>& priceLabel() const { return _priceLabel; }

private:
    FooterItem _item;
    std::shared_ptr<kit::ImageView> _imageView;
    std::shared_ptr<kit::Label> _titleLabel;
    std::shared_ptr<kit::Label> _priceLabel;
};

}  // namespace kelvora
