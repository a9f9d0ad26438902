/*
 * Builds a goods row and fills it from a goods record. didCreate lays out fixed frames scaled by
 * ratio() and the screen width, and hooks the heart and buy buttons to this cell. setSourceDic
 * loads the picture, fills the texts and sizes the title to its text, capped at two lines. The
 * heart goes through FavouriteQueue with the goods id; buy asks for login first and only then
 * tells the delegate.
 */
#include "media/VideoOutletGoodsTableViewCell.h"

#include <algorithm>

#include "account/LoginState.h"
#include "core/AppDelegate.h"
#include "core/Notifications.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/WeakAction.h"
#include "media/DetailText.h"
#include "core/FavouriteQueue.h"
#include "media/RowButtons.h"

namespace kelvora {

namespace {

constexpr double kTitleLimit = 40;  // points: two lines of the name at the most

}  // namespace

// At ratio 0.5 a row is 160 points high.
double VideoOutletGoodsTableViewCell::rowHeight() { return 320 * ratio(); }

void VideoOutletGoodsTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    double r = ratio();
    double screen = kit::Screen::main().width();
    // Width left for the texts beside the picture; a 375-point screen at ratio 0.5 gives 375 − 172
    // = 203.
    _contentWidth = screen - 344 * r;
    _image = kit::make<kit::ImageView>(kit::Rect{30 * r, 30 * r, 260 * r, 260 * r});
    _image->setContentMode(kit::ContentMode::ScaleAspectFill);
    _image->setClipsToBounds(true);
    _titleLB = Palette::label(14, Palette::grey04());
    _titleLB->setTextAlignment(kit::TextAlignment::Center);
    _titleLB->setNumberOfLines(2);
    _titleLB->setLineBreakMode(kit::LineBreakMode::Clip);
    double priceHeight = DetailText::size("¥", 18, 0).height;
    // The image's right edge is 290r, so the price starts at 314r; at ratio 0.5 that is x = 157
    // with width (203 − 20) / 2 = 91.5.
    _priceLB = kit::make<kit::Label>(kit::Rect{_image->frame().maxX() + 24 * r, 135 * r, (_contentWidth - 20) / 2, priceHeight});
    _priceLB->setFont(kit::Font::boldSystemFont(18));
    _priceLB->setTextColor(Palette::accent());
    _priceLB->setTextAlignment(kit::TextAlignment::Right);
    kit::Rect price = _priceLB->frame();
    _lastPriceLB = Palette::label(14, Palette::grey06());
    // The struck reference price takes the price label's size and sits 20 points to its right.
    _lastPriceLB->setFrame(kit::Rect{price.maxX() + 20, price.minY(), price.width(), price.height()});
    _buyBT = RowButtons::buy();
    _buyBT->setFrame(kit::Rect{screen - 210 * r, 215 * r, 180 * r, 56 * r});
    _buyBT->addAction(kit::weakAction(*this, &VideoOutletGoodsTableViewCell::buyButtonDidClicked),
                      kit::ControlEvent::TouchUpInside);
    kit::Rect buy = _buyBT->frame();
    // The heart is a square as tall as the buy button, 45r to its left; at ratio 0.5 the buy
    // button is at x 270 and 28 high, so the heart sits at x 219.5.
    _collectionBT = RowButtons::heart(kit::Rect{buy.minX() - buy.height() - 45 * r, buy.minY(), buy.height(), buy.height()});
    _collectionBT->addAction(kit::weakAction(*this, &VideoOutletGoodsTableViewCell::collectionButtonDidClicked),
                             kit::ControlEvent::TouchUpInside);
    for (const std::shared_ptr<kit::View>& view : std::initializer_list<std::shared_ptr<kit::View>>{
             _image, _titleLB, _priceLB, _lastPriceLB, _buyBT, _collectionBT}) {
        contentView()->addSubview(view);
    }
}

void VideoOutletGoodsTableViewCell::setSourceDic(const kit::Value& sourceDic) {
    _sourceDic = sourceDic;
    kit::ImageDownloader::shared().setImageWithURL(_image, sourceDic["goods_image"].stringValue());
    std::string name = sourceDic["goods_name"].stringValue();
    kit::AttributedString title(name, Palette::font(14));
    _titleLB->setAttributedText(title);
    // An empty name gives a zero-height title instead of measuring empty text.
    double height = name.empty() ? 0 : DetailText::size(name, 14, _contentWidth).height;
    kit::Rect image = _image->frame();
    // The title starts at the picture's top; a name taller than 40 points is clipped by the
    // label's Clip break mode.
    _titleLB->setFrame(kit::Rect{image.maxX() + 24 * ratio(), image.minY(), _contentWidth, std::min(height, kTitleLimit)});
    _priceLB->setText(DetailText::price(sourceDic["goods_price"]));
    _lastPriceLB->setAttributedText(DetailText::struckThrough(DetailText::price(sourceDic["goods_marketprice"])));
    // The heart shows the record's fav_goods state until the user toggles it.
    _collectionBT->setSelected(sourceDic["fav_goods"].boolValue());
}

// Anyone may mark a goods: a logged-out user's request meets the server's login answer.
void VideoOutletGoodsTableViewCell::collectionButtonDidClicked() {
    std::weak_ptr<VideoOutletGoodsTableViewCell> weakSelf = std::static_pointer_cast<VideoOutletGoodsTableViewCell>(shared_from_this());
    // The last argument lets the queue learn, when a reply arrives, which goods this row shows by
    // then, which may differ on a reused row; a freed cell gives an empty id.
    FavouriteQueue::shared().toggleButton(_collectionBT, "1", _sourceDic["goods_id"].stringValue(), kLoveGoodsNotification, [weakSelf] {
        auto self = weakSelf.lock();
        return self ? self->shownGoodsID() : std::string();
    });
}

void VideoOutletGoodsTableViewCell::buyButtonDidClicked() {
    // When logged out the login screen opens and the delegate hears nothing.
    if (!LoginState::isLoggedIn()) {
        Utility::showLogin();
        return;
    }
    if (auto target = delegate()) target->videoOutletGoodsTableViewCellAtBuy(_sourceDic["goods_id"].stringValue());
}

}  // namespace kelvora
