/*
 * Builds the footer cell of the order list. didCreate makes the right-aligned summary label and
 * the OrderButtons, and setModel fills both from one order. A button tap comes back through a
 * callback, which passes the tapped code and order on to the delegate.
 */
#include "ordering/OrderTableViewCell.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/Screen.h"

namespace kelvora {

double OrderTableViewCell::cellHeight() { return 178 * ratio(); }

void OrderTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    _space = 30 * ratio();
    _orderInfo = Palette::label(12, Palette::grey04());
    _orderInfo->setTextAlignment(kit::TextAlignment::Right);
    _orderInfo->setFrame({_space, _space, kit::Screen::main().width() - 2 * _space, 15});
    contentView()->addSubview(_orderInfo);
    _buttons = std::make_shared<OrderButtons>();
    // The callback captures the cell weakly, so it does not keep the cell alive. A tap that comes
    // after the cell or its delegate is gone does nothing.
    std::weak_ptr<OrderTableViewCell> weakSelf = std::static_pointer_cast<OrderTableViewCell>(shared_from_this());
    _buttons->build(*contentView(), [weakSelf](unsigned code, const std::shared_ptr<OrderModel>& model) {
        auto self = weakSelf.lock();
        auto delegate = self ? self->_delegate.lock() : nullptr;
        if (delegate) delegate->orderTableViewCell(*self, code, model);
    });
}

void OrderTableViewCell::setModel(std::shared_ptr<OrderModel> model) {
    _model = std::move(model);
    if (!_model) return;
    std::string amount = "¥" + _model->total_price;
    // For example, total_num 3 and total_price 59.00 give 共计：3件    合计：¥59.00. Only the amount is
    // bold and in the accent colour.
    kit::AttributedString text("共计：" + _model->total_num + "件    合计：");
    kit::TextAttributes strong;
    strong.font = kit::Font::boldSystemFont(14);
    strong.color = Palette::accent();
    text.append(amount, strong);
    _orderInfo->setAttributedText(text);
    // The buttons end one margin from the right edge. Their top sits one margin plus one button
    // height above the cell's bottom.
    _buttons->layOut(_model, kit::Screen::main().width() - _space,
                     cellHeight() - _space - OrderButtons::buttonHeight());
}

}  // namespace kelvora
