#pragma once
// VideoCateHeader: the category bar of the home video tab: the category names four to a row,
// dots between the columns, the chosen one in the accent colour.

#include <memory>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/ui/View.h"
#include "media/VideoCateHeaderDelegate.h"

namespace kit {
class Button;
class Control;
class Label;
}  // namespace kit

namespace kelvora {

class VideoCateHeader : public kit::View {
public:
    static constexpr int ButtonTagBase = 100;

    VideoCateHeader();
    std::string typeName() const override { return "VideoCateHeader"; }

    const kit::Value& sourceArr() const { return _sourceArr; }
    // Lays the bar out for the category records ({vc_id, vc_name}).
    void setSourceArr(const kit::Value& categories);
    double height() const { return _height; }
    std::shared_ptr<VideoCateHeaderDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<VideoCateHeaderDelegate>& delegate) { _delegate = delegate; }
    int lastSelectedIndex() const { return _lastSelectedIndex; }

    void buttonDidClicked(kit::Control& button);
    std::shared_ptr<kit::Button> createButtonStencil();
    std::shared_ptr<kit::Label> createPointStencil();
    const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return _buttons; }

private:
    kit::Value _sourceArr = kit::Value::array();
    double _height = 0;
    std::weak_ptr<VideoCateHeaderDelegate> _delegate;
    int _lastSelectedIndex = -1;
    std::vector<std::shared_ptr<kit::Button>> _buttons;
};

}  // namespace kelvora
