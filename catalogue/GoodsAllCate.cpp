/*
 * Builds the switcher's panel in foldsView: a title row with the arrow and a hairline, then rows
 * of four floor buttons below it. setSourceArr lays out the buttons and sizes the panel to sit
 * above the view's top; setIndex and titleClick move the shared indicator through
 * FloorTitleButton, and titleClick also reports the index and hides the panel.
 */
#include "catalogue/GoodsAllCate.h"

#include "catalogue/FloorTitleButton.h"
#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/foundation/Weakly.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {
constexpr double kRowHeight = 44;
constexpr int kPerRow = 4;
}  // namespace

void GoodsAllCate::didCreate() {
    BaseView::didCreate();
    double W = kit::Screen::main().width();
    auto panel = foldsView();
    // The panel starts one row above the top, which is its height until setSourceArr resizes it.
    panel->setFrame(kit::Rect(0, -kRowHeight, W, kRowHeight));
    auto self = std::static_pointer_cast<GoodsAllCate>(shared_from_this());
    _arrowButton = kit::make<kit::Button>(kit::Rect(W - 119 * ratio(), 0, 119 * ratio(), kRowHeight));
    _arrowButton->setImage(kit::Image::named("shades_arrow"));
    _arrowButton->setImage(kit::Image::named("shades_arrow"), kit::ControlState::Highlighted);
    _arrowButton->addAction(kit::weakly(self, &GoodsAllCate::hide), kit::ControlEvent::TouchUpInside);
    panel->addSubview(_arrowButton);
    auto title = Palette::label(14, Palette::grey02());
    title->setFrame(kit::Rect(15, 0, 200, kRowHeight));
    title->setText("切换楼层");
    panel->addSubview(title);
    panel->addSubview(Palette::hairlineView(kit::Rect(0, kRowHeight - 0.5, W, 0.5)));
    _indicator = FloorTitleButton::makeIndicator();
    panel->addSubview(_indicator);
}

// The panel is as high as its last button's bottom plus one row per row after the first.
void GoodsAllCate::setSourceArr(const kit::Value& sourceArr) {
    _sourceArr = sourceArr.isArray() ? sourceArr : kit::Value::array();
    double W = kit::Screen::main().width();
    double width = W / kPerRow;
    auto self = std::static_pointer_cast<GoodsAllCate>(shared_from_this());
    for (std::size_t i = 0; i < _sourceArr.count(); ++i) {
        // Entry i goes to column i % 4 and row i / 4 under the title row: on a 375-wide screen
        // entry 5 gets x 93.75 and y 88.
        kit::Rect frame((i % kPerRow) * width, kRowHeight + static_cast<double>(i / kPerRow) * kRowHeight, width, kRowHeight);
        auto button = FloorTitleButton::make(_sourceArr[i], static_cast<int>(i), frame);
        button->addAction(kit::weakly(self, &GoodsAllCate::titleClick), kit::ControlEvent::TouchUpInside);
        foldsView()->addSubview(button);
        _buttons.push_back(button);
    }
    double height = kRowHeight;
    if (!_buttons.empty()) {
        double lastRow = static_cast<double>((_buttons.size() - 1) / kPerRow);
        // Six entries end at 132 with last row 1, so the panel is 176 high and is placed 176 above
        // the top.
        height = _buttons.back()->frame().maxY() + kRowHeight * lastRow;
    }
    foldsView()->setFrame(kit::Rect(0, -height, W, height));
    _indicator->setHidden(_buttons.empty());
    // With no buttons this changes nothing, and the indicator stays hidden.
    setIndex(0);
}

void GoodsAllCate::setIndex(long index) { FloorTitleButton::choose(_buttons, *_indicator, index, _index); }

void GoodsAllCate::titleClick(kit::Control& sender) {
    // The indicator moves before the index is reported, and the panel hides last.
    setIndex(sender.tag());
    if (_tapActionClickCate) _tapActionClickCate(sender.tag());
    hide();
}

}  // namespace kelvora
