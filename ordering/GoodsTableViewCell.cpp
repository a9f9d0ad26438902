/*
 * Shows one goods line from a precomputed frame object. didCreate makes every subview once, and
 * configWithGoodsTableViewCell places each one from the frame's rectangles and fills it from the
 * frame's goods model. The edit flag picks between the stepper and the info and count labels, the
 * frame's operation flag shows or hides the check box, and the promotion row shows only when the
 * model has activity info. The cell acts as the promotion row's delegate. It forwards that row's
 * taps, along with its own check box, picture and stepper taps, to the GoodsTableDelegate,
 * identifying the line by the model's goods ID.
 */
#include "ordering/GoodsTableViewCell.h"

#include "core/Palette.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/Make.h"
#include "kit/ui/WeakAction.h"

namespace kelvora {

namespace {

std::shared_ptr<kit::Label> label(double size, const kit::Color& colour, kit::TextAlignment alignment) {
    auto made = Palette::label(size, colour);
    made->setTextAlignment(alignment);
    return made;
}

}  // namespace

void GoodsTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto self = std::static_pointer_cast<GoodsTableViewCell>(shared_from_this());
    _rowView = kit::make<GoodsRowView>();
    // The cell itself receives the row's taps, through its goodsRow override.
    _rowView->setDelegate(self);
    contentView()->addSubview(_rowView);
    makeButtons();
    makeLabels();
    makeStepper();
}

void GoodsTableViewCell::makeButtons() {
    auto self = std::static_pointer_cast<GoodsTableViewCell>(shared_from_this());
    _checkButton = kit::make<kit::Button>();
    _checkButton->setImage(kit::Image::named("button_check_normal"));
    _checkButton->setImage(kit::Image::named("button_check_selected"), kit::ControlState::Selected);
    _checkButton->addAction(kit::weakAction(self, &GoodsTableViewCell::checkSingleClick),
                            kit::ControlEvent::TouchUpInside);
    contentView()->addSubview(_checkButton);
    _pictureView = kit::make<kit::ImageView>();
    _pictureView->setContentMode(kit::ContentMode::ScaleAspectFill);
    _pictureView->setClipsToBounds(true);
    contentView()->addSubview(_pictureView);
    _pictureButton = kit::make<kit::Button>();
    _pictureButton->setBackgroundColor(kit::Color::clearColor());
    _pictureButton->addAction(kit::weakAction(self, &GoodsTableViewCell::clickImageButton),
                              kit::ControlEvent::TouchUpInside);
    contentView()->addSubview(_pictureButton);
}

void GoodsTableViewCell::makeLabels() {
    _titleLabel = label(12, Palette::grey02(), kit::TextAlignment::Left);
    _titleLabel->setNumberOfLines(2);
    _priceLabel = label(13, Palette::accent(), kit::TextAlignment::Right);
    _priceLabel->setFont(kit::Font::boldSystemFont(13));
    _infoLabel = label(12, Palette::grey06(), kit::TextAlignment::Left);
    _numLabel = label(12, Palette::grey06(), kit::TextAlignment::Right);
    _limitLabel = label(12, Palette::accent(), kit::TextAlignment::Center);
    _saleNoView = kit::make<kit::ImageView>();
    _saleNoView->setImage(kit::Image::named("icon_saleNo"));
    _saleNoView->setContentMode(kit::ContentMode::Center);
    for (const kit::View::Ptr& view :
         std::initializer_list<kit::View::Ptr>{_titleLabel, _priceLabel, _infoLabel, _numLabel, _limitLabel, _saleNoView}) {
        contentView()->addSubview(view);
    }
}

// The stepper changes its own number first; the owner hears of it and reloads.
void GoodsTableViewCell::makeStepper() {
    // The stepper blocks capture a weak pointer because the cell owns the stepper, and a strong
    // capture would keep the cell alive. rowID is read at tap time, so a reused cell reports its
    // current line.
    std::weak_ptr<GoodsTableViewCell> weakSelf = std::static_pointer_cast<GoodsTableViewCell>(shared_from_this());
    _countingView = kit::make<CountingNumView>();
    _countingView->setTapActionReduceBlock([weakSelf](const std::string& number) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (auto delegate = self->_delegate.lock()) delegate->reduceRowID(*self, number, self->rowID());
    });
    _countingView->setTapActionPlusBlock([weakSelf](const std::string& number) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (auto delegate = self->_delegate.lock()) delegate->plusRowID(*self, number, self->rowID());
    });
    contentView()->addSubview(_countingView);
}

void GoodsTableViewCell::configWithGoodsTableViewCell(std::shared_ptr<TBBaseGoodsFrame> cellFrame, bool edit) {
    _cellFrame = std::move(cellFrame);
    _edit = edit;
    // Without a frame or model, only the stored frame and edit flag change, and rowID then returns
    // an empty string.
    if (!_cellFrame || !_cellFrame->status()) return;
    const TBGoodsModel& model = *_cellFrame->status();
    _rowView->setHidden(!model.hasActivityInfo());
    if (model.hasActivityInfo()) {
        _rowView->setFrame(_cellFrame->activityInfoRect());
        _rowView->setSourceDic(model.activityInfo());
    }
    // Display mode has a zero check box; hidden too, so its picture cannot show at the corner.
    _checkButton->setFrame(_cellFrame->selectRect());
    _checkButton->setHidden(!_cellFrame->operation());
    _checkButton->setSelected(model.selected());
    _pictureView->setFrame(_cellFrame->imageRect());
    // A missing image URL is passed as an empty string, together with the placeholder image.
    kit::ImageDownloader::shared().setImageWithURL(_pictureView, model.imageURl().value_or(""),
                                                   kit::Image::named("placeholder_small"));
    _pictureButton->setFrame(_cellFrame->imageButtonRect());
    _titleLabel->setFrame(_cellFrame->goodTitleRect());
    _titleLabel->setText(model.goodTitle().value_or(""));
    _priceLabel->setFrame(_cellFrame->goodPriceRect());
    _priceLabel->setText(model.goodPrice().value_or(""));
    layOutQuantity(model);
    // The sold-out mark shows only when the model has no stock, and its frame is set only in that
    // case.
    _saleNoView->setHidden(model.isHasStock());
    if (!model.isHasStock()) _saleNoView->setFrame(_cellFrame->saleRect());
    // The limit label shows only when the limit number reads as nonzero; "5" gives "限购5件".
    bool limited = kit::Value(model.limitNum().value_or("")).intValue() != 0;
    _limitLabel->setHidden(!limited);
    if (limited) {
        _limitLabel->setFrame(_cellFrame->limitRect());
        _limitLabel->setText("限购" + *model.limitNum() + "件");
    }
}

void GoodsTableViewCell::layOutQuantity(const TBGoodsModel& model) {
    // Edit mode shows only the stepper and display mode only the info and "x n" labels, so one of
    // the two sets is always hidden.
    _infoLabel->setHidden(_edit);
    _numLabel->setHidden(_edit);
    _countingView->setHidden(!_edit);
    if (_edit) {
        _countingView->setFrame(_cellFrame->countingRect());
        // Each missing number reaches the stepper as an empty kit::Value instead of a string.
        _countingView->setCurrentNum(model.goodNum() ? kit::Value(*model.goodNum()) : kit::Value());
        _countingView->setLimitNum(model.limitNum() ? kit::Value(*model.limitNum()) : kit::Value());
        _countingView->setTotalNum(model.totalNum() ? kit::Value(*model.totalNum()) : kit::Value());
        return;
    }
    _infoLabel->setFrame(_cellFrame->goodInfoRect());
    _infoLabel->setText(model.goodInfo().value_or(""));
    _numLabel->setFrame(_cellFrame->goodNumRect());
    // A missing count shows as "x " alone; a count of "2" gives "x 2".
    _numLabel->setText("x " + model.goodNum().value_or(""));
}

// The goods ID of the current model, or empty when there is none; every delegate report uses it as
// the row ID.
std::string GoodsTableViewCell::rowID() const {
    if (!_cellFrame || !_cellFrame->status()) return {};
    return _cellFrame->status()->goodID().value_or("");
}

void GoodsTableViewCell::checkSingleClick() {
    // Toggles first, so the reported flag is the state now shown.
    _checkButton->setSelected(!_checkButton->isSelected());
    if (auto delegate = _delegate.lock()) delegate->select(*this, _checkButton->isSelected(), rowID());
}

void GoodsTableViewCell::clickImageButton() {
    if (auto delegate = _delegate.lock()) delegate->goodsID(*this, rowID());
}

// Passes the cell along with the promotion record, so the owner knows which line's row was tapped.
void GoodsTableViewCell::goodsRow(const kit::Value& promotion) {
    if (auto delegate = _delegate.lock()) delegate->activityDic(*this, promotion);
}

}  // namespace kelvora
