#pragma once
// kit::BarButtonItem: an item of a navigation bar: a title, an image or a view of the caller's,
// with an action. The bar that shows it makes a button for it (or shows the custom view).

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/Appearance.h"
#include "kit/ui/Control.h"
#include "kit/ui/Image.h"
#include "kit/ui/View.h"

namespace kit {

enum class BarButtonItemStyle { Plain, Bordered, Done };

class BarButtonItem : public Object, public std::enable_shared_from_this<BarButtonItem> {
public:
    using Ptr = std::shared_ptr<BarButtonItem>;
    // Actions that need their owner capture it weakly.
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem() = default;
    static Ptr withTitle(std::string title, BarButtonItemStyle style = BarButtonItemStyle::Plain, Action action = {});
    static Ptr withImage(Image image, BarButtonItemStyle style = BarButtonItemStyle::Plain, Action action = {});
    static Ptr withCustomView(std::shared_ptr<View> view);

    const std::string& title() const { return _title; }
    void setTitle(std::string title);
    const Image& image() const { return _image; }
    void setImage(Image image);
    std::shared_ptr<View> customView() const { return _customView; }
    void setCustomView(std::shared_ptr<View> view);
    BarButtonItemStyle style() const { return _style; }
    void setStyle(BarButtonItemStyle style) { _style = style; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    double width() const { return _width; }  // 0: sized to its content
    void setWidth(double width) { _width = width; }
    std::optional<Color> tintColor() const { return _tintColor; }
    void setTintColor(const Color& color);

    // The title's look for the state (Normal, Highlighted or Disabled).
    TextAttributes titleTextAttributes(ControlState state) const;
    void setTitleTextAttributes(const TextAttributes& attributes, ControlState state);

    void setAction(Action action) { _action = std::move(action); }
    bool hasAction() const { return static_cast<bool>(_action); }
    // What a tap on the item does: runs the action when the item is enabled.
    void performAction();

    // The view the bar shows for the item: the custom view, or the button the bar made; null
    // while no bar shows the item.
    std::shared_ptr<View> view() const;
    void setShownView(const std::shared_ptr<View>& view) { _shownView = view; }

    // The bar showing the item refreshes when the item changes.
    void setChangeHandler(std::function<void()> handler) { _changeHandler = std::move(handler); }

private:
    void changed();

    std::string _title;
    Image _image;
    std::shared_ptr<View> _customView;
    BarButtonItemStyle _style = BarButtonItemStyle::Plain;
    bool _enabled = true;
    int _tag = 0;
    double _width = 0;
    std::optional<Color> _tintColor;
    TextAttributes _normalTitle, _highlightedTitle, _disabledTitle;
    Action _action;
    std::weak_ptr<View> _shownView;
    std::function<void()> _changeHandler;
};

}  // namespace kit
