#pragma once
// ShopInfoHeaderView: the store page's header: the store's picture in a circle over a backdrop,
// its region, "粉丝：count" and its description; sized to the description when the model is set.

#include <memory>

#include "catalogue/BuyerModel.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

namespace kelvora {

class ShopInfoHeaderView : public kit::View {
public:
    void didCreate() override;
    std::string typeName() const override { return "ShopInfoHeaderView"; }

    const std::shared_ptr<BuyerModel>& status() const { return _status; }
    void setStatus(std::shared_ptr<BuyerModel> status);

    // "粉丝：count" as the fans line shows it.
    static std::string fansText(const std::string& count);

    const std::shared_ptr<kit::ImageView>& avatar() const { return _avatar; }
    const std::shared_ptr<kit::Label>& addressLB() const { return _addressLB; }
    const std::shared_ptr<kit::Label>& sunLB() const { return _sunLB; }
    const std::shared_ptr<kit::Label>& signLB() const { return _signLB; }
    const std::shared_ptr<kit::ImageView>& bottomImage() const { return _bottomImage; }

private:
    std::shared_ptr<kit::Label> addLine();

    std::shared_ptr<BuyerModel> _status;
    std::shared_ptr<kit::ImageView> _avatar, _bottomImage;
    std::shared_ptr<kit::Label> _addressLB, _sunLB, _signLB;
};

}  // namespace kelvora
