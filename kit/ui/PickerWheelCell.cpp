/*
 * A clear row that cannot be selected; its centred title fills the content view less the padding
 * on each side and shrinks its font to as little as half to fit. PickerWheel sets the title's
 * text, font and colour.
 */
#include "kit/ui/PickerWheelCell.h"

#include <algorithm>

#include "kit/ui/Label.h"

namespace kit {

PickerWheelCell::PickerWheelCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {}

void PickerWheelCell::didCreate() {
    TableViewCell::didCreate();
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::clearColor());  // the picker's own band shows through
    auto title = textLabel();
    title->setTextAlignment(TextAlignment::Center);
    title->setAdjustsFontSizeToFitWidth(true);
    title->setMinimumScaleFactor(0.5);
}

void PickerWheelCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    Rect content = contentView()->bounds();
    // The max keeps the width from going negative in a row narrower than twice the padding.
    textLabel()->setFrame({padding, 0, std::max(0.0, content.width() - 2 * padding), content.height()});
}

}  // namespace kit
