#pragma once
// GoodsTableViewCell: one goods line: picture, name, price, and either the specification and
// "x n" (display) or the quantity stepper (the cart's edit mode); a check box in the cart, the
// purchase limit, the sold-out mark, and the promotion row on a group's first line. Everything is
// placed from the cell's frame on each configuration, so a reused cell keeps nothing of its last
// row. Everything lies in the content view, so a swipe slides the whole line aside for "删除".
// Taps go to the delegate (GoodsTableDelegate).

#include <memory>

#include "core/CountingNumView.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"
#include "ordering/GoodsRowDelegate.h"
#include "ordering/GoodsRowView.h"
#include "ordering/GoodsTableDelegate.h"
#include "ordering/TBBaseGoodsFrame.h"

namespace kelvora {

class GoodsTableViewCell : public kit::TableViewCell, public GoodsRowDelegate {
public:
    static constexpr const char* reuseID = "GoodsTableViewCell";

    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "GoodsTableViewCell"; }

    void configWithGoodsTableViewCell(std::shared_ptr<TBBaseGoodsFrame> cellFrame, bool edit);
    const std::shared_ptr<TBBaseGoodsFrame>& cellFrame() const { return _cellFrame; }
    bool edit() const { return _edit; }
    void setDelegate(const std::shared_ptr<GoodsTableDelegate>& delegate) { _delegate = delegate; }

    void checkSingleClick();
    void clickImageButton();
    void goodsRow(const kit::Value& promotion) override;

    const std::shared_ptr<GoodsRowView>& rowView() const { return _rowView; }
    const std::shared_ptr<kit::Button>& checkButton() const { return _checkButton; }
    const std::shared_ptr<kit::ImageView>& pictureView() const { return _pictureView; }
    const std::shared_ptr<kit::Button>& pictureButton() const { return _pictureButton; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<kit::Label>& priceLabel() const { return _priceLabel; }
    const std::shared_ptr<kit::Label>& infoLabel() const { return _infoLabel; }
    const std::shared_ptr<kit::Label>& numLabel() const { return _numLabel; }
    const std::shared_ptr<kit::Label>& limitLabel() const { return _limitLabel; }
    const std::shared_ptr<kit::ImageView>& saleNoView() const { return _saleNoView; }
    const std::shared_ptr<CountingNumView>& countingView() const { return _countingView; }

private:
    void makeButtons();
    void makeLabels();
    void makeStepper();
    void layOutQuantity(const TBGoodsModel& model);
    std::string rowID() const;

    std::shared_ptr<TBBaseGoodsFrame> _cellFrame;
    bool _edit = false;
    std::weak_ptr<GoodsTableDelegate> _delegate;
    std::shared_ptr<GoodsRowView> _rowView;
    std::shared_ptr<kit::Button> _checkButton;
    std::shared_ptr<kit::ImageView> _pictureView;
    std::shared_ptr<kit::Button> _pictureButton;
    std::shared_ptr<kit::Label> _titleLabel, _priceLabel, _infoLabel, _numLabel, _limitLabel;
    std::shared_ptr<kit::ImageView> _saleNoView;
    std::shared_ptr<CountingNumView> _countingView;
};

}  // namespace kelvora
