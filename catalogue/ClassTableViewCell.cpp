/*
 * Draws a category row from its SABaseClassFrame. didCreate builds the picture and name label
 * once; setCellFrame fills and places them from the frame's rects and rebuilds one button per rect
 * in gcRectArr. Each button's tag is its index into the model's detailcate records, and
 * buttonClick reads the tag back to hand that record to the delegate, which the cell holds only
 * weakly.
 */
#include "catalogue/ClassTableViewCell.h"

#include "catalogue/ChildClassDelegate.h"
#include "catalogue/ClassModel.h"
#include "catalogue/SABaseClassFrame.h"
#include "core/Palette.h"
#include "kit/foundation/Weakly.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"

namespace kelvora {

ClassTableViewCell::ClassTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {}

void ClassTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    _pictureView = kit::make<kit::ImageView>();
    _pictureView->setClipsToBounds(true);
    _pictureView->setContentMode(kit::ContentMode::ScaleAspectFill);
    contentView()->addSubview(_pictureView);
    _nameLabel = kit::make<kit::Label>();
    _nameLabel->setTextColor(kit::Color::whiteColor());
    _nameLabel->setTextAlignment(kit::TextAlignment::Center);
    _nameLabel->setFont(kit::Font::boldSystemFont(24));
    contentView()->addSubview(_nameLabel);
}

void ClassTableViewCell::setCellFrame(std::shared_ptr<SABaseClassFrame> cellFrame) {
    _cellFrame = std::move(cellFrame);
    // A null frame or model returns early and leaves the views as they were, which on a reused row
    // still show the previous category.
    if (!_cellFrame || !_cellFrame->status()) return;
    const auto& model = _cellFrame->status();
    kit::ImageDownloader::shared().setImageWithURL(_pictureView, model->gc_pic(), kit::Image());
    _pictureView->setFrame(_cellFrame->coverRect());
    _nameLabel->setFrame(_cellFrame->nameRect());
    _nameLabel->setText(model->gc_name());
    addSubCategoryButtons();
}

// Rows are reused: the buttons of the row shown before go first.
void ClassTableViewCell::addSubCategoryButtons() {
    // Walks a copy of the subviews, because removeFromSuperview changes the list being walked;
    // every Button in the content view is treated as a sub-category button.
    for (const auto& subview : std::vector<kit::View::Ptr>(contentView()->subviews())) {
        if (std::dynamic_pointer_cast<kit::Button>(subview)) subview->removeFromSuperview();
    }
    const kit::Value& subs = _cellFrame->status()->detailcate();
    const auto& rects = _cellFrame->gcRectArr();
    auto self = std::static_pointer_cast<ClassTableViewCell>(shared_from_this());
    // The button count follows gcRectArr, not detailcate; titles read detailcate at the same
    // positions, so the frame has to give one rect per record.
    for (std::size_t index = 0; index < rects.size(); ++index) {
        auto button = kit::make<kit::Button>(rects[index]);
        button->setTitle(subs[index]["gc_name"].stringValue());
        button->titleLabel()->setFont(Palette::font(13));
        button->setTitleColor(Palette::grey02());
        button->setTag(static_cast<int>(index));
        // The action is bound through kit::weakly, so the button reaches buttonClick with the tag
        // it carries.
        button->addAction(kit::weakly(self, &ClassTableViewCell::buttonClick), kit::ControlEvent::TouchUpInside);
        contentView()->addSubview(button);
    }
}

void ClassTableViewCell::buttonClick(kit::Control& button) {
    auto listener = _delegate.lock();
    if (!listener || !_cellFrame || !_cellFrame->status()) return;
    const kit::Value& subs = _cellFrame->status()->detailcate();
    // The tag is checked against the current records, since a negative or out-of-range tag (for
    // example tag 3 with only 3 records) would index past them.
    if (button.tag() < 0 || static_cast<std::size_t>(button.tag()) >= subs.count()) return;
    listener->childClass(subs[static_cast<std::size_t>(button.tag())]);
}

}  // namespace kelvora
