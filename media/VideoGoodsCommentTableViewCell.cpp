/*
 * Builds a comment row's views once in didCreate and fills them for each comment in
 * setCommentItem. That method first has the item compute its layout through cellHeight(), then
 * sets the texts and loads the round avatar, and finally copies the item's frames onto the views.
 * fillPictures rebuilds the picture buttons inside the pictures view on every fill, six to a row
 * with 10-point gaps.
 */
#include "media/VideoGoodsCommentTableViewCell.h"

#include "core/ImageViewCircleImage.h"
#include "core/Palette.h"
#include "kit/ui/Button.h"
#include "kit/ui/Font.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "media/ButtonPicture.h"

namespace kelvora {

namespace {

constexpr int kPicturesInLine = 6;
constexpr double kPictureGap = 10;

std::shared_ptr<kit::Label> systemLabel(double size, const kit::Color& color, int lines) {
    auto label = kit::make<kit::Label>();
    label->setFont(kit::Font::systemFont(size));
    label->setTextColor(color);
    label->setNumberOfLines(lines);
    return label;
}

}  // namespace

void VideoGoodsCommentTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    _iconImageView = kit::make<kit::ImageView>();
    _nameLabel = systemLabel(15, Palette::grey04(), 1);
    _commentLabel = systemLabel(15, Palette::grey04(), 0);
    _dateLabel = systemLabel(14, kit::Color::fromRGB(193, 193, 193), 0);
    _picturesView = kit::make<kit::View>();
    for (const std::shared_ptr<kit::View>& view : std::initializer_list<std::shared_ptr<kit::View>>{
             _iconImageView, _nameLabel, _commentLabel, _dateLabel, _picturesView}) {
        contentView()->addSubview(view);
    }
}

void VideoGoodsCommentTableViewCell::setCommentItem(std::shared_ptr<VideoGoodsCommentItem> item) {
    _commentItem = std::move(item);
    // A null item only clears the pointer; the reused row keeps the texts, pictures and frames it
    // showed before.
    if (!_commentItem) return;
    VideoGoodsCommentItem& comment = *_commentItem;
    comment.cellHeight();  // the frames below exist from here on
    ImageViewCircleImage::circleImageViewWithUrl(_iconImageView, comment.avatar);
    _nameLabel->setText(comment.name);
    _commentLabel->setText(comment.geval_content);
    _dateLabel->setText(comment.geval_addtime);
    fillPictures(comment.small_image);
    _iconImageView->setFrame(comment.iconFrame());
    _nameLabel->setFrame(comment.nameFrame());
    _commentLabel->setFrame(comment.commentFrame());
    _dateLabel->setFrame(comment.dateFrame());
    _picturesView->setFrame(comment.pictureFrame());
}

// A reused row shows only this comment's pictures.
void VideoGoodsCommentTableViewCell::fillPictures(const kit::Value& pictures) {
    // Removes from a copy of the subview list, since each removeFromSuperview changes the list the
    // loop would otherwise walk.
    for (const auto& old : std::vector<std::shared_ptr<kit::View>>(_picturesView->subviews())) {
        old->removeFromSuperview();
    }
    // Any value that is not an array, including an absent one, leaves the pictures view empty.
    if (!pictures.isArray()) return;
    double side = VideoGoodsCommentItem::pictureSide();
    const kit::Value::ArrayStorage& addresses = pictures.items();
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        // Column is i mod 6 and row is i div 6, so the eighth picture (i = 7) lands at x = y =
        // side + 10, the second column of the second row.
        double x = (side + kPictureGap) * static_cast<double>(i % kPicturesInLine);
        double y = (side + kPictureGap) * static_cast<double>(i / kPicturesInLine);
        auto button = kit::make<kit::Button>(kit::Rect{x, y, side, side});
        ButtonPicture::load(button, addresses[i].stringValue(), "placeholder_small");
        _picturesView->addSubview(button);
    }
}

}  // namespace kelvora
