#pragma once
// GoodsAllCate: the floor switcher, a panel that drops from above the screen with every floor,
// four to a row, the chosen one underlined. Choosing a floor reports its index and hides the
// panel; the arrow or the cover hides it too.

#include <functional>
#include <memory>
#include <vector>

#include "core/BaseView.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"

namespace kelvora {

class GoodsAllCate : public BaseView {
public:
    using ClickAction = std::function<void(long index)>;

    void didCreate() override;
    std::string typeName() const override { return "GoodsAllCate"; }

    const kit::Value& sourceArr() const { return _sourceArr; }
    void setSourceArr(const kit::Value& sourceArr);
    long index() const { return _index; }
    void setIndex(long index);  // out-of-range indexes are ignored
    void setTapActionClickCate(ClickAction action) { _tapActionClickCate = std::move(action); }

    const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return _buttons; }
    const std::shared_ptr<kit::Button>& arrowButton() const { return _arrowButton; }
    const std::shared_ptr<kit::View>& indicator() const { return _indicator; }

private:
    void titleClick(kit::Control& sender);

    kit::Value _sourceArr = kit::Value::array();
    long _index = 0;
    ClickAction _tapActionClickCate;
    std::vector<std::shared_ptr<kit::Button>> _buttons;
    std::shared_ptr<kit::Button> _arrowButton;
    std::shared_ptr<kit::View> _indicator;
};

}  // namespace kelvora
