#pragma once
// GoodsSectionView: the store header over a store's goods lines: the check box (the cart only),
// the store's name at its one-line width and, for the shop's own store, its mark.

#include <memory>

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"
#include "ordering/GoodsSectionDelegate.h"

namespace kelvora {

class GoodsSectionView : public kit::View {
public:
    explicit GoodsSectionView(kit::Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "GoodsSectionView"; }

    void configWidthGoodsSectionView(kit::Value store, bool operation);
    const kit::Value& sourceDic() const { return _sourceDic; }
    void setDelegate(const std::shared_ptr<GoodsSectionDelegate>& delegate) { _delegate = delegate; }
    void checkSingleClick();

    const std::shared_ptr<kit::Button>& checkButton() const { return _checkButton; }
    const std::shared_ptr<kit::Label>& nameLabel() const { return _nameLabel; }
    const std::shared_ptr<kit::ImageView>& ownShopMark() const { return _ownShopMark; }

private:
    kit::Value _sourceDic;
    std::weak_ptr<GoodsSectionDelegate> _delegate;
    std::shared_ptr<kit::Button> _checkButton;
    std::shared_ptr<kit::Label> _nameLabel;
    std::shared_ptr<kit::ImageView> _ownShopMark;
};

}  // namespace kelvora
