#pragma once
// NewHeaderDetailTableViewCell: the header row of the video page: cover with a play button, title,
// description, goods pictures (a tap opens them full screen over the window), brand heading and
// text, and the comments heading, placed by a NewSABaseHeaderDetailFrame.

#include <memory>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/ui/ScrollViewDelegate.h"
#include "kit/ui/TableViewCell.h"
#include "media/NewSABaseHeaderDetailFrame.h"
#include "media/PlayButtonDelegate.h"

namespace kit {
class Button;
class Control;
class ImageView;
class Label;
class PageControl;
class ScrollView;
}  // namespace kit

namespace kelvora {

class NewHeaderDetailTableViewCell : public kit::TableViewCell, public kit::ScrollViewDelegate {
public:
    static constexpr const char* reuseIdentifier = "HeaderDetailTableViewCell";

    using kit::TableViewCell::TableViewCell;
    ~NewHeaderDetailTableViewCell() override;
    void didCreate() override;
    std::string typeName() const override { return "NewHeaderDetailTableViewCell"; }

    std::shared_ptr<PlayButtonDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<PlayButtonDelegate>& delegate) { _delegate = delegate; }

    void setCellFrame(std::shared_ptr<NewSABaseHeaderDetailFrame> cellFrame);
    const std::shared_ptr<NewSABaseHeaderDetailFrame>& cellFrame() const { return _cellFrame; }
    // Hides the cover and the play button while the player shows in their place.
    void hidePlayStauts(bool hidden);

    void buttonClick(kit::Control& button);
    // Opens the full-size pictures at the tapped one.
    void pictureClick(kit::Control& button);
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

    const std::shared_ptr<kit::ImageView>& image() const { return _image; }
    const std::shared_ptr<kit::Button>& playBT() const { return _playBT; }
    const std::shared_ptr<kit::Label>& titleLB() const { return _titleLB; }
    const std::shared_ptr<kit::Label>& contentLB() const { return _contentLB; }
    const std::shared_ptr<kit::Label>& label() const { return _label; }
    const std::shared_ptr<kit::View>& goodsV() const { return _goodsV; }
    const std::shared_ptr<kit::Label>& brandLB() const { return _brandLB; }
    const std::shared_ptr<kit::Label>& brandContentLB() const { return _brandContentLB; }
    const std::shared_ptr<kit::Label>& goodsCommentLB() const { return _goodsCommentLB; }
    const std::shared_ptr<kit::ScrollView>& scrollV() const { return _scrollV; }
    const std::shared_ptr<kit::PageControl>& page() const { return _page; }

private:
    void fillPictures(const NewHeaderDetailModel& model);
    void closePictures();

    std::weak_ptr<PlayButtonDelegate> _delegate;
    std::shared_ptr<NewSABaseHeaderDetailFrame> _cellFrame;
    kit::Value _bigPicture = kit::Value::array();
    std::shared_ptr<kit::ImageView> _image;
    std::shared_ptr<kit::Label> _titleLB;
    std::shared_ptr<kit::Label> _contentLB;
    std::shared_ptr<kit::Button> _playBT;
    std::shared_ptr<kit::Label> _label;
    std::shared_ptr<kit::View> _goodsV;
    std::shared_ptr<kit::Label> _brandLB;
    std::shared_ptr<kit::Label> _brandContentLB;
    std::shared_ptr<kit::Label> _goodsCommentLB;
    std::shared_ptr<kit::ScrollView> _scrollV;
    std::shared_ptr<kit::PageControl> _page;
};

}  // namespace kelvora
