/*
 * Declares the comment row, which is both a table cell and the SAImageListViewDelegate of its own
 * thumbnail strip. Callers build it with the inherited TableViewCell constructors, then pass an
 * SABaseCommentFrame to setCellFrame on each reuse. The frame carries the model and every
 * subview's rect, so the cell does no measuring of its own. The frame is kept so that
 * didTapAtIndex can reach the large pictures later. The accessors expose subviews that didCreate
 * makes.
 */
#pragma once
// A row of the comments tab: avatar, name, comment, date, thumbnails (a tap opens the large
// pictures in the previewer) and the shop's reply.

#include <memory>

#include "catalogue/SABaseCommentFrame.h"
#include "core/SAImageListViewDelegate.h"
#include "kit/ui/TableViewCell.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

namespace kelvora {

class SAImageListView;

class CommentTableViewCell : public kit::TableViewCell, public SAImageListViewDelegate {
public:
    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "CommentTableViewCell"; }

    void setCellFrame(std::shared_ptr<SABaseCommentFrame> cellFrame);
    const std::shared_ptr<SABaseCommentFrame>& cellFrame() const { return _cellFrame; }
    void didTapAtIndex(SAImageListView& listView, std::uint64_t index) override;

    const std::shared_ptr<kit::ImageView>& avatar() const { return _avatar; }
    const std::shared_ptr<kit::Label>& nameLB() const { return _nameLB; }
    const std::shared_ptr<kit::Label>& contentLB() const { return _contentLB; }
    const std::shared_ptr<kit::Label>& timeLB() const { return _timeLB; }
    const std::shared_ptr<kit::Label>& explain() const { return _explain; }
    const std::shared_ptr<SAImageListView>& imageLIstView() const { return _imageLIstView; }

private:
    std::shared_ptr<SABaseCommentFrame> _cellFrame;
    std::shared_ptr<kit::ImageView> _avatar;
    std::shared_ptr<kit::Label> _nameLB;
    std::shared_ptr<kit::Label> _contentLB;
    std::shared_ptr<kit::Label> _timeLB;
    std::shared_ptr<kit::Label> _explain;
    std::shared_ptr<SAImageListView> _imageLIstView;
};

}  // namespace kelvora
