/*
 * Builds a comment row's views once, in didCreate. setCellFrame fills them from the frame's
 * CommentModel and places each one at the rect the frame computed. The cell is the delegate of its
 * thumbnail strip: a tap arrives in didTapAtIndex, which opens all of the comment's large pictures
 * in the previewer, starting at the tapped index.
 */
#include "catalogue/CommentTableViewCell.h"

#include "core/Palette.h"
#include "core/SAImageListView.h"
#include "core/UIImagePreviewerView.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"

namespace kelvora {

namespace {
std::shared_ptr<kit::Label> label(double size, const kit::Color& color, int lines) {
    auto made = Palette::label(size, color);
    made->setNumberOfLines(lines);
    return made;
}
}  // namespace

void CommentTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    _avatar = kit::make<kit::ImageView>();
    _avatar->setContentMode(kit::ContentMode::ScaleAspectFill);
    _avatar->setClipsToBounds(true);
    _nameLB = label(14, Palette::grey02(), 1);
    _contentLB = label(14, Palette::grey02(), 0);
    _timeLB = label(12, Palette::grey06(), 0);
    _explain = label(12, Palette::accent(), 0);
    _imageLIstView = kit::make<SAImageListView>();
    _imageLIstView->setDelegate(std::dynamic_pointer_cast<CommentTableViewCell>(shared_from_this()));
    for (const kit::View::Ptr& view :
         std::initializer_list<kit::View::Ptr>{_avatar, _nameLB, _contentLB, _timeLB, _explain, _imageLIstView}) {
        contentView()->addSubview(view);
    }
}

void CommentTableViewCell::setCellFrame(std::shared_ptr<SABaseCommentFrame> cellFrame) {
    _cellFrame = std::move(cellFrame);
    if (!_cellFrame || !_cellFrame->status()) return;
    const CommentModel& comment = *_cellFrame->status();
    kit::ImageDownloader::shared().setImageWithURL(_avatar, comment.avatar());
    _avatar->setFrame(_cellFrame->avatarRect());
    // Half the height as the radius turns a square avatar rect into a circle; for example, 40 tall
    // gives radius 20.
    _avatar->setCornerRadius(_cellFrame->avatarRect().height() / 2);
    _nameLB->setText(comment.name());
    _nameLB->setFrame(_cellFrame->nameRect());
    _contentLB->setText(comment.text());
    _contentLB->setFrame(_cellFrame->textRect());
    _timeLB->setText(comment.fromat());
    _timeLB->setFrame(_cellFrame->fromatRect());
    // With no reply the label gets an empty text, so a reused row never shows the previous
    // comment's reply.
    _explain->setText(comment.explain().value_or(""));
    _explain->setFrame(_cellFrame->explainRect());
    _imageLIstView->setImageList(comment.smallImageArr());
    _imageLIstView->setFrame(_cellFrame->imageRect());
}

void CommentTableViewCell::didTapAtIndex(SAImageListView&, std::uint64_t index) {
    if (!_cellFrame || !_cellFrame->status()) return;
    const auto& large = _cellFrame->status()->bigimageArr();
    if (large.empty()) return;  // no large pictures: nothing to open
    std::vector<PreviewerObj> pictures;
    for (const std::string& address : large) pictures.push_back(PreviewerObj::withURL(address));
    // The tapped thumbnail's index is used as the start index among the large pictures, so the two
    // lists are matched by position.
    UIImagePreviewerView::showWithObjArray(std::move(pictures), static_cast<std::size_t>(index));
}

}  // namespace kelvora
