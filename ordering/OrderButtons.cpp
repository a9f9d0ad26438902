/*
 * Makes one button per kButtons entry and keeps them in _buttons in table order, with each
 * button's tag set to its code. A tap is mapped back to its kind through that tag. layOut stores
 * the current order and shows or hides each button. buttonClick either calls the handler at once
 * or stores the order and code and shows an alert with this object as its delegate. The alert's
 * answer then uses that stored order. build must run before layOut, and the object must already be
 * held by a shared_ptr, since build and buttonClick call shared_from_this.
 */
#include "ordering/OrderButtons.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/ZTCustom.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Make.h"
#include "kit/ui/WeakAction.h"

namespace kelvora {

namespace {

constexpr double kSpace = 30;

// One kind of order button: its code, its look and what it asks before it acts.
struct ButtonKind {
    // Also used as the button's tag, which is how buttonClick finds the kind again.
    unsigned code;
    const char* title;
    const char* question;  // asked before the handler hears of it; null: none
    // Member pointer to the OrderModel flag that decides whether layOut shows this button.
    bool OrderModel::*flag;
    bool filled;  // accent background and white title
};

constexpr ButtonKind kButtons[] = {
    {kOrderPay, "立即支付", nullptr, &OrderModel::pay_promptly, true},
    {kOrderCancel, "取消订单", "是否取消订单", &OrderModel::order_cancel, false},
    {kOrderTrack, "订单跟踪", nullptr, &OrderModel::order_following, false},
    {kOrderConfirm, "确认收货", "是否确认订单", &OrderModel::order_confirm, true},
    {kOrderComment, "评价", nullptr, &OrderModel::order_comment, false},
    {kOrderDelete, "删除订单", "是否删除订单", &OrderModel::order_delete, false},
};

const ButtonKind* kindOf(unsigned code) {
    for (const ButtonKind& kind : kButtons) {
        if (kind.code == code) return &kind;
    }
    return nullptr;
}

}  // namespace

double OrderButtons::buttonHeight() { return 54 * ratio(); }

void OrderButtons::build(kit::View& parent, Handler handler) {
    _handler = std::move(handler);
    for (const ButtonKind& kind : kButtons) {
        auto button = ZTCustom::buttonWithFixedWidth(kind.title);
        button->setTag(static_cast<int>(kind.code));
        button->setHidden(true);
        if (kind.filled) {
            button->setBorderWidth(0);
            button->setBackgroundColor(Palette::accent());
            button->setTitleColor(kit::Color::whiteColor());
        }
        button->addAction(kit::weakAction(shared_from_this(), &OrderButtons::buttonClick),
                          kit::ControlEvent::TouchUpInside);
        parent.addSubview(button);
        _buttons.push_back(button);
    }
}

std::shared_ptr<kit::Button> OrderButtons::buttonWithCode(unsigned code) const {
    for (const auto& button : _buttons) {
        if (static_cast<unsigned>(button->tag()) == code) return button;
    }
    return nullptr;
}

void OrderButtons::layOut(std::shared_ptr<OrderModel> model, double right, double top) {
    _model = std::move(model);
    double x = right;
    const double space = kSpace * ratio();
    // Indexing kButtons by the button's position relies on build having pushed the buttons in
    // table order. Before build, _buttons is empty and nothing happens. Example with ratio 1,
    // right 345 and two 80-wide buttons: the first sits at 265–345 and x becomes 250, so the next
    // sits at 170–250.
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        const auto& button = _buttons[i];
        // A null model hides every button.
        bool offered = _model && (*_model).*(kButtons[i].flag);
        button->setHidden(!offered);
        if (!offered) continue;
        kit::Size size = button->frame().size;
        button->setFrame({x - size.width, top, size.width, size.height});
        x = button->frame().x() - space / 2;
    }
}

void OrderButtons::buttonClick(kit::Control& sender) {
    const ButtonKind* kind = kindOf(static_cast<unsigned>(sender.tag()));
    if (!kind || !_model) return;
    if (!kind->question) {
        if (_handler) _handler(kind->code, _model);
        return;
    }
    // The order is kept apart from _model, because layOut may replace _model before the user
    // answers.
    _askedModel = _model;
    _askedCode = kind->code;
    auto alert = kit::make<kit::AlertView>(std::nullopt, kind->question, shared_from_this(), std::string("取消"),
                                           std::vector<std::string>{"确定"});
    alert->show();
}

void OrderButtons::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    // Moving the order out clears it, so a second answer finds no order and does nothing. Any
    // index other than 1 only drops it.
    auto model = std::move(_askedModel);
    if (buttonIndex == 1 && model && _handler) _handler(_askedCode, model);
}

}  // namespace kelvora
