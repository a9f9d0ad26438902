/*
 * Builds the store row's round picture and two labels once after creation, then refills them from
 * a store record on each configure call.
 */
#include "catalogue/NormalBigTableViewCell.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"

namespace kelvora {

NormalBigTableViewCell::NormalBigTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {}

void NormalBigTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    initSubview();
}

void NormalBigTableViewCell::initSubview() {
    const double r = ratio();
    const double W = kit::Screen::main().width();
    _icon = kit::make<kit::ImageView>(kit::Rect(30 * r, 20 * r, 100 * r, 100 * r));
    _icon->setContentMode(kit::ContentMode::ScaleAspectFill);
    // A corner radius of half the height on a square frame turns the picture into a circle.
    _icon->setCornerRadius(_icon->frame().height() / 2);
    _icon->setClipsToBounds(true);
    addSubview(_icon);
    double x = _icon->frame().maxX() + 30 * r;
    _titleLable = Palette::label(16, Palette::grey02());
    // The label column starts 30 points right of the picture and ends 30 points before the screen
    // edge; with r 1 and W 375 it starts at 160 and is 185 wide.
    _titleLable->setFrame(kit::Rect(x, _icon->frame().y(), W - _icon->frame().maxX() - 60 * r, 50 * r));
    addSubview(_titleLable);
    _infoLabel = Palette::label(14, Palette::grey04());
    // The info label sits directly under the title with the same x and width.
    _infoLabel->setFrame(kit::Rect(x, _titleLable->frame().maxY(), _titleLable->frame().width(), 50 * r));
    addSubview(_infoLabel);
}

void NormalBigTableViewCell::configWithNormalBigTableViewCell(const kit::Value& record) {
    kit::ImageDownloader::shared().setImageWithURL(_icon, record["store_avatar"].stringValue(), kit::Image());
    _titleLable->setText(record["store_name"].stringValue());
    _infoLabel->setText(record["area_info"].stringValue() + "/粉丝：" + record["store_collect"].stringValue());
}

}  // namespace kelvora
