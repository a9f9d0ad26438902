#pragma once
// MagazineTableViewCell: one goods row of the article page, filled and placed by its
// SABaseMagazineFrame: number badge, title, advert text, picture, price and struck reference
// price, comment count, heart with the favourite count, and "立即购买". The heart sends the goods'
// favourite through the page's queue; the buy button asks a logged-in user's page to buy and
// shows anyone else the login.

#include <memory>

#include "kit/ui/TableViewCell.h"
#include "media/MagazineOutletGoodsDelegate.h"
#include "media/SABaseMagazineFrame.h"

namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit

namespace kelvora {

class MagazineTableViewCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "MagazineTableViewCell";

    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "MagazineTableViewCell"; }

    void setCellFrame(std::shared_ptr<SABaseMagazineFrame> cellFrame);
    const std::shared_ptr<SABaseMagazineFrame>& cellFrame() const { return _cellFrame; }
    std::shared_ptr<MagazineOutletGoodsDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<MagazineOutletGoodsDelegate>& delegate) { _delegate = delegate; }
    // The goods the row shows now (its heart's failures are shown only while it still does).
    std::string shownGoodsID() const { return _cellFrame && _cellFrame->status() ? _cellFrame->status()->goodID : std::string(); }

    void collectionButtonDidClicked();
    void buyButtonDidClicked();

    const std::shared_ptr<kit::ImageView>& numberIcon() const { return _numberIcon; }
    const std::shared_ptr<kit::Label>& numberLB() const { return _numberLB; }
    const std::shared_ptr<kit::Label>& titleLB() const { return _titleLB; }
    const std::shared_ptr<kit::Label>& contentLB() const { return _contentLB; }
    const std::shared_ptr<kit::ImageView>& imageIMG() const { return _imageIMG; }
    const std::shared_ptr<kit::Label>& priceLB() const { return _priceLB; }
    const std::shared_ptr<kit::Label>& lastPriceLB() const { return _lastPriceLB; }
    const std::shared_ptr<kit::Button>& commentBT() const { return _commentBT; }
    const std::shared_ptr<kit::Button>& collectionBT() const { return _collectionBT; }
    const std::shared_ptr<kit::Button>& buyBT() const { return _buyBT; }

private:
    void initSubview();
    void cellSettingView();

    std::shared_ptr<SABaseMagazineFrame> _cellFrame;
    std::weak_ptr<MagazineOutletGoodsDelegate> _delegate;
    std::shared_ptr<kit::ImageView> _numberIcon;
    std::shared_ptr<kit::Label> _numberLB;
    std::shared_ptr<kit::Label> _titleLB;
    std::shared_ptr<kit::Label> _contentLB;
    std::shared_ptr<kit::ImageView> _imageIMG;
    std::shared_ptr<kit::Label> _priceLB;
    std::shared_ptr<kit::Label> _lastPriceLB;
    std::shared_ptr<kit::Button> _commentBT;
    std::shared_ptr<kit::Button> _collectionBT;
    std::shared_ptr<kit::Button> _buyBT;
};

}  // namespace kelvora
