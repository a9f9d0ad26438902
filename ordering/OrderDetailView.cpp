/*
 * Creates the OrderButtons as subviews of the bar when the view is made and forwards each tap to
 * the delegate. setModel passes the order on so the buttons can be laid out. didCreate must run
 * before setModel, since setModel dereferences _buttons.
 */
#include "ordering/OrderDetailView.h"

#include "core/AppDelegate.h"
#include "kit/ui/Screen.h"

namespace kelvora {

void OrderDetailView::didCreate() {
    kit::View::didCreate();
    _buttons = std::make_shared<OrderButtons>();
    // The handler lives in _buttons, which this view owns, so it holds the view only weakly. A tap
    // after the view or the delegate is gone is dropped.
    std::weak_ptr<OrderDetailView> weakSelf = std::static_pointer_cast<OrderDetailView>(shared_from_this());
    _buttons->build(*this, [weakSelf](unsigned code, const std::shared_ptr<OrderModel>& model) {
        auto self = weakSelf.lock();
        auto delegate = self ? self->_delegate.lock() : nullptr;
        if (delegate) delegate->orderDetailView(*self, code, model);
    });
}

void OrderDetailView::setModel(std::shared_ptr<OrderModel> model) {
    _model = std::move(model);
    // The right edge sits 30·ratio in from the screen edge, and the top centres the buttons in the
    // bar. With ratio 0.5 the buttons are 27 high, so top = (49 − 27) / 2 = 11.
    _buttons->layOut(_model, kit::Screen::main().width() - 30 * ratio(), (barHeight - OrderButtons::buttonHeight()) / 2);
}

}  // namespace kelvora
