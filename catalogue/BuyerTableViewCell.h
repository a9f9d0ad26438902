/*
 * Declares the store card cell, which keeps a shared SABaseBuyerFrame and a fixed set of subviews
 * built once in didCreate. Assigning a frame through setCellFrame stores it and lays the views out
 * again. The getters hand out the subviews themselves, so callers can read or change them
 * directly.
 */
#pragma once
// BuyerTableViewCell: a store of the store lists as a white card: recommended badge, avatar,
// name, "region / 粉丝：count", description, up to three goods with their prices, and the message
// band at the foot. Laid out from its SABaseBuyerFrame.

#include <array>
#include <memory>
#include <string>

#include "catalogue/SABaseBuyerFrame.h"
#include "kit/ui/TableViewCell.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

namespace kelvora {

class BuyerTableViewCell : public kit::TableViewCell {
public:
    // This is the constructor's default identifier and also the key the list controller registers
    // and dequeues with, so all three uses stay in step.
    static constexpr const char* reuseIdentifier = "BuyerTableViewCell";

    explicit BuyerTableViewCell(kit::TableViewCellStyle style = kit::TableViewCellStyle::Default,
                                std::string reuseIdentifier = BuyerTableViewCell::reuseIdentifier);
    void didCreate() override;
    std::string typeName() const override { return "BuyerTableViewCell"; }

    const std::shared_ptr<SABaseBuyerFrame>& cellFrame() const { return _cellFrame; }
    void setCellFrame(std::shared_ptr<SABaseBuyerFrame> cellFrame);

    const std::shared_ptr<kit::View>& bottomView() const { return _bottomView; }
    const std::shared_ptr<kit::ImageView>& recommendImage() const { return _recommendImage; }
    const std::shared_ptr<kit::ImageView>& avatarImage() const { return _avatarImage; }
    const std::shared_ptr<kit::Label>& nameLable() const { return _nameLable; }
    const std::shared_ptr<kit::Label>& sumLabel() const { return _sumLabel; }
    const std::shared_ptr<kit::Label>& signLabel() const { return _signLabel; }
    // k must lie in 0 to goodsCount - 1, because both getters index their arrays directly.
    const std::shared_ptr<kit::ImageView>& goodsImage(int k) const { return _goodsImage[k]; }
    const std::shared_ptr<kit::Label>& priceLabel(int k) const { return _priceLabel[k]; }
    const std::shared_ptr<kit::Label>& messageLabel() const { return _messageLabel; }

private:
    void initSubview();
    void cellSettingView();
    std::shared_ptr<kit::Label> addLabel(double size, const kit::Color& color);

    // The frame is shared with the controller's list, so a model change made there reaches this
    // cell the next time it is laid out.
    std::shared_ptr<SABaseBuyerFrame> _cellFrame;
    std::shared_ptr<kit::View> _bottomView;
    std::shared_ptr<kit::ImageView> _recommendImage, _avatarImage;
    std::shared_ptr<kit::Label> _nameLable, _sumLabel, _signLabel, _messageLabel;
    std::array<std::shared_ptr<kit::ImageView>, BuyerModel::goodsCount> _goodsImage;
    std::array<std::shared_ptr<kit::Label>, BuyerModel::goodsCount> _priceLabel;
};

}  // namespace kelvora
