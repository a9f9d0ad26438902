/*
 * Builds the floor bar as a horizontal scroll strip with the arrow button laid over its right end,
 * then fills the strip with titles in setSourceArr. Title taps and setIndex move the indicator
 * through FloorTitleButton; titleClick then passes the index on, and arrowClick calls the open
 * action.
 */
#include "catalogue/GoodsCateHeader.h"

#include "catalogue/FloorTitleButton.h"
#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/foundation/Weakly.h"
#include "kit/ui/Make.h"

namespace kelvora {

GoodsCateHeader::GoodsCateHeader(kit::Rect frame) : kit::View(frame) {}

void GoodsCateHeader::didCreate() {
    kit::View::didCreate();
    double w = bounds().width(), h = bounds().height();
    setBackgroundColor(kit::Color::whiteColor());
    _scrollView = kit::make<kit::ScrollView>(bounds());
    _scrollView->setShowsHorizontalScrollIndicator(false);
    addSubview(_scrollView);
    auto self = std::static_pointer_cast<GoodsCateHeader>(shared_from_this());
    _arrowButton = kit::make<kit::Button>(kit::Rect(w - 119 * ratio(), 0, 119 * ratio(), h));
    _arrowButton->setImage(kit::Image::named("shades_arrow"));
    _arrowButton->setImage(kit::Image::named("shades_arrow"), kit::ControlState::Highlighted);
    _arrowButton->setBackgroundColor(kit::Color::whiteColor());
    _arrowButton->addAction(kit::weakly(self, &GoodsCateHeader::arrowClick), kit::ControlEvent::TouchUpInside);
    addSubview(_arrowButton);
    // The hairline and the arrow are children of the bar, not of the strip, so they stay put while
    // the titles scroll.
    addSubview(Palette::hairlineView(kit::Rect(0, h - 0.5, w, 0.5)));
    _indicator = FloorTitleButton::makeIndicator();
    _scrollView->addSubview(_indicator);
    _scrollView->setContentSize({_arrowButton->frame().width(), h});
}

void GoodsCateHeader::setSourceArr(const kit::Value& sourceArr) {
    _sourceArr = sourceArr.isArray() ? sourceArr : kit::Value::array();
    // Three titles fit the width left of the arrow: on a 375-wide bar with ratio 1 the arrow sits
    // at 256 and each title is about 85.3 wide.
    double width = _arrowButton->frame().x() / 3;
    double height = _scrollView->bounds().height();
    auto self = std::static_pointer_cast<GoodsCateHeader>(shared_from_this());
    for (std::size_t i = 0; i < _sourceArr.count(); ++i) {
        auto button = FloorTitleButton::make(_sourceArr[i], static_cast<int>(i), kit::Rect(i * width, 0, width, height));
        button->addAction(kit::weakly(self, &GoodsCateHeader::titleClick), kit::ControlEvent::TouchUpInside);
        _scrollView->addSubview(button);
        _buttons.push_back(button);
    }
    double right = _buttons.empty() ? 0 : _buttons.back()->frame().maxX();
    // The arrow's width is added so the last title can scroll out from under the arrow.
    _scrollView->setContentSize({right + _arrowButton->frame().width(), height});
    _indicator->setHidden(_buttons.empty());
    setIndex(0);
}

void GoodsCateHeader::setIndex(long index) { FloorTitleButton::choose(_buttons, *_indicator, index, _index); }

void GoodsCateHeader::arrowClick() {
    if (_sourceArr.count() > 0 && _tapActionOpenAllCate) _tapActionOpenAllCate();
}

void GoodsCateHeader::titleClick(kit::Control& sender) {
    // The tag is the title's index, so the indicator moves before the action hears which floor was
    // tapped.
    setIndex(sender.tag());
    if (_tapActionClickCate) _tapActionClickCate(sender.tag());
}

}  // namespace kelvora
