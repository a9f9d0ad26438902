/*
 * Builds the tab strip once, in didCreate: one button per title across the screen width, a bottom
 * hairline, and a 2-point accent bar under the first tab. Taps go through selectNameButton and
 * calls from code through setCurrentIndex. Both record the index and call moveSelectionTo, which
 * slides the bar under the chosen button and marks only that button selected. Only a tap tells the
 * delegate.
 */
#include "core/TabIndexView.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/Screen.h"

namespace kelvora {

TabIndexView::TabIndexView(std::vector<std::string> titleList) : _titleList(std::move(titleList)) {}

void TabIndexView::didCreate() {
    double screenWidth = kit::Screen::main().width();
    // The height scales with ratio(); the strip sits directly under the navigation bar.
    setFrame({0, kit::NavigationBar::fullHeight, screenWidth, 88 * ratio()});
    setBackgroundColor(kit::Color::whiteColor());

    // The hairline is added first, so the buttons and the accent bar draw over it.
    addSubview(Palette::hairlineView(kit::Rect{0, height() - 0.5, width(), 0.5}));

    if (_titleList.empty()) return;  // nothing to select: an empty strip
    // Example: a 375-point screen with three titles gives 125-point buttons at x = 0, 125 and 250.
    _buttonWidth = static_cast<float>(screenWidth / _titleList.size());
    // The buttons hold the strip weakly because the strip owns them.
    std::weak_ptr<View> weak = weak_from_this();
    for (std::size_t i = 0; i < _titleList.size(); ++i) {
        auto button = kit::make<kit::Button>(kit::Rect{i * _buttonWidth, 0, _buttonWidth, height()});
        button->setTitle(_titleList[i]);
        button->setTitleColor(Palette::grey02());
        button->setTitleColor(Palette::accent(), kit::ControlState::Selected);
        button->titleLabel()->setFont(Palette::font(14));
        button->addTarget(this, [weak](kit::Control& sender) {
            if (auto self = std::static_pointer_cast<TabIndexView>(weak.lock())) self->selectNameButton(sender);
        }, kit::ControlEvent::TouchUpInside);
        addSubview(button);
        _buttonArr.push_back(button);
    }
    _buttonArr.front()->setSelected(true);
    // Example: with 125-point buttons and ratio() of 0.5 the bar is 48 points wide at x = 62.5 -
    // 24 = 38.5.
    _indexLable = kit::make<kit::Label>(
        kit::Rect{_buttonArr.front()->centerX() - indicatorWidth() / 2, height() - 2, indicatorWidth(), 2});
    _indexLable->setBackgroundColor(Palette::accent());
    addSubview(_indexLable);
}

double TabIndexView::indicatorWidth() const { return indicatorDesignWidth * ratio(); }

void TabIndexView::setCurrentIndex(long index) {
    // Bounds are checked before any array access, so a strip with no buttons ignores every call.
    if (index < 0 || index >= static_cast<long>(_buttonArr.size())) return;
    _currentIndex = index;
    moveSelectionTo(index);
}

void TabIndexView::selectNameButton(kit::Control& sender) {
    for (std::size_t i = 0; i < _buttonArr.size(); ++i) {
        // The tapped button is found by identity; a control not among the buttons changes nothing.
        if (_buttonArr[i].get() != &sender) continue;
        _currentIndex = static_cast<long>(i);
        moveSelectionTo(_currentIndex);
        // Tapping the already selected tab still tells the delegate.
        if (auto d = delegate()) d->tabIndexViewToIndex(_currentIndex);
        return;
    }
}

void TabIndexView::moveSelectionTo(long index) {
    // Callers keep the index inside _buttonArr; nothing here checks it.
    auto target = _buttonArr[index];
    double x = target->centerX() - indicatorWidth() / 2;
    auto indicator = _indexLable;
    // Only the bar's left edge animates, after the delay; the selected colours switch at once.
    kit::View::animate(animationDuration, animationDelay, [indicator, x] { indicator->setLeft(x); });
    for (const auto& button : _buttonArr) button->setSelected(button == target);
}

}  // namespace kelvora
