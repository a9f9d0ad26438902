/*
 * Declares the comment row cell. didCreate builds the avatar, the three labels and the pictures
 * view; setCommentItem fills and places them from a shared VideoGoodsCommentItem; and the
 * accessors expose the item and each view.
 */
#pragma once
// VideoGoodsCommentTableViewCell: one comment row: round avatar, name, comment, date and a line of
// the comment's pictures, placed by the item's layout.

#include <memory>

#include "kit/ui/TableViewCell.h"
#include "media/VideoGoodsCommentItem.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

namespace kelvora {

class VideoGoodsCommentTableViewCell : public kit::TableViewCell {
public:
    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "VideoGoodsCommentTableViewCell"; }

    // Keeps the item it is given; its frames are computed on that call if the item has none yet.
    void setCommentItem(std::shared_ptr<VideoGoodsCommentItem> item);
    const std::shared_ptr<VideoGoodsCommentItem>& commentItem() const { return _commentItem; }

    const std::shared_ptr<kit::ImageView>& iconImageView() const { return _iconImageView; }
    const std::shared_ptr<kit::Label>& nameLabel() const { return _nameLabel; }
    const std::shared_ptr<kit::Label>& commentLabel() const { return _commentLabel; }
    const std::shared_ptr<kit::Label>& dateLabel() const { return _dateLabel; }
    const std::shared_ptr<kit::View>& picturesView() const { return _picturesView; }

private:
    // Clears the pictures view, then adds one button per address when the value is an array.
    void fillPictures(const kit::Value& pictures);

    // Shared with the list that built it; the layout the cell reads is cached inside the item.
    std::shared_ptr<VideoGoodsCommentItem> _commentItem;
    std::shared_ptr<kit::ImageView> _iconImageView;
    std::shared_ptr<kit::Label> _nameLabel;
    std::shared_ptr<kit::Label> _commentLabel;
    std::shared_ptr<kit::Label> _dateLabel;
    std::shared_ptr<kit::View> _picturesView;
};

}  // namespace kelvora
