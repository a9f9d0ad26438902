/*
 * Builds and lays out the alert or sheet panel, and keeps the process-wide list of shown alerts.
 * didCreate makes the panels, the scrolling text area and its labels; rebuildButtons then turns
 * the button entries into Button views whose taps return through tapButtonAtIndex. showIn puts the
 * alert on a window's overlay and appends it to the list, which holds it strongly until dismissal
 * removes it. layoutSubviews sizes the texts and lets them scroll when they cannot fit above the
 * buttons. It then places everything in a centred panel for alerts, or in bottom panels for
 * sheets.
 */
#include "kit/ui/ModalAlert.h"

#include <algorithm>

#include "kit/ui/TextMeasure.h"
#include "kit/ui/Window.h"

namespace kit {
namespace {

constexpr double kAlertWidth = 270;
constexpr double kAlertButtonHeight = 44;
constexpr double kSheetButtonHeight = 57;
constexpr double kSheetMargin = 8;
constexpr double kTextPadding = 16;
// The least space an alert keeps between its panel and the screen's top and bottom edges.
constexpr double kAlertScreenMargin = 20;
const Color kButtonBlue = Color::fromRGB(0, 122, 255);
const Color kDestructiveRed = Color::fromRGB(255, 59, 48);
const Color kSeparator = Color::fromRGB(221, 221, 221);

// A function-local static, so the list exists before any alert uses it. It owns the shown alerts,
// keeping each one alive while it is on screen.
std::vector<std::shared_ptr<ModalAlert>>& shown() {
    static std::vector<std::shared_ptr<ModalAlert>> alerts;
    return alerts;
}

std::shared_ptr<Label> makeTextLabel(const Font& font, const Color& color) {
    auto label = make<Label>();
    label->setFont(font);
    label->setTextColor(color);
    label->setNumberOfLines(0);
    label->setLineBreakMode(LineBreakMode::WordWrap);
    label->setTextAlignment(TextAlignment::Center);
    return label;
}

// Drops the last UTF-8 code point: the loop steps back over continuation bytes (top bits 10), so a
// multi-byte character at the end goes as a whole. The text must be non-empty; the only caller
// checks this first.
std::string withoutLastCharacter(const std::string& text) {
    std::size_t last = text.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
    return text.substr(0, last);
}

// The width to lay a text in: the whole width, unless its last line would hold one character
// alone; then the narrowest width that keeps the number of lines, so that the lines even out and
// the last one takes company.
double widthWithoutLoneLastCharacter(const Label& label, double width) {
    const std::string& text = label.text();
    double height = TextMeasure::size(text, label.font(), width).height;
    // If removing the last character does not lower the height, the last line holds more than that
    // character (or the text is empty), and the full width stands.
    if (text.empty() || TextMeasure::size(withoutLastCharacter(text), label.font(), width).height >= height) return width;
    // Bisects between half and the full width, to within 0.5 points. A middle that adds a line
    // becomes the new lower bound; one that keeps the height becomes the new upper bound. So wide
    // always keeps the line count.
    double narrow = width / 2, wide = width;
    while (wide - narrow > 0.5) {
        double middle = (narrow + wide) / 2;
        (TextMeasure::size(text, label.font(), middle).height > height ? narrow : wide) = middle;
    }
    return wide;
}

}  // namespace

ModalAlert::ModalAlert(std::optional<std::string> title, std::string message)
    : _title(std::move(title)), _message(std::move(message)) {}

// isSheet is called here rather than in the constructor, because only after construction does the
// virtual call reach the subclass.
void ModalAlert::didCreate() {
    setBackgroundColor(Color::blackColor().withAlpha(0.4));
    _panel = make<View>();
    _panel->setBackgroundColor(Color::whiteColor());
    _panel->setCornerRadius(12);
    _panel->setClipsToBounds(true);
    _cancelPanel = make<View>();
    _cancelPanel->setBackgroundColor(Color::whiteColor());
    _cancelPanel->setCornerRadius(12);
    _cancelPanel->setClipsToBounds(true);
    _titleLabel = makeTextLabel(Font::boldSystemFont(isSheet() ? 13 : 17),
                                isSheet() ? Color::grayColor() : Color::blackColor());
    _messageLabel = makeTextLabel(Font::systemFont(13), isSheet() ? Color::grayColor() : Color::blackColor());
    _textScroll = make<ScrollView>();
    _textScroll->setShowsHorizontalScrollIndicator(false);
    _textScroll->addSubview(_titleLabel);
    _textScroll->addSubview(_messageLabel);
    _panel->addSubview(_textScroll);
    addSubview(_panel);
    addSubview(_cancelPanel);
    setTitle(_title);
    setMessage(_message);
    // rebuildButtons returns early while _panel is null, so this call makes the views for any
    // entries added before now.
    rebuildButtons();
}

void ModalAlert::setTitle(std::optional<std::string> title) {
    _title = std::move(title);
    if (_titleLabel) _titleLabel->setText(_title.value_or(""));
    setNeedsLayout();
}

void ModalAlert::setMessage(std::string message) {
    _message = std::move(message);
    if (_messageLabel) _messageLabel->setText(_message);
    setNeedsLayout();
}

int ModalAlert::addButtonWithTitle(const std::string& title) {
    return addButton(title, AlertButtonStyle::Default);
}

int ModalAlert::addButton(const std::string& title, AlertButtonStyle style) {
    _buttons.push_back({title, style});
    // A later Cancel button takes the cancel index from an earlier one, which then reports
    // Default.
    if (style == AlertButtonStyle::Cancel) _cancelIndex = numberOfButtons() - 1;
    rebuildButtons();
    return numberOfButtons() - 1;
}

std::string ModalAlert::buttonTitleAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons()) return "";
    return _buttons[static_cast<std::size_t>(index)].title;
}

int ModalAlert::buttonIndexForTitle(const std::string& title) const {
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (_buttons[static_cast<std::size_t>(i)].title == title) return i;
    }
    return -1;
}

AlertButtonStyle ModalAlert::buttonStyleAtIndex(int index) const {
    if (index == _cancelIndex) return AlertButtonStyle::Cancel;
    if (index < 0 || index >= numberOfButtons()) return AlertButtonStyle::Default;
    AlertButtonStyle style = _buttons[static_cast<std::size_t>(index)].style;
    return style == AlertButtonStyle::Cancel ? AlertButtonStyle::Default : style;
}

void ModalAlert::setCancelButtonIndex(int index) {
    // An out-of-range index clears the cancel button rather than keeping an index with no button.
    _cancelIndex = index >= 0 && index < numberOfButtons() ? index : -1;
    rebuildButtons();
}

void ModalAlert::rebuildButtons() {
    if (!_panel) return;
    for (auto& button : _buttonViews) button->removeFromSuperview();
    _buttonViews.clear();
    // The actions hold the alert weakly. The alert owns its buttons, so a strong capture would
    // keep it alive through its own buttons.
    std::weak_ptr<View> weakSelf = weak_from_this();
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto button = make<Button>();
        button->setTitle(buttonTitleAtIndex(i));
        // On a sheet, the cancel-style button goes into its own panel below the others.
        AlertButtonStyle style = buttonStyleAtIndex(i);
        button->setTitleColor(style == AlertButtonStyle::Destructive ? kDestructiveRed : kButtonBlue);
        button->titleLabel()->setFont(style == AlertButtonStyle::Cancel ? Font::boldSystemFont(17) : Font::systemFont(17));
        button->setBorderColor(kSeparator);
        button->setBorderWidth(0.5);
        button->addAction([weakSelf, i](Control&) {
            if (auto self = std::static_pointer_cast<ModalAlert>(weakSelf.lock())) self->tapButtonAtIndex(i);
        }, ControlEvent::TouchUpInside);
        (isSheet() && style == AlertButtonStyle::Cancel ? _cancelPanel : _panel)->addSubview(button);
        _buttonViews.push_back(button);
    }
    setNeedsLayout();
}

void ModalAlert::show() {
    showIn(nullptr);
}

void ModalAlert::showIn(View* view) {
    auto self = std::static_pointer_cast<ModalAlert>(shared_from_this());
    std::shared_ptr<Window> window = view ? view->window() : nullptr;
    if (!window) window = Window::keyWindow();
    if (window) {
        const auto& overlay = window->overlayView();
        setFrame(overlay->bounds());
        setAutoresizingMask(Autoresizing::FlexibleSize);
        overlay->addSubview(self);
    }
    // Removing first means an alert shown twice moves to the end, the frontmost place, instead of
    // being listed twice.
    removeFromVisible();
    shown().push_back(self);
    _visible = true;
    willPresent();
    setNeedsLayout();
    layoutIfNeeded();
}

void ModalAlert::tapButtonAtIndex(int index) {
    if (!_visible) return;
    // Dismissal drops the list's and the superview's references; this local keeps the object alive
    // until the method returns.
    auto keep = shared_from_this();
    clickedButtonAtIndex(index);
    dismissWithClickedButtonIndex(index, true);
}

void ModalAlert::dismissWithClickedButtonIndex(int index, bool animated) {
    (void)animated;
    if (!_visible) return;
    auto keep = shared_from_this();
    willDismissWithButtonIndex(index);
    _visible = false;
    removeFromSuperview();
    removeFromVisible();
    didDismissWithButtonIndex(index);
}

void ModalAlert::removeFromVisible() {
    auto& alerts = shown();
    alerts.erase(std::remove_if(alerts.begin(), alerts.end(), [this](const auto& alert) { return alert.get() == this; }),
                 alerts.end());
}

std::vector<std::shared_ptr<ModalAlert>> ModalAlert::visibleAlerts() {
    return shown();
}

std::shared_ptr<ModalAlert> ModalAlert::frontmost() {
    return shown().empty() ? nullptr : shown().back();
}

void ModalAlert::dismissAllWithoutAnswer() {
    // Iterates over a copy while clearing the real list. No will-dismiss, did-dismiss or click
    // callbacks are sent.
    auto alerts = shown();
    for (auto& alert : alerts) {
        alert->_visible = false;
        alert->removeFromSuperview();
    }
    shown().clear();
}

double ModalAlert::layoutTexts(double width) {
    // Example at width 270: the text width is 238. A 21-point title and a 32-point message take y
    // from 16 to 41 to 77, and the result is 77 − 4 + 16 = 89. With no title and an empty message
    // it returns 0.
    double y = _title || !_message.empty() ? kTextPadding : 0;
    double textWidth = width - 2 * kTextPadding;
    for (const auto& label : {_titleLabel, _messageLabel}) {
        label->setHidden(label->text().empty());
        if (label->isHidden()) continue;
        double shown = widthWithoutLoneLastCharacter(*label, textWidth);
        double height = label->sizeThatFits({shown, 0}).height;
        label->setFrame({kTextPadding + (textWidth - shown) / 2, y, shown, height});
        y += height + 4;
    }
    return y > 0 ? y - 4 + kTextPadding : 0;
}

void ModalAlert::layoutAlertButtons(double top, double width) {
    // Exactly two buttons share one row, each half the width; any other count stacks them one per
    // row.
    bool sideBySide = _buttonViews.size() == 2;
    for (std::size_t i = 0; i < _buttonViews.size(); ++i) {
        Rect frame = sideBySide ? Rect{i * width / 2, top, width / 2, kAlertButtonHeight}
                                : Rect{0, top + i * kAlertButtonHeight, width, kAlertButtonHeight};
        _buttonViews[i]->setFrame(frame);
    }
}

double ModalAlert::layoutSheetButtons(double top, double width) {
    double y = top;
    for (std::size_t i = 0; i < _buttonViews.size(); ++i) {
        // The cancel button is skipped here; layoutSubviews places it in the cancel panel.
        if (static_cast<int>(i) == _cancelIndex) continue;
        _buttonViews[i]->setFrame({0, y, width, kSheetButtonHeight});
        y += kSheetButtonHeight;
    }
    return y;
}

// The texts take their whole height when the room allows, else the room, and scroll.
double ModalAlert::fitTexts(double contentHeight, double width, double room) {
    // Until the view has a height (not yet laid out on a window), the texts keep their whole
    // height. The offset is clamped again so that text which got shorter is not left scrolled past
    // its end.
    double shown = height() > 0 ? std::clamp(room, 0.0, contentHeight) : contentHeight;
    _textScroll->setFrame({0, 0, width, shown});
    _textScroll->setContentSize({width, contentHeight});
    _textScroll->setContentOffset(_textScroll->clampedOffset(_textScroll->contentOffset()));
    return shown;
}

void ModalAlert::layoutSubviews() {
    if (!isSheet()) {
        // Example: three buttons take 3 × 44 = 132 points. On a 568-point-high view the texts then
        // get at most 568 − 40 − 132 = 396.
        double rows = _buttonViews.size() == 2 ? 1 : static_cast<double>(_buttonViews.size());
        double buttons = rows * kAlertButtonHeight;
        double top = fitTexts(layoutTexts(kAlertWidth), kAlertWidth, this->height() - 2 * kAlertScreenMargin - buttons);
        layoutAlertButtons(top, kAlertWidth);
        double height = top + buttons;
        _panel->setFrame({(width() - kAlertWidth) / 2, (this->height() - height) / 2, kAlertWidth, height});
        _cancelPanel->setHidden(true);
        return;
    }
    double sheetWidth = width() - 2 * kSheetMargin;
    bool hasCancel = _cancelIndex >= 0 && _cancelIndex < static_cast<int>(_buttonViews.size());
    // The first pass (at top 0) only measures the non-cancel buttons, to find the room left for
    // the texts. The second pass places them below the texts and returns the panel's height.
    double buttons = layoutSheetButtons(0, sheetWidth);
    double room = this->height() - 2 * kSheetMargin - buttons - (hasCancel ? kSheetButtonHeight + kSheetMargin : 0);
    double height = layoutSheetButtons(fitTexts(layoutTexts(sheetWidth), sheetWidth, room), sheetWidth);
    _cancelPanel->setHidden(!hasCancel);
    double bottom = this->height() - kSheetMargin;
    if (hasCancel) {
        // The cancel button fills its own panel, which sits at the bottom margin; the main panel
        // then ends one margin above it.
        _buttonViews[static_cast<std::size_t>(_cancelIndex)]->setFrame({0, 0, sheetWidth, kSheetButtonHeight});
        _cancelPanel->setFrame({kSheetMargin, bottom - kSheetButtonHeight, sheetWidth, kSheetButtonHeight});
        bottom -= kSheetButtonHeight + kSheetMargin;
    }
    _panel->setFrame({kSheetMargin, bottom - height, sheetWidth, height});
}

}  // namespace kit
