#pragma once
// GoodsRowView: the promotion row on top of a group's first goods line: the promotion's type on a
// badge, its description (grey when the line is in the promotion, red when not) with a small
// arrow, and a full-width button that reports the promotion to the delegate.

#include <memory>

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"
#include "ordering/GoodsRowDelegate.h"

namespace kelvora {

class GoodsRowView : public kit::View {
public:
    explicit GoodsRowView(kit::Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "GoodsRowView"; }

    const kit::Value& sourceDic() const { return _sourceDic; }
    void setSourceDic(kit::Value promotion);
    void setDelegate(const std::shared_ptr<GoodsRowDelegate>& delegate) { _delegate = delegate; }
    void buttonClick();

    const std::shared_ptr<kit::Button>& button() const { return _button; }
    const std::shared_ptr<kit::Button>& typeBadge() const { return _typeBadge; }
    const std::shared_ptr<kit::Label>& descLabel() const { return _descLabel; }

private:
    kit::Value _sourceDic;
    std::weak_ptr<GoodsRowDelegate> _delegate;
    std::shared_ptr<kit::Button> _button;
    std::shared_ptr<kit::Button> _typeBadge;
    std::shared_ptr<kit::Label> _descLabel;
};

}  // namespace kelvora
