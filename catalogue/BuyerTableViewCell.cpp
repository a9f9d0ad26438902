/*
 * Builds the store card's views once, when the cell is created, and fills them each time a frame
 * is assigned. initSubview puts every subview inside the white bottom view; setCellFrame stores
 * the shared frame, and cellSettingView copies its rects and the model's texts and images onto
 * those views. A reused cell therefore shows whichever row it was last given.
 */
#include "catalogue/BuyerTableViewCell.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"

namespace kelvora {

namespace {
constexpr const char* kPlaceholder = "placeholder_small";
}

BuyerTableViewCell::BuyerTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {}

// Runs the base setup first, then clears the cell's own background so that only the white bottom
// view shows as the card.
void BuyerTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setBackgroundColor(kit::Color::clearColor());
    initSubview();
}

// Every label this returns is centred and already a child of the bottom view; callers that need
// another alignment, such as the sign label, change it afterwards.
std::shared_ptr<kit::Label> BuyerTableViewCell::addLabel(double size, const kit::Color& color) {
    auto label = Palette::label(size, color);
    label->setTextAlignment(kit::TextAlignment::Center);
    _bottomView->addSubview(label);
    return label;
}

void BuyerTableViewCell::initSubview() {
    _bottomView = kit::make<kit::View>();
    _bottomView->setBackgroundColor(kit::Color::whiteColor());
    addSubview(_bottomView);
    _recommendImage = kit::make<kit::ImageView>(kit::Image::named("icon_left_recommend"));
    _bottomView->addSubview(_recommendImage);
    _avatarImage = kit::make<kit::ImageView>();
    _avatarImage->setClipsToBounds(true);
    _avatarImage->setCornerRadius(50 * ratio());
    _bottomView->addSubview(_avatarImage);
    _nameLable = addLabel(16, Palette::grey02());
    _sumLabel = addLabel(14, Palette::grey04());
    _signLabel = addLabel(14, Palette::grey06());
    _signLabel->setNumberOfLines(0);
    _signLabel->setTextAlignment(kit::TextAlignment::Natural);
    for (int k = 0; k < BuyerModel::goodsCount; ++k) {
        _goodsImage[k] = kit::make<kit::ImageView>();
        _goodsImage[k]->setContentMode(kit::ContentMode::ScaleAspectFill);
        _goodsImage[k]->setClipsToBounds(true);
        _bottomView->addSubview(_goodsImage[k]);
        _priceLabel[k] = addLabel(14, Palette::grey02());
    }
    _messageLabel = addLabel(12, kit::Color::whiteColor());
    _messageLabel->setBackgroundColor(kit::Color::fromRGB(243, 105, 75));
}

void BuyerTableViewCell::setCellFrame(std::shared_ptr<SABaseBuyerFrame> cellFrame) {
    _cellFrame = std::move(cellFrame);
    cellSettingView();
}

void BuyerTableViewCell::cellSettingView() {
    // Nothing is laid out until both a frame and its model are present, so a cell given a null
    // frame keeps what it showed before.
    if (!_cellFrame || !_cellFrame->status()) return;
    const SABaseBuyerFrame& frame = *_cellFrame;
    const BuyerModel& model = *frame.status();
    _bottomView->setFrame(frame.bottomViewRect());
    _recommendImage->setFrame(frame.recommendRect());
    _recommendImage->setHidden(!model.recommend());
    _avatarImage->setFrame(frame.avatarRect());
    kit::ImageDownloader::shared().setImageWithURL(_avatarImage, model.avatar(), kit::Image::named(kPlaceholder));
    _nameLable->setFrame(frame.nameRect());
    _nameLable->setText(model.name());
    _sumLabel->setFrame(frame.fromatRect());
    _sumLabel->setText(model.area() + " / 粉丝：" + model.funsNum());
    _signLabel->setFrame(frame.signRect());
    _signLabel->setText(model.sign());
    // The hidden flags are set on every pass, so a cell reused from a store with three goods hides
    // slots 1 and 2 for a store with one. An absent slot keeps its old frame, image and price, but
    // they stay hidden.
    for (int k = 0; k < BuyerModel::goodsCount; ++k) {
        bool shown = model.hasGoods(k);
        _goodsImage[k]->setHidden(!shown);
        _priceLabel[k]->setHidden(!shown);
        if (!shown) continue;
        _goodsImage[k]->setFrame(frame.imageRect(k));
        kit::ImageDownloader::shared().setImageWithURL(_goodsImage[k], model.imageUrl(k), kit::Image::named(kPlaceholder));
        _priceLabel[k]->setFrame(frame.priceRect(k));
        _priceLabel[k]->setText(model.price(k));
    }
    _messageLabel->setFrame(frame.messageRect());
    _messageLabel->setText(model.message());
}

}  // namespace kelvora
