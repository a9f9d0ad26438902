#pragma once
// CommentGoodsTableViewCell: one goods of an order in the comment list: picture, name,
// specification and the state button ("发表评论", or "已评论" disabled). The row's tap decides.

#include <memory>

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace kelvora {

class CommentGoodsTableViewCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseID = "CommentGoodsTableViewCell";

    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "CommentGoodsTableViewCell"; }

    void setSourceDic(const kit::Value& goods);

    const std::shared_ptr<kit::ImageView>& goodsIMG() const { return _goodsIMG; }
    const std::shared_ptr<kit::Label>& goodsNameLB() const { return _goodsNameLB; }
    const std::shared_ptr<kit::Label>& goodsInfoLB() const { return _goodsInfoLB; }
    const std::shared_ptr<kit::Button>& publishClick() const { return _publishClick; }

private:
    std::shared_ptr<kit::ImageView> _goodsIMG;
    std::shared_ptr<kit::Label> _goodsNameLB, _goodsInfoLB;
    std::shared_ptr<kit::Button> _publishClick;
};

}  // namespace kelvora
