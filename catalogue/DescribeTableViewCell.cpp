/*
 * Makes the two labels once when the cell is created, then fills their texts and rectangles from
 * the layout frame on each setCellFrame call.
 */
#include "catalogue/DescribeTableViewCell.h"

#include "core/Palette.h"
#include "kit/ui/Label.h"

namespace kelvora {

void DescribeTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    _keyLB = Palette::label(12, Palette::grey02());
    _valueLB = Palette::label(12, Palette::accent());
    // Zero lines lets a long value wrap to the height the layout frame gives it.
    _valueLB->setNumberOfLines(0);
    contentView()->addSubview(_keyLB);
    contentView()->addSubview(_valueLB);
}

void DescribeTableViewCell::setCellFrame(const std::shared_ptr<SABaseDescribeFrame>& cellFrame) {
    // Without a frame or its record nothing changes, so a reused cell keeps its earlier texts.
    if (!cellFrame || !cellFrame->stauts()) return;
    _keyLB->setText(cellFrame->stauts()->key());
    _keyLB->setFrame(cellFrame->keyRect());
    _valueLB->setText(cellFrame->stauts()->value());
    _valueLB->setFrame(cellFrame->valueRect());
}

}  // namespace kelvora
