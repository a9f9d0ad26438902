#pragma once
// OrderDetailView: the bar of order buttons over the bottom of the order detail: the buttons the
// order offers, right-aligned and centred in the 49-point bar.

#include <memory>

#include "kit/ui/View.h"
#include "ordering/OrderButtons.h"
#include "ordering/OrderDetailDelegate.h"
#include "ordering/OrderModel.h"

namespace kelvora {

class OrderDetailView : public kit::View {
public:
    static constexpr double barHeight = 49;

    using kit::View::View;
    void didCreate() override;
    std::string typeName() const override { return "OrderDetailView"; }

    void setModel(std::shared_ptr<OrderModel> model);
    const std::shared_ptr<OrderModel>& model() const { return _model; }
    void setDelegate(const std::shared_ptr<OrderDetailDelegate>& delegate) { _delegate = delegate; }
    const std::shared_ptr<OrderButtons>& buttons() const { return _buttons; }

private:
    std::shared_ptr<OrderModel> _model;
    std::weak_ptr<OrderDetailDelegate> _delegate;
    std::shared_ptr<OrderButtons> _buttons;
};

}  // namespace kelvora
