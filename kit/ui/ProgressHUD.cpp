/*
 * Shows a full-size overlay with a dark bezel, a spinner, a title, a wrapping details line and an
 * optional custom view. layoutSubviews sizes the bezel around the items that the mode and texts
 * show and stacks them centred. show and hide switch _showing and the visibility at once, and
 * refreshMode runs the spinner only while showing in Indeterminate mode. An animated hide finishes
 * after AnimationDuration unless a show comes in between, which _generation detects; finishing may
 * remove the view and then runs the completion.
 */
#include "kit/ui/ProgressHUD.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

constexpr double kMargin = 20;
constexpr double kPadding = 4;
constexpr double kMinimumBezelSide = 60;
constexpr int kIconSide = 37;

// Clamping the projection t to 0..1 picks the segment's nearest point; A and B must differ.
// Example: P (0,1), A (0,0), B (2,0) give t = 0 and a distance of 1.
double distanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

ProgressHUD::ProgressHUD(Rect frame) : View(frame) {}

void ProgressHUD::didCreate() {
    // The HUD stays hidden until show(); the flexible size keeps it covering its parent.
    setHidden(true);
    setAutoresizingMask(Autoresizing::FlexibleSize);
    _bezel = make<View>();
    _bezel->setBackgroundColor(Color::blackColor().withAlpha(0.8));
    _bezel->setCornerRadius(5);
    _indicator = make<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
    _label = make<Label>();
    _label->setFont(Font::boldSystemFont(16));
    _label->setTextColor(Color::whiteColor());
    _label->setTextAlignment(TextAlignment::Center);
    _detailsLabel = make<Label>();
    _detailsLabel->setFont(Font::boldSystemFont(12));
    _detailsLabel->setTextColor(Color::whiteColor());
    _detailsLabel->setTextAlignment(TextAlignment::Center);
    _detailsLabel->setNumberOfLines(0);
    addSubview(_bezel);
    addSubview(_indicator);
    addSubview(_label);
    addSubview(_detailsLabel);
    // With _showing still false, this stops the indicator.
    refreshMode();
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(View& view, bool animated) {
    auto hud = make<ProgressHUD>(view.bounds());
    // A HUD made here leaves its view once hidden.
    hud->setRemoveFromSuperViewOnHide(true);
    view.addSubview(hud);
    hud->show(animated);
    return hud;
}

std::shared_ptr<ProgressHUD> ProgressHUD::HUDForView(const View& view) {
    const auto& subviews = view.subviews();
    // Later subviews stand in front, so walking backwards finds the frontmost HUD first.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(*it)) return hud;
    }
    return nullptr;
}

bool ProgressHUD::hideHUDForView(View& view, bool animated) {
    auto hud = HUDForView(view);
    if (!hud) return false;
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

std::shared_ptr<ProgressHUD> ProgressHUD::showText(View& view, const std::string& text, double seconds) {
    auto hud = showHUDAddedTo(view, true);
    hud->setMode(ProgressHUDMode::Text);
    hud->setLabelText(text);
    // The delayed hide is animated, so the HUD leaves AnimationDuration after the given seconds.
    hud->hide(true, seconds);
    return hud;
}

std::shared_ptr<ProgressHUD> ProgressHUD::showSuccess(View& view, const std::string& text, double seconds) {
    auto hud = showHUDAddedTo(view, true);
    hud->setCustomView(make<ImageView>(successIcon()));
    hud->setMode(ProgressHUDMode::CustomView);
    hud->setLabelText(text);
    hud->hide(true, seconds);
    return hud;
}

Image ProgressHUD::successIcon() {
    // Built once, on the first call. Each pixel's distance from its centre to the nearer of the
    // check's two strokes sets its alpha. Example: d 1.5 gives coverage 1 and alpha 255; d 2 gives
    // 0.5 and 128; d 2.5 or more gives 0.
    static const Image icon = [] {
        Bytes pixels(static_cast<std::size_t>(kIconSide) * kIconSide * 4);
        for (int y = 0; y < kIconSide; ++y) {
            for (int x = 0; x < kIconSide; ++x) {
                double px = x + 0.5, py = y + 0.5;
                double d = std::min(distanceToSegment(px, py, 8, 19, 15, 27), distanceToSegment(px, py, 15, 27, 30, 10));
                double coverage = std::clamp(2.5 - d, 0.0, 1.0);  // a stroke five points wide
                std::size_t at = (static_cast<std::size_t>(y) * kIconSide + x) * 4;
                pixels[at] = pixels[at + 1] = pixels[at + 2] = 255;
                pixels[at + 3] = static_cast<std::uint8_t>(std::lround(coverage * 255));
            }
        }
        return Image::fromRgba(std::move(pixels), kIconSide, kIconSide);
    }();
    return icon;
}

void ProgressHUD::setMode(ProgressHUDMode mode) {
    _mode = mode;
    refreshMode();
}

void ProgressHUD::setLabelText(const std::string& text) {
    _label->setText(text);
    setNeedsLayout();
}

void ProgressHUD::setDetailsLabelText(const std::string& text) {
    _detailsLabel->setText(text);
    setNeedsLayout();
}

void ProgressHUD::setCustomView(const std::shared_ptr<View>& view) {
    // The previous custom view leaves the HUD; a null view only removes it.
    if (_customView) _customView->removeFromSuperview();
    _customView = view;
    if (_customView) addSubview(_customView);
    refreshMode();
}

void ProgressHUD::refreshMode() {
    bool spinning = _mode == ProgressHUDMode::Indeterminate && _showing;
    if (spinning) _indicator->startAnimating();
    else _indicator->stopAnimating();
    // The custom view is hidden in the other modes; the indicator is only stopped.
    if (_customView) _customView->setHidden(_mode != ProgressHUDMode::CustomView);
    setNeedsLayout();
}

void ProgressHUD::show(bool animated) {
    (void)animated;
    // Bumping the count makes a pending animated hide's callback stale, and invalidating the timer
    // drops a pending delayed hide.
    ++_generation;
    _delayedHide.invalidate();
    _showing = true;
    setHidden(false);
    setAlpha(1);
    if (auto parent = superviewPointer()) parent->bringSubviewToFront(this);
    refreshMode();
}

void ProgressHUD::hide(bool animated) {
    // A second hide does nothing, so each shown HUD runs its completion at most once per hide.
    if (!_showing) return;
    _delayedHide.invalidate();
    _showing = false;
    // The HUD hides at once whether or not it animates; animation only delays finishHiding.
    setHidden(true);
    refreshMode();
    if (!animated) {
        finishHiding();
        return;
    }
    // The callback holds only a weak pointer, and it finishes only when no show came since and the
    // HUD is still hidden.
    std::weak_ptr<View> weakSelf = weak_from_this();
    int generation = _generation;
    RunLoop::main().after(AnimationDuration, [weakSelf, generation] {
        auto self = std::static_pointer_cast<ProgressHUD>(weakSelf.lock());
        if (self && self->_generation == generation && !self->_showing) self->finishHiding();
    });
}

void ProgressHUD::hide(bool animated, double afterDelay) {
    // A new delayed hide replaces any one pending.
    _delayedHide.invalidate();
    std::weak_ptr<View> weakSelf = weak_from_this();
    _delayedHide = RunLoop::main().after(afterDelay, [weakSelf, animated] {
        if (auto self = std::static_pointer_cast<ProgressHUD>(weakSelf.lock())) self->hide(animated);
    });
}

void ProgressHUD::finishHiding() {
    // The strong reference keeps the HUD alive through its removal until the completion has run.
    auto keep = shared_from_this();
    if (_removeOnHide) removeFromSuperview();
    if (auto completion = _completion) completion();
}

void ProgressHUD::layoutSubviews() {
    // The HUD follows its parent's bounds on every layout.
    if (auto parent = superviewPointer()) setFrame(parent->bounds());
    // Texts are limited to the width less two margins on each side.
    double maxTextWidth = std::max(0.0, width() - 4 * kMargin);
    View* top = nullptr;
    if (_mode == ProgressHUDMode::Indeterminate) top = _indicator.get();
    if (_mode == ProgressHUDMode::CustomView && _customView) top = _customView.get();
    Size topSize = top ? top->size() : Size{};
    // The title is measured unconstrained as one line, then cut to the limit.
    Size labelSize = _label->sizeThatFits({});
    labelSize.width = std::min(labelSize.width, maxTextWidth);
    Size detailsSize = _detailsLabel->text().empty() ? Size{} : _detailsLabel->sizeThatFits({maxTextWidth, 0});
    _label->setHidden(_label->text().empty());
    _detailsLabel->setHidden(detailsSize.height == 0);

    double contentWidth = std::max({topSize.width, labelSize.width, detailsSize.width});
    double contentHeight = topSize.height;
    for (double h : {labelSize.height, detailsSize.height}) {
        // Padding goes only between items present. Example: an indicator 37 high and a title 20
        // high give 37+4+20 = 61.
        if (h > 0) contentHeight += (contentHeight > 0 ? kPadding : 0) + h;
    }
    // Example: content 37 wide and 61 high gives a bezel of max(60, 77) by max(60, 101), that is
    // 77 by 101.
    double bezelWidth = std::max(kMinimumBezelSide, contentWidth + 2 * kMargin);
    double bezelHeight = std::max(kMinimumBezelSide, contentHeight + 2 * kMargin);
    Rect bezel{(width() - bezelWidth) / 2, (height() - bezelHeight) / 2, bezelWidth, bezelHeight};
    _bezel->setFrame(bezel);

    // The content block is centred vertically in the bezel, and each item is centred horizontally.
    double y = bezel.midY() - contentHeight / 2;
    auto stack = [&](View& view, Size size) {
        view.setFrame({bezel.midX() - size.width / 2, y, size.width, size.height});
        y += size.height + kPadding;
    };
    if (top) stack(*top, topSize);
    if (labelSize.height > 0) stack(*_label, labelSize);
    if (detailsSize.height > 0) stack(*_detailsLabel, detailsSize);
}

}  // namespace kit
