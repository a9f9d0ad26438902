/*
 * Draws a navigation bar from a stack of navigation items. The top item gives the title or title
 * view and the bar button items; the item below it gives the back button's title. Any change to
 * the stack, to a watched item or to the title attributes calls refresh. refresh removes all item
 * views, rebuilds them and lays them out: back button and left items from the left edge, right
 * items from the right, and the title label in the space left symmetric about the centre. Styling
 * falls back from the item's or bar's own setting, to the shared Appearance, to built-in defaults.
 */
#include "kit/ui/NavigationBar.h"

#include <cmath>

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"

namespace kit {

namespace {
constexpr double edgeMargin = 8;
constexpr double itemSpacing = 8;
constexpr double defaultTitleSize = 17;
constexpr double defaultItemTitleSize = 17;
// A back-title offset beyond this moves the title off the screen: only the image shows.
constexpr double offscreenOffset = 10000;
const char* const defaultBackTitle = "Back";

const Color systemTint = Color::fromRGB(0, 122, 255);
}  // namespace

// A tint equal to systemTint counts as not set, so the appearance's tint, when there is one, is
// used instead.
Color NavigationBar::itemTint() const {
    // The bar's own tint when one was given to it (or an ancestor), else the appearance's.
    if (tintColor() != systemTint) return tintColor();
    auto& look = Appearance::shared().navigationBar.tintColor;
    return look ? *look : systemTint;
}

NavigationBar::NavigationBar(Rect frame) : View(frame) {}

void NavigationBar::didCreate() {
    setBackgroundColor(Color::fromWhite(0.97));
    setAutoresizingMask(Autoresizing::FlexibleWidth);
    _titleLabel = make<Label>();
    _titleLabel->setTextAlignment(TextAlignment::Center);
    addSubview(_titleLabel);
    refresh();
}

void NavigationBar::setItems(std::vector<NavigationItem::Ptr> items, bool) {
    // Old items stop refreshing this bar, and null entries are dropped so the stack never holds
    // null. The animation flag is ignored.
    for (auto& item : _items) item->setChangeHandler({});
    std::erase(items, nullptr);
    _items = std::move(items);
    for (auto& item : _items) watch(item);
    refresh();
}

void NavigationBar::pushNavigationItem(const NavigationItem::Ptr& item, bool) {
    if (!item) return;
    _items.push_back(item);
    watch(item);
    refresh();
}

NavigationItem::Ptr NavigationBar::popNavigationItem(bool) {
    if (_items.empty()) return nullptr;
    auto item = _items.back();
    _items.pop_back();
    item->setChangeHandler({});
    refresh();
    return item;
}

void NavigationBar::watch(const NavigationItem::Ptr& item) {
    // The handler holds the bar weakly, so an item that outlives the bar calls nothing.
    std::weak_ptr<View> weak = weak_from_this();
    item->setChangeHandler([weak] {
        if (auto self = std::static_pointer_cast<NavigationBar>(weak.lock())) self->refresh();
    });
}

void NavigationBar::pressBack() {
    // With one item or none there is nothing to go back to.
    if (_items.size() < 2) return;
    if (_backAction) {
        // Calls a copy, so the action stays alive even if it replaces _backAction while running.
        auto action = _backAction;
        action();
    } else {
        popNavigationItem(true);
    }
}

void NavigationBar::setBarTintColor(const Color& color) {
    _barTintColor = color;
    setBackgroundColor(color);
}

void NavigationBar::setTitleTextAttributes(const TextAttributes& attributes) {
    _titleAttributes = attributes;
    refresh();
}

Font NavigationBar::titleFont() const {
    if (_titleAttributes.font) return *_titleAttributes.font;
    if (auto& font = Appearance::shared().navigationBar.titleText.font) return *font;
    return Font::boldSystemFont(defaultTitleSize);
}

Color NavigationBar::titleColor() const {
    if (_titleAttributes.color) return *_titleAttributes.color;
    if (auto& color = Appearance::shared().navigationBar.titleText.color) return *color;
    return Color::blackColor();
}

void NavigationBar::clearContent() {
    if (_titleView) _titleView->removeFromSuperview();
    if (_backButton) _backButton->removeFromSuperview();
    for (auto& view : _leftViews) view->removeFromSuperview();
    for (auto& view : _rightViews) view->removeFromSuperview();
    _titleView.reset();
    _backButton.reset();
    _leftViews.clear();
    _rightViews.clear();
}

void NavigationBar::refresh() {
    auto& look = Appearance::shared().navigationBar;
    // A bar tint set on the bar wins over the appearance's; with neither, the background stays as
    // it is.
    if (_barTintColor) setBackgroundColor(*_barTintColor);
    else if (look.barTintColor) setBackgroundColor(*look.barTintColor);
    clearContent();
    auto top = topItem();
    _titleLabel->setFont(titleFont());
    _titleLabel->setTextColor(titleColor());
    // A title view replaces the title text, so the label is emptied.
    _titleLabel->setText(top && !top->titleView() ? top->title() : "");
    if (!top) return setNeedsLayout();
    if (auto view = top->titleView()) {
        _titleView = view;
        addSubview(view);
    }
    for (auto& item : top->leftBarButtonItems()) _leftViews.push_back(viewFor(item));
    // A back button appears only when there are no left items, it is not hidden, and an item lies
    // below the top one. Its title is the lower item's back bar button item's title, else that
    // item's title, else "Back".
    if (_leftViews.empty() && !top->hidesBackButton() && _items.size() > 1) {
        auto back = backItem();
        std::string title = back->backBarButtonItem() ? back->backBarButtonItem()->title() : back->title();
        _backButton = makeBackButton(title.empty() ? defaultBackTitle : title);
        addSubview(_backButton);
    }
    for (auto& item : top->rightBarButtonItems()) _rightViews.push_back(viewFor(item));
    for (auto& view : _leftViews) addSubview(view);
    for (auto& view : _rightViews) addSubview(view);
    setNeedsLayout();
    // Lays out at once, so the new views have frames before refresh returns.
    layoutSubviews();
}

std::shared_ptr<View> NavigationBar::viewFor(const BarButtonItem::Ptr& item) {
    // A custom view is used as it is, without the styling, action or setShownView below.
    if (auto custom = item->customView()) return custom;
    auto& look = Appearance::shared().barButtonItem;
    auto button = make<Button>();
    if (item->image()) button->setImage(item->image());
    if (!item->title().empty()) button->setTitle(item->title());
    TextAttributes attributes = item->titleTextAttributes(ControlState::Normal);
    // Font and colour come from the item's attributes, then the appearance, then the defaults. The
    // colour's last fallback is the item's tint, else the bar's.
    Font font = attributes.font ? *attributes.font
              : look.normalTitle.font ? *look.normalTitle.font
              : Font::systemFont(defaultItemTitleSize);
    button->titleLabel()->setFont(font);
    Color tint = item->tintColor() ? *item->tintColor() : itemTint();
    button->setTitleColor(attributes.color ? *attributes.color : look.normalTitle.color ? *look.normalTitle.color : tint);
    TextAttributes disabled = item->titleTextAttributes(ControlState::Disabled);
    if (disabled.color || look.disabledTitle.color)
        button->setTitleColor(disabled.color ? *disabled.color : *look.disabledTitle.color, ControlState::Disabled);
    button->setEnabled(item->isEnabled());
    button->sizeToFit();
    if (item->width() > 0) button->setWidth(item->width());
    // Height is at least 30 points, and an item width above 0 overrides the fitted width.
    button->setHeight(std::max(button->height(), 30.0));
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->addAction([weakItem](Control&) {
        if (auto target = weakItem.lock()) target->performAction();
    }, ControlEvent::TouchUpInside);
    item->setShownView(button);
    return button;
}

std::shared_ptr<Button> NavigationBar::makeBackButton(const std::string& title) {
    auto& look = Appearance::shared().barButtonItem;
    auto button = make<Button>();
    button->setAccessibilityLabel(title);
    // An offset beyond offscreenOffset on either axis leaves only the background image, but the
    // accessibility label still carries the title.
    bool titleOffscreen = std::abs(look.backButtonTitleOffset.x) > offscreenOffset ||
                          std::abs(look.backButtonTitleOffset.y) > offscreenOffset;
    if (look.backButtonBackgroundImage) button->setBackgroundImage(look.backButtonBackgroundImage);
    if (!titleOffscreen) {
        button->setTitle(title);
        button->titleLabel()->setFont(look.normalTitle.font ? *look.normalTitle.font : Font::systemFont(defaultItemTitleSize));
        button->setTitleColor(look.normalTitle.color ? *look.normalTitle.color : itemTint());
    }
    button->sizeToFit();
    // At least 44 points wide and 30 high, even with no title.
    button->setWidth(std::max(button->width(), 44.0));
    button->setHeight(std::max(button->height(), 30.0));
    std::weak_ptr<View> weak = weak_from_this();
    button->addAction([weak](Control&) {
        if (auto self = std::static_pointer_cast<NavigationBar>(weak.lock())) self->pressBack();
    }, ControlEvent::TouchUpInside);
    return button;
}

void NavigationBar::layoutSubviews() {
    // Items sit in the bottom contentHeight points of a taller bar, centred vertically there.
    double top = std::max(0.0, height() - contentHeight);
    auto centerIn = [top](View& view) { view.setTop(top + (contentHeight - view.height()) / 2); };
    double left = edgeMargin;
    if (_backButton) {
        _backButton->setLeft(0);
        centerIn(*_backButton);
        left = _backButton->right() + itemSpacing;
    }
    for (auto& view : _leftViews) {
        view->setLeft(left);
        centerIn(*view);
        left = view->right() + itemSpacing;
    }
    double right = width() - edgeMargin;
    for (auto& view : _rightViews) {
        view->setRight(right);
        centerIn(*view);
        right = view->left() - itemSpacing;
    }
    // The title stays centred on the bar while it fits between the items.
    double side = std::max(left, width() - right);
    // Example: on a 320-point bar, suppose the left items leave left at 90 and the right items
    // leave right at 250. Then side = max(90, 70) = 90, and the label spans 90 to 230, 140 wide,
    // centred on 160.
    double available = std::max(0.0, width() - 2 * side);
    if (_titleView) {
        // A title view is centred on the bar whatever the items' widths.
        _titleView->setCenterX(width() / 2);
        centerIn(*_titleView);
    }
    _titleLabel->setFrame({side, top, available, contentHeight});
}

}  // namespace kit
