#pragma once
// OrderSectionView: the store header of an order: the own-shop mark or the store's picture, the
// store's name and, at the right, the order's status text in the accent colour.

#include <memory>

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"
#include "ordering/OrderModel.h"

namespace kelvora {

class OrderSectionView : public kit::View {
public:
    static double height();

    using kit::View::View;
    void didCreate() override;
    std::string typeName() const override { return "OrderSectionView"; }

    void setModel(std::shared_ptr<OrderModel> model);
    const std::shared_ptr<OrderModel>& model() const { return _model; }

    const std::shared_ptr<kit::ImageView>& icon() const { return _icon; }
    const std::shared_ptr<kit::Label>& nameLB() const { return _nameLB; }
    const std::shared_ptr<kit::Label>& statusLB() const { return _statusLB; }

private:
    std::shared_ptr<OrderModel> _model;
    std::shared_ptr<kit::ImageView> _icon;
    std::shared_ptr<kit::Label> _nameLB, _statusLB;
};

}  // namespace kelvora
