/*
 * Draws a store header: a check box at the left, the store name beside it, an own-shop mark after
 * the name and a hairline along the bottom. configWidthGoodsSectionView keeps the store record.
 * Depending on operation, it either shows the check box with its selection taken from storelist,
 * or hides it and moves the name to the margin. A tap toggles the box first and then reports the
 * new state with the record's store_id.
 */
#include "ordering/GoodsSectionView.h"

#include <limits>

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/WeakAction.h"

namespace kelvora {

namespace {
constexpr double kCheckWidth = 100;
constexpr double kHeaderHeight = 90;
constexpr double kMargin = 30;
constexpr double kMarkWidth = 49;
constexpr double kMarkHeight = 15;
}  // namespace

GoodsSectionView::GoodsSectionView(kit::Rect frame) : kit::View(frame) {}

void GoodsSectionView::didCreate() {
    kit::View::didCreate();
    const double r = ratio();
    setBackgroundColor(kit::Color::whiteColor());
    auto self = std::static_pointer_cast<GoodsSectionView>(shared_from_this());
    _checkButton = kit::make<kit::Button>(kit::Rect{0, 0, kCheckWidth * r, kHeaderHeight * r});
    _checkButton->setImage(kit::Image::named("button_check_normal"));
    _checkButton->setImage(kit::Image::named("button_check_selected"), kit::ControlState::Selected);
    _checkButton->addAction(kit::weakAction(self, &GoodsSectionView::checkSingleClick),
                            kit::ControlEvent::TouchUpInside);
    _nameLabel = Palette::label(15, Palette::grey02());
    _nameLabel->setNumberOfLines(2);
    _ownShopMark = kit::make<kit::ImageView>();
    _ownShopMark->setImage(kit::Image::named("icon_self"));
    addSubview(_checkButton);
    addSubview(_nameLabel);
    addSubview(_ownShopMark);
    addSubview(Palette::hairlineView({0, kHeaderHeight * r - 0.5, kit::Screen::main().width(), 0.5}));
}

void GoodsSectionView::configWidthGoodsSectionView(kit::Value store, bool operation) {
    _sourceDic = std::move(store);
    const double r = ratio();
    _checkButton->setHidden(!operation);
    // Selected exactly when storelist is 1; without operation, the selection is left as it was.
    if (operation) _checkButton->setSelected(_sourceDic["storelist"].intValue() == 1);
    std::string name = _sourceDic["store_name"].stringValue();
    // The label is as wide as the name measured on one line at 15 points, so the mark can follow
    // its right edge.
    double width = Utility::getTextString(&name, Palette::font(15), std::numeric_limits<float>::max()).width;
    // The check button's frame still supplies the name's y and height when the button is hidden;
    // only x falls back to the 30r margin.
    double x = operation ? _checkButton->frame().maxX() : kMargin * r;
    _nameLabel->setText(name);
    _nameLabel->setFrame({x, _checkButton->frame().y(), width, _checkButton->frame().height()});
    kit::Value ownShop = _sourceDic["is_own_shop"];
    // An absent is_own_shop counts as not own, and the mark's frame is updated only when the mark
    // shows.
    bool own = !ownShop.isAbsent() && ownShop.boolValue();
    _ownShopMark->setHidden(!own);
    if (own) {
        // Placed 20r to the right of the name and centred vertically on it.
        _ownShopMark->setFrame({_nameLabel->frame().maxX() + 20 * r, _nameLabel->frame().midY() - kMarkHeight / 2,
                                kMarkWidth, kMarkHeight});
    }
}

void GoodsSectionView::checkSingleClick() {
    _checkButton->setSelected(!_checkButton->isSelected());
    if (auto delegate = _delegate.lock()) {
        delegate->select(*this, _checkButton->isSelected(), _sourceDic["store_id"].stringValue());
    }
}

}  // namespace kelvora
