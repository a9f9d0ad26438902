/*
 * Builds one shipping-message row: a centred time label across the top, then a white card with the
 * state, the goods picture with a count band over its bottom, the content text beside the picture,
 * a hairline and a "more" line with an arrow. didCreate lays out fixed frames from the screen
 * width and ratio() and calls makeCard once. setSourceDic later fills the labels and starts the
 * picture download from one message's fields. Every size scales with ratio(), so rowHeight and the
 * frames stay in step.
 */
#include "ordering/LogisticsAssistantTableViewCell.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"

namespace kelvora {

// 390 units is the 72-unit time band plus the 312-unit card plus a 6-unit gap below it, all scaled
// by ratio().
double LogisticsAssistantTableViewCell::rowHeight() { return 390 * ratio(); }

void LogisticsAssistantTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setBackgroundColor(kit::Color::clearColor());
    contentView()->setBackgroundColor(kit::Color::clearColor());
    const double r = ratio();
    const double w = kit::Screen::main().width();
    _timeLB = Palette::label(12, kit::Color::fromWhite(0.4));
    _timeLB->setTextAlignment(kit::TextAlignment::Center);
    _timeLB->setFrame({0, 0, w, 72 * r});
    contentView()->addSubview(_timeLB);
    _control = kit::make<kit::Control>(kit::Rect{30 * r, 72 * r, w - 60 * r, 312 * r});
    _control->setBackgroundColor(kit::Color::whiteColor());
    // With interaction off, taps on the card reach the cell, so the table's row selection handles
    // them.
    _control->setUserInteractionEnabled(false);
    contentView()->addSubview(_control);
    // The card is inset 30 units on each side, so its width is the screen width less 60 scaled
    // units.
    makeCard(w - 60 * r);
}

void LogisticsAssistantTableViewCell::makeCard(double cardWidth) {
    const double r = ratio();
    const double s = 30 * r, t = 20 * r;
    _statusLB = Palette::label(15, Palette::grey02());
    _statusLB->setFrame({t, 0, cardWidth - 2 * t, 92 * r});
    _image = kit::make<kit::ImageView>(kit::Rect{t, 92 * r, 120 * r, 120 * r});
    _image->setContentMode(kit::ContentMode::ScaleAspectFill);
    _image->setClipsToBounds(true);
    const kit::Rect picture = _image->frame();
    _contentLB = Palette::label(14, kit::Color::fromWhite(0.4));
    _contentLB->setNumberOfLines(0);
    // The content label starts t to the right of the picture and ends t short of the card edge,
    // with the picture's top and height. With ratio 1 on a 375-wide screen the card is 315 wide
    // and the picture ends at 140, so the label runs from 160 with width 135.
    _contentLB->setFrame({picture.maxX() + t, picture.y(), cardWidth - picture.maxX() - 2 * t, picture.height()});
    _numLB = Palette::label(12, kit::Color::whiteColor());
    _numLB->setTextAlignment(kit::TextAlignment::Center);
    _numLB->setBackgroundColor(kit::Color::fromWhite(0, 0.65));
    // The count band is the bottom 40 units of the picture and is drawn over it, since it is added
    // after the image.
    _numLB->setFrame({picture.x(), picture.maxY() - 40 * r, picture.width(), 40 * r});
    auto separator = Palette::hairlineView({0, picture.maxY() + s, cardWidth, 0.5});
    auto more = Palette::label(12, kit::Color::fromWhite(0.4));
    more->setText("查看详情");
    more->setFrame({t, separator->frame().maxY(), cardWidth - 2 * t, 70 * r});
    // The arrow is a fixed 7 points wide, placed t from the card's right edge and as tall as the
    // "more" row.
    auto arrow = kit::make<kit::ImageView>(kit::Rect{cardWidth - t - 7, more->frame().y(), 7, more->frame().height()});
    arrow->setImage(kit::Image::named("arrow_gray_right"));
    arrow->setContentMode(kit::ContentMode::ScaleAspectFit);
    // The order of addition sets stacking: later views draw over earlier ones.
    for (const std::shared_ptr<kit::View>& view : std::initializer_list<std::shared_ptr<kit::View>>{
             _statusLB, _image, _contentLB, _numLB, separator, more, arrow}) {
        _control->addSubview(view);
    }
}

void LogisticsAssistantTableViewCell::setSourceDic(const kit::Value& message) {
    _sourceDic = message;
    _timeLB->setText(message["send_time"].stringValue());
    _statusLB->setText(message["order_state"].stringValue());
    // The placeholder shows until the download sets the real picture on the given image view.
    kit::ImageDownloader::shared().setImageWithURL(_image, message["order_image"].stringValue(),
                                                   kit::Image::named("placeholder_small"));
    _contentLB->setText(message["order_content"].stringValue());
    // The count from the message is wrapped in fixed text before and after it.
    _numLB->setText("共" + message["order_num"].stringValue() + "件");
}

}  // namespace kelvora
