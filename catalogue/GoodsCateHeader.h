#pragma once
// GoodsCateHeader: the floor bar: one title per floor in a horizontal strip, an indicator under
// the chosen one, and an arrow at the right end that asks to open the floor switcher (only when
// there are floors). A title tap moves the indicator, then reports the index.

#include <functional>
#include <memory>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"

namespace kelvora {

class GoodsCateHeader : public kit::View {
public:
    using OpenAction = std::function<void()>;
    using ClickAction = std::function<void(long index)>;

    explicit GoodsCateHeader(kit::Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "GoodsCateHeader"; }

    const kit::Value& sourceArr() const { return _sourceArr; }
    // Adds one title per entry; the bar is filled once.
    void setSourceArr(const kit::Value& sourceArr);
    long index() const { return _index; }
    // Out-of-range indexes are ignored.
    void setIndex(long index);
    void setTapActionOpenAllCate(OpenAction action) { _tapActionOpenAllCate = std::move(action); }
    void setTapActionClickCate(ClickAction action) { _tapActionClickCate = std::move(action); }

    const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return _buttons; }
    const std::shared_ptr<kit::ScrollView>& scrollView() const { return _scrollView; }
    const std::shared_ptr<kit::Button>& arrowButton() const { return _arrowButton; }
    const std::shared_ptr<kit::View>& indicator() const { return _indicator; }

private:
    void arrowClick();
    void titleClick(kit::Control& sender);

    kit::Value _sourceArr = kit::Value::array();
    long _index = 0;
    OpenAction _tapActionOpenAllCate;
    ClickAction _tapActionClickCate;
    std::vector<std::shared_ptr<kit::Button>> _buttons;
    std::shared_ptr<kit::ScrollView> _scrollView;
    std::shared_ptr<kit::Button> _arrowButton;
    std::shared_ptr<kit::View> _indicator;
};

}  // namespace kelvora
