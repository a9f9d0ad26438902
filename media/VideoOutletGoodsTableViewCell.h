#pragma once
// VideoOutletGoodsTableViewCell: one goods row of the earlier video page, 320r high: the picture at
// the left, at most two lines of name beside it, the price and the struck reference price, the
// heart and "立即购买". Filled from the goods record itself, whose fields are read as text.

#include <memory>

#include "kit/foundation/Value.h"
#include "kit/ui/TableViewCell.h"
#include "media/VideoOutletGoodsDelegate.h"

namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit

namespace kelvora {

class VideoOutletGoodsTableViewCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "VideoOutletGoodsTableViewCell";
    static double rowHeight();

    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "VideoOutletGoodsTableViewCell"; }

    void setSourceDic(const kit::Value& sourceDic);
    const kit::Value& sourceDic() const { return _sourceDic; }
    std::shared_ptr<VideoOutletGoodsDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<VideoOutletGoodsDelegate>& delegate) { _delegate = delegate; }
    // The goods the row shows now (its heart's failures are shown only while it still does).
    std::string shownGoodsID() const { return _sourceDic["goods_id"].stringValue(); }

    void collectionButtonDidClicked();
    void buyButtonDidClicked();

    double contentWidth() const { return _contentWidth; }
    const std::shared_ptr<kit::ImageView>& image() const { return _image; }
    const std::shared_ptr<kit::Label>& titleLB() const { return _titleLB; }
    const std::shared_ptr<kit::Label>& priceLB() const { return _priceLB; }
    const std::shared_ptr<kit::Label>& lastPriceLB() const { return _lastPriceLB; }
    const std::shared_ptr<kit::Button>& buyBT() const { return _buyBT; }
    const std::shared_ptr<kit::Button>& collectionBT() const { return _collectionBT; }

private:
    kit::Value _sourceDic;
    std::weak_ptr<VideoOutletGoodsDelegate> _delegate;
    double _contentWidth = 0;
    std::shared_ptr<kit::ImageView> _image;
    std::shared_ptr<kit::Label> _titleLB;
    std::shared_ptr<kit::Label> _priceLB;
    std::shared_ptr<kit::Label> _lastPriceLB;
    std::shared_ptr<kit::Button> _buyBT;
    std::shared_ptr<kit::Button> _collectionBT;
};

}  // namespace kelvora
