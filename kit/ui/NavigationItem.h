#pragma once
// kit::NavigationItem: what a navigation bar shows for one screen: its title or title view, the
// left and right bar button items and the back button that the next screen's bar shows.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/BarButtonItem.h"

namespace kit {

class NavigationItem : public Object, public std::enable_shared_from_this<NavigationItem> {
public:
    using Ptr = std::shared_ptr<NavigationItem>;

    explicit NavigationItem(std::string title = {}) : _title(std::move(title)) {}

    const std::string& title() const { return _title; }
    void setTitle(std::string title);
    std::shared_ptr<View> titleView() const { return _titleView; }
    void setTitleView(std::shared_ptr<View> view);

    BarButtonItem::Ptr leftBarButtonItem() const { return _left.empty() ? nullptr : _left.front(); }
    void setLeftBarButtonItem(BarButtonItem::Ptr item, bool animated = false);
    const std::vector<BarButtonItem::Ptr>& leftBarButtonItems() const { return _left; }
    void setLeftBarButtonItems(std::vector<BarButtonItem::Ptr> items, bool animated = false);
    BarButtonItem::Ptr rightBarButtonItem() const { return _right.empty() ? nullptr : _right.front(); }
    void setRightBarButtonItem(BarButtonItem::Ptr item, bool animated = false);
    // The first item sits at the right edge, the others to its left.
    const std::vector<BarButtonItem::Ptr>& rightBarButtonItems() const { return _right; }
    void setRightBarButtonItems(std::vector<BarButtonItem::Ptr> items, bool animated = false);

    // The back button the bar shows when the next screen is on top (its title by default).
    BarButtonItem::Ptr backBarButtonItem() const { return _back; }
    void setBackBarButtonItem(BarButtonItem::Ptr item);
    bool hidesBackButton() const { return _hidesBackButton; }
    void setHidesBackButton(bool hides, bool animated = false);

    // The bar showing the item refreshes when it changes.
    void setChangeHandler(std::function<void()> handler) { _changeHandler = std::move(handler); }

private:
    void changed();

    std::string _title;
    std::shared_ptr<View> _titleView;
    std::vector<BarButtonItem::Ptr> _left;
    std::vector<BarButtonItem::Ptr> _right;
    BarButtonItem::Ptr _back;
    bool _hidesBackButton = false;
    std::function<void()> _changeHandler;
};

}  // namespace kit
