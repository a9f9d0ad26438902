#pragma once
// kit::NavigationBar: the bar at the top of a navigation stack (or a screen's own bar). It shows
// the top item: its title (or title view), its left items or, when the stack is deeper than one
// item, a back button, and its right items. Its content sits in the bottom 44 points, so a bar
// 64 points high reaches under the status bar.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/ui/Appearance.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/View.h"

namespace kit {

class Button;
class Label;

enum class BarStyle { Default, Black };

class NavigationBar : public View {
public:
    static constexpr double contentHeight = 44;
    // The bar's height when it reaches under the 20-point status bar: where a screen's content starts.
    static constexpr double fullHeight = 64;

    explicit NavigationBar(Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "NavigationBar"; }

    const std::vector<NavigationItem::Ptr>& items() const { return _items; }
    void setItems(std::vector<NavigationItem::Ptr> items, bool animated = false);
    void pushNavigationItem(const NavigationItem::Ptr& item, bool animated = false);
    NavigationItem::Ptr popNavigationItem(bool animated = false);
    NavigationItem::Ptr topItem() const { return _items.empty() ? nullptr : _items.back(); }
    NavigationItem::Ptr backItem() const { return _items.size() < 2 ? nullptr : _items[_items.size() - 2]; }

    // What the back button does; by default it pops the top item. A navigation controller pops
    // its top screen instead.
    void setBackAction(std::function<void()> action) { _backAction = std::move(action); }
    void pressBack();

    std::optional<Color> barTintColor() const { return _barTintColor; }
    void setBarTintColor(const Color& color);
    const TextAttributes& titleTextAttributes() const { return _titleAttributes; }
    void setTitleTextAttributes(const TextAttributes& attributes);
    BarStyle barStyle() const { return _barStyle; }
    void setBarStyle(BarStyle style) { _barStyle = style; }
    bool isTranslucent() const { return _translucent; }
    void setTranslucent(bool translucent) { _translucent = translucent; }
    const Image& backgroundImage() const { return _backgroundImage; }
    void setBackgroundImage(Image image) { _backgroundImage = std::move(image); }
    // How far the background reaches above the bar: a navigation controller's bar, placed below
    // the status bar, covers the status bar too (the phone's 64 points in all).
    double backgroundTopExtension() const { return _backgroundTopExtension; }
    void setBackgroundTopExtension(double points) { _backgroundTopExtension = points; }
    const Image& shadowImage() const { return _shadowImage; }
    void setShadowImage(Image image) { _shadowImage = std::move(image); }

    // What the bar shows now (read by tests and the renderer).
    std::shared_ptr<Label> titleLabel() const { return _titleLabel; }
    std::shared_ptr<Button> backButton() const { return _backButton; }  // null when none shows
    bool showsBackButton() const { return _backButton != nullptr; }
    // The font and colour the title is drawn with (bar, appearance, default).
    Font titleFont() const;
    Color titleColor() const;
    // The colour of the items' titles (and the back arrow) when an item sets none.
    Color itemTint() const;

    void layoutSubviews() override;

private:
    void refresh();
    void watch(const NavigationItem::Ptr& item);
    std::shared_ptr<View> viewFor(const BarButtonItem::Ptr& item);
    std::shared_ptr<Button> makeBackButton(const std::string& title);
    void clearContent();

    std::vector<NavigationItem::Ptr> _items;
    std::function<void()> _backAction;
    std::optional<Color> _barTintColor;
    TextAttributes _titleAttributes;
    BarStyle _barStyle = BarStyle::Default;
    bool _translucent = true;
    Image _backgroundImage;
    Image _shadowImage;
    double _backgroundTopExtension = 0;

    std::shared_ptr<Label> _titleLabel;
    std::shared_ptr<View> _titleView;
    std::shared_ptr<Button> _backButton;
    std::vector<std::shared_ptr<View>> _leftViews;
    std::vector<std::shared_ptr<View>> _rightViews;
};

}  // namespace kit
