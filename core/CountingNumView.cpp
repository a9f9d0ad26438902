/*
 * Lays out the stepper's picture, two invisible end buttons and the centred label. Taps become a
 * new quantity text that is shown and handed to the matching block; the bounds are re-read from
 * the stored values on every tap.
 */
#include "core/CountingNumView.h"

#include <algorithm>

#include "core/Palette.h"

namespace kelvora {

CountingNumView::CountingNumView(kit::Rect frame) : View(frame) {}

void CountingNumView::didCreate() {
    initSubview();
    // Setting the frame again runs the layout now that the subviews exist; the call made while
    // constructing returned early.
    setFrame(frame());
}

void CountingNumView::initSubview() {
    _image = kit::make<kit::ImageView>(kit::Image::named("bg_counting"));
    addSubview(_image);

    _reduce = makeButton("-", &CountingNumView::reduceClick);
    _plus = makeButton("+", &CountingNumView::plusClick);

    _num = kit::make<kit::Label>();
    _num->setFont(Palette::font(14));
    _num->setTextColor(Palette::grey02());
    _num->setTextAlignment(kit::TextAlignment::Center);
    addSubview(_num);
}

// A button without title or image over one end of the picture; the label names it for readers.
std::shared_ptr<kit::Button> CountingNumView::makeButton(const char* label, Action action) {
    auto button = kit::make<kit::Button>();
    button->setAccessibilityLabel(label);
    std::weak_ptr<View> weak = weak_from_this();
    button->addTarget(this, [weak, action](kit::Control& sender) {
        if (auto self = std::static_pointer_cast<CountingNumView>(weak.lock())) ((*self).*action)(sender);
    }, kit::ControlEvent::TouchUpInside);
    addSubview(button);
    return button;
}

void CountingNumView::setFrame(const kit::Rect& frame) {
    View::setFrame(frame);
    // _num is made last in initSubview, so while it is null the other subviews may be missing too.
    if (!_num) return;  // still being made
    double w = width();
    double h = height();
    _image->setFrame(bounds());
    // Example: a 120 by 30 frame gives buttons at 0–30 and 90–120 and a label from 30, 60 wide.
    _reduce->setFrame({0, 0, h, h});
    _plus->setFrame({w - h, 0, h, h});
    _num->setFrame({_reduce->right(), 0, _plus->left() - _reduce->right(), h});
}

void CountingNumView::setCurrentNum(const kit::Value& number) {
    _currentNum = number;
    _num->setText(number.stringValue());
}

void CountingNumView::reduceClick(kit::Control&) {
    long long n = _currentNum.intValue();
    // A quantity that reads as 1 or less, including 0 from an empty text, is never lowered.
    if (n <= 1) return;
    changeNumberTo(n - 1, _TapActionReduceBlock);
}

void CountingNumView::plusClick(kit::Control&) {
    long long n = _currentNum.intValue();
    if (n >= upperBound()) return;
    changeNumberTo(n + 1, _TapActionPlusBlock);
}

// The stock, or the purchase limit when one is set (its truth value) and lower.
long long CountingNumView::upperBound() const {
    long long stock = _totalNum.intValue();
    // Example: stock "5" with limit "3" caps at 3; with limit "" or "0" the cap is 5. A stock
    // reading 0 blocks every plus tap.
    if (!_limitNum.boolValue()) return stock;
    return std::min<long long>(_limitNum.intValue(), stock);
}

void CountingNumView::changeNumberTo(long long number, const TapAction& report) {
    std::string text = std::to_string(number);
    // The new text is shown before the block runs, and a missing block just skips the report.
    setCurrentNum(text);
    if (report) report(text);
}

}  // namespace kelvora
