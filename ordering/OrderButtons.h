#pragma once
// OrderButtons: the six order buttons shared by the order list's footer row and the order
// detail's bar: pay, cancel, track, confirm receipt, comment, delete, laid out from the right in
// that order, only those the order's flags offer. Cancel, confirm receipt and delete ask first;
// the answer acts on the order the question was asked for, even when the row has been given
// another order since.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/AlertViewDelegate.h"
#include "kit/ui/Button.h"
#include "kit/ui/View.h"
#include "ordering/OrderModel.h"

namespace kelvora {

enum OrderButtonCode : unsigned {
    kOrderPay = 201,
    kOrderTrack = 202,
    kOrderConfirm = 203,
    kOrderComment = 204,
    kOrderCancel = 205,
    kOrderDelete = 208,
};

class OrderButtons : public kit::AlertViewDelegate, public std::enable_shared_from_this<OrderButtons> {
public:
    using Handler = std::function<void(unsigned code, const std::shared_ptr<OrderModel>& model)>;

    // Makes the buttons (hidden) as subviews of the parent; the handler hears of every tap that
    // is not cancelled.
    void build(kit::View& parent, Handler handler);
    // Shows the offered buttons right-aligned with their right edge at `right`, top at `top`.
    void layOut(std::shared_ptr<OrderModel> model, double right, double top);

    const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return _buttons; }
    std::shared_ptr<kit::Button> buttonWithCode(unsigned code) const;
    static double buttonHeight();

    void buttonClick(kit::Control& sender);
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    std::shared_ptr<OrderModel> _model;
    std::shared_ptr<OrderModel> _askedModel;
    unsigned _askedCode = 0;
    Handler _handler;
    std::vector<std::shared_ptr<kit::Button>> _buttons;
};

}  // namespace kelvora
