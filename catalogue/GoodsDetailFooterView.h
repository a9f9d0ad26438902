#pragma once
// GoodsDetailFooterView: the goods page's tab bar: three equal tabs "图文详情", "规格参数" and
// "商品评价" over a sliding accent underline. It starts on the first tab without telling its
// delegate and reports only changes of tab.

#include <memory>
#include <string>

#include "catalogue/GoodsDetailFooterDelegate.h"
#include "kit/ui/View.h"

namespace kit {
class Button;
class ImageView;
}  // namespace kit

namespace kelvora {

class GoodsDetailFooterView : public kit::View {
public:
    static constexpr int firstTabTag = 100;

    explicit GoodsDetailFooterView(kit::Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "GoodsDetailFooterView"; }

    // The tabs' action: selects the tapped tab and tells the delegate, unless it is selected already.
    void buttonClick(kit::Button& button);

    std::shared_ptr<GoodsDetailFooterDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<GoodsDetailFooterDelegate>& delegate) { _delegate = delegate; }

    const std::shared_ptr<kit::Button>& button1() const { return _button1; }
    const std::shared_ptr<kit::Button>& button2() const { return _button2; }
    const std::shared_ptr<kit::Button>& button3() const { return _button3; }
    const std::shared_ptr<kit::ImageView>& selectImage() const { return _selectImage; }
    // Tag of the selected tab (100, 101 or 102).
    long lastSelectedIndex() const { return _lastSelectedIndex; }

private:
    void initSubView();
    std::shared_ptr<kit::Button> tabButton(int index, const std::string& title, double tabHeight);

    std::weak_ptr<GoodsDetailFooterDelegate> _delegate;
    std::shared_ptr<kit::Button> _button1;
    std::shared_ptr<kit::Button> _button2;
    std::shared_ptr<kit::Button> _button3;
    std::shared_ptr<kit::ImageView> _selectImage;
    long _lastSelectedIndex = firstTabTag;
};

}  // namespace kelvora
