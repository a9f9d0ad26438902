/*
 * Builds a three-tab bar across the screen width with a hairline above and below and an accent
 * underline sized to the first title. Each tab's tap reaches buttonClick through a weak reference
 * to this view. buttonClick moves the selection, slides the underline and reports the zero-based
 * tab index to the delegate. Tags start at firstTabTag, so a tag minus firstTabTag gives the
 * index. _lastSelectedIndex holds the selected tag and drives both deselection and the repeat-tap
 * check.
 */
#include "catalogue/GoodsDetailFooterView.h"

#include <limits>

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {

const char* const kTitles[] = {"图文详情", "规格参数", "商品评价"};

}  // namespace

GoodsDetailFooterView::GoodsDetailFooterView(kit::Rect frame) : kit::View(frame) {}

void GoodsDetailFooterView::didCreate() {
    setBackgroundColor(kit::Color::whiteColor());
    initSubView();
}

void GoodsDetailFooterView::initSubView() {
    double width = kit::Screen::main().bounds().width();
    // 88 design points scaled by ratio(); the controller gives the bar the same 88 * ratio()
    // height.
    double tabHeight = 88 * ratio();
    addSubview(Palette::hairlineView(kit::Rect{{0, 0}, {width, 0.5}}));
    _button1 = tabButton(0, kTitles[0], tabHeight);
    _button2 = tabButton(1, kTitles[1], tabHeight);
    _button3 = tabButton(2, kTitles[2], tabHeight);

    std::string firstTitle = kTitles[0];
    // The underline keeps this width on every tab; only its centre moves when the selection
    // changes.
    double underlineWidth =
        Utility::getTextString(&firstTitle, Palette::font(14), std::numeric_limits<float>::max()).width;
    _selectImage = kit::make<kit::ImageView>(
        kit::Rect{{_button1->centerX() - underlineWidth / 2, _button1->bottom() - 2}, {underlineWidth, 2}});
    _selectImage->setBackgroundColor(Palette::accent());
    addSubview(_selectImage);
    addSubview(Palette::hairlineView(kit::Rect{{0, _button1->bottom() - 0.5}, {width, 0.5}}));

    _button1->setSelected(true);
    // Starting selection is set directly, so the delegate hears nothing until the user changes
    // tab.
    _lastSelectedIndex = firstTabTag;
}

std::shared_ptr<kit::Button> GoodsDetailFooterView::tabButton(int index, const std::string& title, double tabHeight) {
    // Each tab takes a third of the screen: on a 375-point screen the tabs are 125 wide, at x 0,
    // 125 and 250.
    double tabWidth = kit::Screen::main().bounds().width() / 3;
    auto button = kit::make<kit::Button>(kit::Rect{{index * tabWidth, 0}, {tabWidth, tabHeight}});
    button->setTitle(title);
    button->titleLabel()->setFont(Palette::font(14));
    button->setTitleColor(Palette::grey02());
    button->setTitleColor(Palette::accent(), kit::ControlState::Selected);
    button->setTag(firstTabTag + index);
    // shared_from_this needs this view to be owned by a shared_ptr by the time didCreate runs. The
    // weak capture stops the button's closure from keeping the view alive.
    std::weak_ptr<GoodsDetailFooterView> weakSelf = std::static_pointer_cast<GoodsDetailFooterView>(shared_from_this());
    button->addAction(
        [weakSelf](kit::Control& control) {
            auto self = weakSelf.lock();
            if (self) self->buttonClick(static_cast<kit::Button&>(control));
        },
        kit::ControlEvent::TouchUpInside);
    addSubview(button);
    return button;
}

void GoodsDetailFooterView::buttonClick(kit::Button& button) {
    // Buttons other than the three tabs are ignored.
    bool ownTab = &button == _button1.get() || &button == _button2.get() || &button == _button3.get();
    if (!ownTab || button.tag() == _lastSelectedIndex) return;
    for (const auto& tab : {_button1, _button2, _button3}) {
        // Only the tab carrying the old tag is deselected, so exactly one tab stays selected.
        if (tab->tag() == _lastSelectedIndex) tab->setSelected(false);
    }
    button.setSelected(true);
    _lastSelectedIndex = button.tag();
    _selectImage->setCenterX(button.centerX());
    // Tag 102, for example, reports index 2.
    if (auto listener = delegate()) listener->goodsDetailFooter(_lastSelectedIndex - firstTabTag);
}

}  // namespace kelvora
