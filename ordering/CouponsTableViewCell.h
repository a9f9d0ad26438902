#pragma once
// CouponsTableViewCell: one coupon as a card: its amount, name, condition and validity, coloured by
// its state (0 not yet used, 1 used, 2 expired); while choosing, a check mark on the current one.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace kelvora {

class CouponsTableViewCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseID = "CouponsTableViewCell";
    static constexpr double rowHeight = 208;  // times the layout scale
    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "CouponsTableViewCell"; }

    void configWithCouponsTableViewCell(const kit::Value& coupon, int couponsType, bool edit, const kit::Value& couponSign);

    const std::shared_ptr<kit::View>& bottomView() const { return _bottomView; }
    const std::shared_ptr<kit::ImageView>& signIcon() const { return _signIcon; }
    const std::shared_ptr<kit::Button>& checkBT() const { return _checkBT; }
    const std::shared_ptr<kit::Label>& priceLabel() const { return _priceLabel; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<kit::Label>& infoLabel() const { return _infoLabel; }
    const std::shared_ptr<kit::Label>& timeLabel() const { return _timeLabel; }

private:
    void colourForType(int couponsType);
    void showAmount(const std::string& amount);

    std::shared_ptr<kit::View> _bottomView;
    std::shared_ptr<kit::Button> _checkBT;
    std::shared_ptr<kit::Label> _priceLabel, _titleLabel, _infoLabel, _timeLabel;
    std::shared_ptr<kit::ImageView> _signIcon;
    kit::Color _amountColour;
};

}  // namespace kelvora
