#include "core/CountingNumView.h"

#include <algorithm>

#include "kit/ui/Font.h"

namespace kelvora {

CountingNumView::CountingNumView(kit::Rect frame) : View(frame) {}

void CountingNumView::didCreate() {
    initSubview();
    setFrame(frame());
}

void CountingNumView::initSubview() {
    _image = kit::make<kit::ImageView>(kit::Image::named("bg_counting"));
    addSubview(_image);

    std::weak_ptr<View> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<CountingNumView>(weak.lock()); };
    _reduce = kit::make<kit::Button>();
    _reduce->setAccessibilityLabel("-");
    _reduce->addTarget(this, [self](kit::Control& sender) {
        if (auto view = self()) view->reduceClick(sender);
    }, kit::ControlEvent::TouchUpInside);
    addSubview(_reduce);

    _plus = kit::make<kit::Button>();
    _plus->setAccessibilityLabel("+");
    _plus->addTarget(this, [self](kit::Control& sender) {
        if (auto view = self()) view->plusClick(sender);
    }, kit::ControlEvent::TouchUpInside);
    addSubview(_plus);

    _num = kit::make<kit::Label>();
    _num->setFont(kit::Font::named("STHeitiSC-Light", 14));
    _num->setTextColor(kit::Color::fromRGB(51, 51, 51));
    _num->setTextAlignment(kit::TextAlignment::Center);
    addSubview(_num);
}

void CountingNumView::setFrame(const kit::Rect& frame) {
    View::setFrame(frame);
    if (!_num) return;  // still being made
    double w = width();
    double h = height();
    _image->setFrame(bounds());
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
    if (!_limitNum.boolValue()) return stock;
    return std::min<long long>(_limitNum.intValue(), stock);
}

void CountingNumView::changeNumberTo(long long number, const TapAction& report) {
    std::string text = std::to_string(number);
    setCurrentNum(text);
    if (report) report(text);
}

}  // namespace kelvora
