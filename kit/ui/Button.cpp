/*
 * Keeps title, attributed title, title colour, image and background image in maps keyed by control
 * state, and shows them through three subviews made in didCreate. Each setter, and each state
 * change, ends in refreshContent, which reads the current values and pushes them into the label
 * and image views. Values set before didCreate reach the subviews only at the next refreshContent.
 * layoutSubviews then lines up image and title from a start point chosen by the horizontal
 * alignment, and place() applies each element's insets and the vertical alignment. sizeThatFits
 * reports the natural content size plus content insets.
 */
#include "kit/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/TextMeasure.h"

namespace kit {
namespace {

// Keys are the whole enum value, so lookUp matches a state exactly or falls back to Normal.
unsigned stateKey(ControlState state) { return static_cast<unsigned>(state); }

}  // namespace

Button::Button(Rect frame) : Control(frame) {}

// The background goes in first so it sits behind image and title; all three start hidden until
// refreshContent shows them.
void Button::didCreate() {
    _backgroundView = make<ImageView>();
    _backgroundView->setHidden(true);
    _imageView = make<ImageView>();
    _imageView->setHidden(true);
    _titleLabel = make<Label>();
    _titleLabel->setFont(Font::systemFont(15));
    _titleLabel->setLineBreakMode(LineBreakMode::TruncateMiddle);
    _titleLabel->setHidden(true);
    addSubview(_backgroundView);
    addSubview(_imageView);
    addSubview(_titleLabel);
}

// Returns a pointer into the map, or null when neither the state nor Normal has a value. With only
// a Normal title "OK", the Highlighted state finds "OK".
template <class T>
const T* Button::lookUp(const std::map<unsigned, T>& values, ControlState state) {
    auto found = values.find(stateKey(state));
    if (found == values.end()) found = values.find(stateKey(ControlState::Normal));
    return found == values.end() ? nullptr : &found->second;
}

// An empty title removes the entry so the state falls back to Normal. The attributed title is
// always dropped, so a stale one can't reappear in refreshContent.
void Button::setTitle(const std::string& title, ControlState state) {
    if (title.empty()) _titles.erase(stateKey(state));
    else _titles[stateKey(state)] = title;
    _attributedTitles.erase(stateKey(state));
    refreshContent();
}

// The plain string is stored too, so currentTitle and titleForState see it, and refreshContent can
// match it.
void Button::setAttributedTitle(const AttributedString& title, ControlState state) {
    _attributedTitles[stateKey(state)] = title;
    _titles[stateKey(state)] = title.string();
    refreshContent();
}

void Button::setTitleColor(const Color& color, ControlState state) {
    _titleColors[stateKey(state)] = color;
    refreshContent();
}

// A null image removes the entry, so the state falls back to the normal image.
void Button::setImage(const Image& image, ControlState state) {
    if (image.isNull()) _images.erase(stateKey(state));
    else _images[stateKey(state)] = image;
    refreshContent();
}

void Button::setBackgroundImage(const Image& image, ControlState state) {
    if (image.isNull()) _backgroundImages.erase(stateKey(state));
    else _backgroundImages[stateKey(state)] = image;
    refreshContent();
}

// Unlike currentTitle, this never falls back to the normal state.
std::string Button::titleForState(ControlState state) const {
    auto found = _titles.find(stateKey(state));
    return found == _titles.end() ? "" : found->second;
}

std::optional<Color> Button::titleColorForState(ControlState state) const {
    auto found = _titleColors.find(stateKey(state));
    return found == _titleColors.end() ? std::nullopt : std::optional<Color>(found->second);
}

Image Button::imageForState(ControlState state) const {
    auto found = _images.find(stateKey(state));
    return found == _images.end() ? Image() : found->second;
}

Image Button::backgroundImageForState(ControlState state) const {
    auto found = _backgroundImages.find(stateKey(state));
    return found == _backgroundImages.end() ? Image() : found->second;
}

std::string Button::currentTitle() const {
    const std::string* title = lookUp(_titles, state());
    return title ? *title : "";
}

Color Button::currentTitleColor() const {
    const Color* color = lookUp(_titleColors, state());
    // White is used when neither the state nor Normal has a colour.
    return color ? *color : Color::whiteColor();
}

Image Button::currentImage() const {
    const Image* image = lookUp(_images, state());
    return image ? *image : Image();
}

Image Button::currentBackgroundImage() const {
    const Image* image = lookUp(_backgroundImages, state());
    return image ? *image : Image();
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    _contentInsets = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    _titleInsets = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    _imageInsets = insets;
    setNeedsLayout();
}

// Control records the new state first, so the refresh after it reads the right per-state values.
// The same holds for selection and highlighting below.
void Button::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    refreshContent();
}

void Button::setSelected(bool selected) {
    Control::setSelected(selected);
    refreshContent();
}

void Button::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    refreshContent();
}

void Button::refreshContent() {
    if (!_titleLabel) return;  // before didCreate
    const AttributedString* attributed = lookUp(_attributedTitles, state());
    std::string title = currentTitle();
    // The attributed text is used only when its string equals the current title. With an
    // attributed Normal title "A" and a plain Highlighted title "B", the highlighted lookup falls
    // back to "A", which doesn't match "B", so plain "B" shows.
    if (attributed && attributed->string() == title) _titleLabel->setAttributedText(*attributed);
    else _titleLabel->setText(title);
    _titleLabel->setTextColor(currentTitleColor());
    _titleLabel->setHidden(title.empty());
    _imageView->setImage(currentImage());
    _imageView->setHidden(currentImage().isNull());
    _backgroundView->setImage(currentBackgroundImage());
    _backgroundView->setHidden(currentBackgroundImage().isNull());
    setNeedsLayout();
}

// Width is the label's natural width, capped at the space left, which is never below 0. A natural
// 120 with 80 available gives 80. Height isn't capped.
Size Button::titleSize(double availableWidth) const {
    if (currentTitle().empty()) return {};
    Size size = _titleLabel->sizeThatFits({0, 0});
    return {std::min(size.width, std::max(0.0, availableWidth)), size.height};
}

// Places an element that starts at x = start in the content rect, moved by its insets the way
// the content alignment asks.
Rect Button::place(double start, double width, Size element, const EdgeInsets& insets) const {
    // x already lies in the content rect, so area is used only for the vertical placement. Left
    // and Fill shift right by the left inset, Right shifts left by the right inset, and Center
    // shifts by half their difference: left 10 and right 4 move x by 3.
    Rect area = bounds().inset(_contentInsets);
    double x = start, y = 0, height = element.height;
    switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Left:
        case ContentHorizontalAlignment::Fill: x += insets.left; break;
        case ContentHorizontalAlignment::Right: x -= insets.right; break;
        case ContentHorizontalAlignment::Center: x += (insets.left - insets.right) / 2; break;
    }
    switch (contentVerticalAlignment()) {
        case ContentVerticalAlignment::Top: y = area.y() + insets.top; break;
        case ContentVerticalAlignment::Bottom: y = area.maxY() - element.height - insets.bottom; break;
        case ContentVerticalAlignment::Fill:
            y = area.y() + insets.top;
            // Fill stretches the element to the content height less its insets and ignores its own
            // height.
            height = std::max(0.0, area.height() - insets.vertical());
            break;
        case ContentVerticalAlignment::Center:
            // With the area at y 0 and height 44, an element 20 high and insets top 4, bottom 0: y
            // = 12 + 2 = 14.
            y = area.y() + (area.height() - element.height) / 2 + (insets.top - insets.bottom) / 2;
            break;
    }
    return {x, y, width, height};
}

void Button::layoutSubviews() {
    Rect area = bounds().inset(_contentInsets);
    // The background covers the full bounds; content insets don't apply to it.
    _backgroundView->setFrame(bounds());
    Image image = currentImage();
    Size imageSize = image.isNull() ? Size{} : image.size();
    // The title gets whatever width the image leaves in the content rect.
    Size title = titleSize(area.width() - imageSize.width);
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::Fill && !currentTitle().empty()) {
        // In Fill, the title takes all remaining width less its horizontal insets, even beyond its
        // natural width.
        title.width = std::max(0.0, area.width() - imageSize.width - _titleInsets.horizontal());
    }
    double total = imageSize.width + title.width;
    // Centred by default: an area at x 0, 100 wide, with 60 of content starts at 20. Title and
    // image insets are not part of total, so they shift elements without reserving space.
    double start = area.x() + (area.width() - total) / 2;
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::Left ||
        contentHorizontalAlignment() == ContentHorizontalAlignment::Fill) start = area.x();
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::Right) start = area.maxX() - total;
    _imageView->setFrame(place(start, imageSize.width, imageSize, _imageInsets));
    // The title starts right where the image ends; with no image it starts at start.
    _titleLabel->setFrame(place(start + imageSize.width, title.width, title, _titleInsets));
}

// The proposed size is ignored. Image 20x20, title 50x18 and content insets of 8 on each side and
// 4 top and bottom give (20+50+16) x (20+8) = 86 x 28. A background image only raises this
// minimum.
Size Button::sizeThatFits(Size size) const {
    (void)size;
    Image image = currentImage();
    Size imageSize = image.isNull() ? Size{} : image.size();
    Size title = currentTitle().empty() ? Size{} : _titleLabel->sizeThatFits({0, 0});
    Size fit{imageSize.width + title.width + _contentInsets.horizontal(),
             std::max(imageSize.height, title.height) + _contentInsets.vertical()};
    Image background = currentBackgroundImage();
    if (!background.isNull()) {
        fit.width = std::max(fit.width, background.size().width);
        fit.height = std::max(fit.height, background.size().height);
    }
    return fit;
}

}  // namespace kit
