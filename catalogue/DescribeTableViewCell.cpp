#include "catalogue/DescribeTableViewCell.h"

#include "kit/ui/Label.h"
#include "kit/ui/Make.h"

namespace kelvora {

void DescribeTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    _keyLB = kit::make<kit::Label>();
    _keyLB->setFont(kit::Font::named("STHeitiSC-Light", 12));
    _keyLB->setTextColor(kit::Color::fromRGB(51, 51, 51));
    _valueLB = kit::make<kit::Label>();
    _valueLB->setFont(kit::Font::named("STHeitiSC-Light", 12));
    _valueLB->setTextColor(kit::Color::fromRGB(239, 72, 36));
    _valueLB->setNumberOfLines(0);
    contentView()->addSubview(_keyLB);
    contentView()->addSubview(_valueLB);
}

void DescribeTableViewCell::setCellFrame(const std::shared_ptr<SABaseDescribeFrame>& cellFrame) {
    if (!cellFrame || !cellFrame->stauts()) return;
    _keyLB->setText(cellFrame->stauts()->key());
    _keyLB->setFrame(cellFrame->keyRect());
    _valueLB->setText(cellFrame->stauts()->value());
    _valueLB->setFrame(cellFrame->valueRect());
}

}  // namespace kelvora
