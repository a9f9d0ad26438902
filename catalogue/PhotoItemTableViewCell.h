#pragma once
// A row of the picture-and-text tab: a text label or a picture, placed by its layout frame.

#include <memory>

#include "catalogue/SABasePhotoItemFrame.h"
#include "kit/ui/TableViewCell.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

namespace kelvora {

class PhotoItemTableViewCell : public kit::TableViewCell {
public:
    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "PhotoItemTableViewCell"; }

    void setCellFrame(std::shared_ptr<SABasePhotoItemFrame> cellFrame);
    const std::shared_ptr<SABasePhotoItemFrame>& cellFrame() const { return _cellFrame; }
    const std::shared_ptr<kit::Label>& label() const { return _label; }
    const std::shared_ptr<kit::ImageView>& imageView() const { return _imageView; }

private:
    std::shared_ptr<SABasePhotoItemFrame> _cellFrame;
    std::shared_ptr<kit::Label> _label;
    std::shared_ptr<kit::ImageView> _imageView;
};

}  // namespace kelvora
