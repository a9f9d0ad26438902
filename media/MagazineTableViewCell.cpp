/*
 * Builds and fills one goods row of the article page. didCreate makes every subview once through
 * initSubview. setCellFrame stores the row's SABaseMagazineFrame, and when that frame has a model,
 * cellSettingView copies the model's texts onto the views and puts each view at the rect the frame
 * computed. The heart sends its toggle through FavouriteQueue. The buy button checks the login
 * before handing the goods id to the weakly held delegate. Because cells are reused, each fill
 * with a model sets every view again.
 */
#include "media/MagazineTableViewCell.h"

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
#include "kit/ui/WeakAction.h"
#include "media/DetailText.h"
#include "core/FavouriteQueue.h"
#include "media/RowButtons.h"

namespace kelvora {

namespace {


// The comment count and the heart: a small picture with the count beside it, left-aligned.
std::shared_ptr<kit::Button> countButton(const char* picture) {
    // The title inset, scaled by ratio(), moves the count to the right of the picture.
    auto button = kit::make<kit::Button>();
    button->titleLabel()->setFont(kit::Font::systemFont(14));
    button->setTitleColor(Palette::grey06());
    button->setImage(kit::Image::named(picture));
    button->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
    button->setTitleEdgeInsets(kit::EdgeInsets{0, 16 * ratio(), 0, 0});
    return button;
}

}  // namespace

void MagazineTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    initSubview();
}

void MagazineTableViewCell::initSubview() {
    _numberIcon = kit::make<kit::ImageView>();
    _numberIcon->setImage(kit::Image::named("icon_number"));
    _numberLB = Palette::label(12, kit::Color::whiteColor());
    _numberLB->setTextAlignment(kit::TextAlignment::Center);
    _titleLB = Palette::label(18, Palette::grey04());
    _contentLB = Palette::label(15, Palette::grey05());
    _contentLB->setNumberOfLines(0);
    _imageIMG = kit::make<kit::ImageView>();
    _priceLB = kit::make<kit::Label>();
    _priceLB->setFont(kit::Font::boldSystemFont(18));
    _priceLB->setTextColor(Palette::accent());
    _lastPriceLB = Palette::label(14, Palette::grey06());
    _commentBT = countButton("icon_comment_normal");
    _collectionBT = countButton("icon_love_video_normal");
    // setSelected(model.fav) in cellSettingView switches the heart to this picture.
    _collectionBT->setImage(kit::Image::named("icon_love_video_selected"), kit::ControlState::Selected);
    // A weak action, so the button does not keep the cell alive.
    _collectionBT->addAction(kit::weakAction(*this, &MagazineTableViewCell::collectionButtonDidClicked),
                             kit::ControlEvent::TouchUpInside);
    _buyBT = RowButtons::buy();
    _buyBT->addAction(kit::weakAction(*this, &MagazineTableViewCell::buyButtonDidClicked),
                      kit::ControlEvent::TouchUpInside);
    // Views are added in this order, so later ones lie on top; the number label lies over its
    // badge.
    for (const std::shared_ptr<kit::View>& view : std::initializer_list<std::shared_ptr<kit::View>>{
             _numberIcon, _numberLB, _titleLB, _contentLB, _imageIMG, _priceLB, _lastPriceLB, _commentBT,
             _collectionBT, _buyBT}) {
        contentView()->addSubview(view);
    }
}

void MagazineTableViewCell::setCellFrame(std::shared_ptr<SABaseMagazineFrame> cellFrame) {
    _cellFrame = std::move(cellFrame);
    // With no frame or no model, the views keep whatever they showed before.
    if (_cellFrame && _cellFrame->status()) cellSettingView();
}

void MagazineTableViewCell::cellSettingView() {
    const SABaseMagazineFrame& frame = *_cellFrame;
    const MagazineModel& model = *frame.status();
    // The badge and its number share one rect, so the centred number sits on the badge.
    _numberIcon->setFrame(frame.numberRect());
    _numberLB->setText(model.number);
    _numberLB->setFrame(frame.numberRect());
    _titleLB->setText(model.title);
    _titleLB->setFrame(frame.titleRect());
    _contentLB->setAttributedText(DetailText::paragraph(model.content));
    _contentLB->setFrame(frame.contentRect());
    // The picture is fetched by the shared downloader and set on this view when it arrives.
    kit::ImageDownloader::shared().setImageWithURL(_imageIMG, model.imageURL);
    _imageIMG->setFrame(frame.imageRect());
    _priceLB->setText(model.price);
    _priceLB->setFrame(frame.priceRect());
    _lastPriceLB->setAttributedText(DetailText::struckThrough(model.lastPrice));
    _lastPriceLB->setFrame(frame.lastPriceRect());
    _commentBT->setTitle(model.commentNum);
    _commentBT->setFrame(frame.commentRect());
    _collectionBT->setTitle(model.collectionNum);
    // The selected state shows the filled heart.
    _collectionBT->setSelected(model.fav);
    _collectionBT->setFrame(frame.collectionRect());
    _buyBT->setFrame(frame.buyRect());
}

// Anyone may mark a goods: a logged-out user's request meets the server's login answer.
void MagazineTableViewCell::collectionButtonDidClicked() {
    if (!_cellFrame || !_cellFrame->status()) return;
    std::weak_ptr<MagazineTableViewCell> weakSelf = std::static_pointer_cast<MagazineTableViewCell>(shared_from_this());
    // The last closure tells the queue which goods the row shows when it asks, or gives an empty
    // string once the cell is gone.
    FavouriteQueue::shared().toggleButton(_collectionBT, "1", _cellFrame->status()->goodID, kLoveGoodsNotification, [weakSelf] {
        auto self = weakSelf.lock();
        return self ? self->shownGoodsID() : std::string();
    });
}

void MagazineTableViewCell::buyButtonDidClicked() {
    // A logged-out user gets the login screen, and the delegate is not called.
    if (!LoginState::isLoggedIn()) {
        Utility::showLogin();
        return;
    }
    auto target = delegate();
    // The delegate is held weakly and may already be gone, in which case the tap does nothing.
    if (target && _cellFrame && _cellFrame->status()) target->magazineOutletGoodsTableViewCellAtBuy(_cellFrame->status()->goodID);
}

}  // namespace kelvora
