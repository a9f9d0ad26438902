/*
 * Shows one element of a layout frame, either as text in the label or as a picture in the image
 * view, at the rectangle that the frame computed.
 */
#include "catalogue/PhotoItemTableViewCell.h"

#include "core/Palette.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"

namespace kelvora {

void PhotoItemTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    _label = Palette::label(12, Palette::grey02());
    // Zero lines lets wrapped text use the full height of objectRect.
    _label->setNumberOfLines(0);
    _imageView = kit::make<kit::ImageView>();
    contentView()->addSubview(_label);
    contentView()->addSubview(_imageView);
}

void PhotoItemTableViewCell::setCellFrame(std::shared_ptr<SABasePhotoItemFrame> cellFrame) {
    _cellFrame = std::move(cellFrame);
    // With no frame or no status the new frame is still stored, but the views keep what they
    // showed before.
    if (!_cellFrame || !_cellFrame->status()) return;
    const kit::Value& object = _cellFrame->status()->object();
    bool isText = object.isText();
    // Exactly one of the two views is visible, chosen by whether the object is text.
    _label->setHidden(!isText);
    _imageView->setHidden(isText);
    if (isText) {
        _label->setText(object.text());
        _label->setFrame(_cellFrame->objectRect());
        kit::ImageDownloader::shared().cancelLoad(_imageView.get());
        return;
    }
    _imageView->setFrame(_cellFrame->objectRect());
    kit::ImageDownloader::shared().setImageWithURL(_imageView, object["url"].stringValue(),
                                                   kit::Image::named("placeholder_long"));
}

}  // namespace kelvora
