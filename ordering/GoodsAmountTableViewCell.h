#pragma once
// GoodsAmountTableViewCell: the totals of a store: goods total, promotion discount, tax, freight
// and the sum. In the cart it also shows how many goods are selected, the checkout button (grey
// and untappable when nothing is selected or the customs limit is passed) and the customs notice.

#include <array>
#include <memory>

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"
#include "ordering/GoodsAmountDelegate.h"

namespace kelvora {

class GoodsAmountTableViewCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseID = "GoodsAmountTableViewCell";
    static constexpr const char* customsNotice =
        "    啊哦，海关规定购买多件的总价（不含税）不能超过¥2000哦，请您分多次购买";

    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "GoodsAmountTableViewCell"; }

    void configWithGoodsAmountTableViewCell(kit::Value store, bool operation);
    static double cellHeight(const kit::Value& store, bool operation);
    const kit::Value& sourceDic() const { return _sourceDic; }
    void setDelegate(const std::shared_ptr<GoodsAmountDelegate>& delegate) { _delegate = delegate; }
    void buyClick();

    const std::array<std::shared_ptr<kit::Label>, 5>& titleLabels() const { return _titleLabels; }
    const std::array<std::shared_ptr<kit::Label>, 5>& valueLabels() const { return _valueLabels; }
    const std::shared_ptr<kit::Button>& buyButton() const { return _buyButton; }
    const std::shared_ptr<kit::Label>& countLabel() const { return _countLabel; }
    const std::shared_ptr<kit::Label>& noticeLabel() const { return _noticeLabel; }

private:
    static double lineHeight(const std::string& sample);
    void makeRows(double h);
    void makeButtonAndNotice(double h);
    void showSelectedCount();
    void enableBuyButton(bool enabled);

    kit::Value _sourceDic;
    std::weak_ptr<GoodsAmountDelegate> _delegate;
    std::array<std::shared_ptr<kit::Label>, 5> _titleLabels;
    std::array<std::shared_ptr<kit::Label>, 5> _valueLabels;
    std::shared_ptr<kit::Button> _buyButton;
    std::shared_ptr<kit::Label> _countLabel;
    std::shared_ptr<kit::Label> _noticeLabel;
};

}  // namespace kelvora
