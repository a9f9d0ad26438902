/*
 * Draws one step of a tracking time line. didCreate makes the labels, dot, line and icon once.
 * setCellFrame then applies the text and the precomputed rects from an SBLogisticsTrackFrame, and
 * setIndexPath picks the marker for the row.
 */
#include "ordering/LogisticsTrackTableViewCell.h"

#include "core/Palette.h"
#include "kit/ui/Make.h"

namespace kelvora {

void LogisticsTrackTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    _titleLB = Palette::label(15, Palette::grey02());
    _titleLB->setNumberOfLines(0);
    _timeLB = Palette::label(14, Palette::grey06());
    _point = kit::make<kit::Label>();
    _point->setBackgroundColor(kit::Color::fromWhite(0.8, 1));
    _point->setCornerRadius(2.5);
    _line = kit::make<kit::Label>();
    _line->setBackgroundColor(Palette::hairline());
    _icon = kit::make<kit::ImageView>();
    _icon->setImage(kit::Image::named("icon_logisticsTrack"));
    for (const std::shared_ptr<kit::View>& view : std::initializer_list<std::shared_ptr<kit::View>>{
             _titleLB, _timeLB, _point, _line, _icon}) {
        contentView()->addSubview(view);
    }
}

void LogisticsTrackTableViewCell::setCellFrame(std::shared_ptr<SBLogisticsTrackFrame> cellFrame) {
    // The frame object is kept by the cell; every rect below comes from it, and none is computed
    // here.
    _cellFrame = std::move(cellFrame);
    _titleLB->setText(_cellFrame->status()->title);
    _titleLB->setFrame(_cellFrame->titleRect());
    _timeLB->setText(_cellFrame->status()->time);
    _timeLB->setFrame(_cellFrame->timeRect());
    _line->setFrame(_cellFrame->lineRect());
    _point->setFrame(_cellFrame->pointRect());
    _icon->setFrame(_cellFrame->iconRect());
}

void LogisticsTrackTableViewCell::setIndexPath(const kit::IndexPath& indexPath) {
    // Row 0 shows the icon and hides the dot, and every other row does the reverse, so a reused
    // cell never shows both.
    _icon->setHidden(indexPath.row != 0);
    _point->setHidden(indexPath.row == 0);
}

}  // namespace kelvora
