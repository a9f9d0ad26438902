/*
 * A profile row cell that builds its "头像" title and a round avatar picture once on creation, and
 * positions the picture again on every layout.
 */
#include "account/AvatarTabelViewCell.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"

namespace kelvora {

void AvatarTabelViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    textLabel()->setText("头像");
    textLabel()->setFont(Palette::font(14));
    textLabel()->setTextColor(Palette::grey02());
    _avatar = kit::make<kit::ImageView>();
    _avatar->setClipsToBounds(true);
    _avatar->setContentMode(kit::ContentMode::ScaleAspectFill);
    _avatar->setImage(kit::Image::named("avatar_normal"));
    contentView()->addSubview(_avatar);
}

// The picture sits at the right end of the row, 120 design points square.
void AvatarTabelViewCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    double side = 120 * ratio();
    kit::Rect content = contentView()->bounds();
    // The picture is centred vertically, 10 points from the right edge. With r = 0.5 in a
    // 375-wide, 80-high content view, the frame is 305, 10, 60, 60 and the corner radius is 30,
    // which with clipping makes a circle.
    _avatar->setFrame({content.width() - side - 10, (content.height() - side) / 2, side, side});
    _avatar->setCornerRadius(side / 2);
}

}  // namespace kelvora
