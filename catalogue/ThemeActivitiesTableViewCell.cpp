/*
 * Builds and fills one activity card. didCreate makes the subviews once through initSubview.
 * setCellFrame then copies the frame's model texts and cover address into them and applies the
 * frame's precomputed rects through placeSubviews. The cell computes no geometry itself; every
 * size and position comes from the SBThemeActivitiesFrame it is handed.
 */
#include "catalogue/ThemeActivitiesTableViewCell.h"

#include "core/Palette.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/Color.h"
#include "kit/ui/Control.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"

namespace kelvora {

ThemeActivitiesTableViewCell::ThemeActivitiesTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {}

// The clear background lets the table's grey show around the white card.
void ThemeActivitiesTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setBackgroundColor(kit::Color::clearColor());
    initSubview();
}

// Only the date label sits directly on the cell. Everything else is a subview of the card control,
// so their rects are placed within the card.
void ThemeActivitiesTableViewCell::initSubview() {
    _timeLB = Palette::label(12, Palette::grey04());
    _timeLB->setTextAlignment(kit::TextAlignment::Center);
    addSubview(_timeLB);

    // The card takes no touches, so a tap on it selects the row.
    _control = kit::make<kit::Control>();
    _control->setBackgroundColor(kit::Color::whiteColor());
    _control->setUserInteractionEnabled(false);
    addSubview(_control);

    _image = kit::make<kit::ImageView>();
    _image->setContentMode(kit::ContentMode::ScaleAspectFill);
    _image->setClipsToBounds(true);
    _control->addSubview(_image);

    // White text on a translucent black strip, laid over the cover image.
    _titleLB = Palette::label(15, kit::Color::whiteColor());
    _titleLB->setBackgroundColor(kit::Color::fromRGB(0, 0, 0, 0.65));
    _control->addSubview(_titleLB);

    _contentLB = Palette::label(14, Palette::grey04());
    // Zero lines lets the description wrap without limit; its height comes from the frame's
    // contentRect.
    _contentLB->setNumberOfLines(0);
    _control->addSubview(_contentLB);

    _lineLB = kit::make<kit::Label>();
    _lineLB->setBackgroundColor(Palette::hairline());
    _control->addSubview(_lineLB);

    // Fixed footer prompt beside the arrow, the same on every card.
    _lableLB = Palette::label(12, Palette::grey04());
    _lableLB->setText(promptText);
    _control->addSubview(_lableLB);

    _arrow = kit::make<kit::ImageView>(kit::Image::named("arrow_gray_right"));
    _arrow->setContentMode(kit::ContentMode::ScaleAspectFit);
    _control->addSubview(_arrow);
}

// A null frame, or a frame without a model, is stored but changes no subview, so a reused cell
// keeps the previous row's texts and rects.
void ThemeActivitiesTableViewCell::setCellFrame(std::shared_ptr<SBThemeActivitiesFrame> cellFrame) {
    _cellFrame = std::move(cellFrame);
    if (!_cellFrame || !_cellFrame->status()) return;
    const ThemeActivitiesModel& model = *_cellFrame->status();
    _timeLB->setText(model.time);
    kit::ImageDownloader::shared().setImageWithURL(_image, model.cover);
    // Two leading spaces keep the title off the strip's left edge.
    _titleLB->setText("  " + model.title);
    _contentLB->setText(model.content);
    placeSubviews();
}

// Needs a non-null _cellFrame; it is called only from setCellFrame, after that check.
void ThemeActivitiesTableViewCell::placeSubviews() {
    _timeLB->setFrame(_cellFrame->timeRect());
    _control->setFrame(_cellFrame->bottomRect());
    _image->setFrame(_cellFrame->coverRect());
    _titleLB->setFrame(_cellFrame->titleRect());
    _contentLB->setFrame(_cellFrame->contentRect());
    _lineLB->setFrame(_cellFrame->lineRect());
    _lableLB->setFrame(_cellFrame->labelRect());
    _arrow->setFrame(_cellFrame->arrowRect());
}

}  // namespace kelvora
