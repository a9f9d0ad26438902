/*
 * Builds one goods row: the picture on the left, up to two lines of name and the spec to its
 * right, and a comment-state button at the bottom right. setSourceDic fills the row from one
 * record of the order's goods list.
 */
#include "ordering/CommentGoodsTableViewCell.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"

namespace kelvora {

void CommentGoodsTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    const double r = ratio();
    const double w = kit::Screen::main().width();
    _goodsIMG = kit::make<kit::ImageView>(kit::Rect{30 * r, 20 * r, 150 * r, 150 * r});
    _goodsIMG->setContentMode(kit::ContentMode::ScaleAspectFill);
    _goodsIMG->setClipsToBounds(true);
    const kit::Rect picture = _goodsIMG->frame();
    _goodsNameLB = Palette::label(12, Palette::grey02());
    _goodsNameLB->setNumberOfLines(2);
    // The name runs from 20 * r right of the picture to 30 * r from the screen edge. With r = 0.5
    // and w = 375 it starts at x = 100 and is 260 wide.
    _goodsNameLB->setFrame({picture.maxX() + 20 * r, 20 * r, w - picture.maxX() - 20 * r - 30 * r, 50});
    _goodsInfoLB = Palette::label(12, Palette::grey06());
    // Bottom-aligned with the picture.
    _goodsInfoLB->setFrame({_goodsNameLB->frame().x(), picture.maxY() - 15, 100, 15});
    _publishClick = kit::make<kit::Button>(
        kit::Rect{_goodsNameLB->frame().maxX() - 150 * r, picture.maxY() - 54 * r, 150 * r, 54 * r});
    _publishClick->setTitleColor(Palette::accent());
    // The disabled state uses the same accent color as the normal state.
    _publishClick->setTitleColor(Palette::accent(), kit::ControlState::Disabled);
    _publishClick->titleLabel()->setFont(Palette::font(12));
    _publishClick->setCornerRadius(4);
    _publishClick->setBorderWidth(0.5);
    _publishClick->setBorderColor(Palette::accent());
    // The button takes no touches. Taps reach the row, and the list's didSelectRow decides what to
    // do by evaluation_state.
    _publishClick->setUserInteractionEnabled(false);
    for (const std::shared_ptr<kit::View>& view : std::initializer_list<std::shared_ptr<kit::View>>{
             _goodsIMG, _goodsNameLB, _goodsInfoLB, _publishClick}) {
        contentView()->addSubview(view);
    }
}

void CommentGoodsTableViewCell::setSourceDic(const kit::Value& goods) {
    kit::ImageDownloader::shared().setImageWithURL(_goodsIMG, goods["goods_image"].stringValue(),
                                                   kit::Image::named("placeholder_small"));
    _goodsNameLB->setText(goods["goods_name"].stringValue());
    _goodsInfoLB->setText(goods["goods_spec"].stringValue());
    bool commented = goods["evaluation_state"].intValue() != 0;
    _publishClick->setTitle(commented ? "已评论" : "发表评论");
    // Disabling only changes the look; the list checks evaluation_state itself.
    _publishClick->setEnabled(!commented);
}

}  // namespace kelvora
