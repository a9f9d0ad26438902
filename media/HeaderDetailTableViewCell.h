#pragma once
// HeaderDetailTableViewCell: the detail header row of the article page and of the earlier video
// page: cover, optional play button, title, text and prompt, placed by a SABaseHeaderDetailFrame.
// The play button tells the delegate; the earlier video page hides the cover and the button while
// its player covers them.

#include <memory>

#include "kit/ui/TableViewCell.h"
#include "media/PlayButtonDelegate.h"
#include "media/SABaseHeaderDetailFrame.h"

namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit

namespace kelvora {

class HeaderDetailTableViewCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "HeaderDetailTableViewCell";

    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "HeaderDetailTableViewCell"; }

    std::shared_ptr<PlayButtonDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<PlayButtonDelegate>& delegate) { _delegate = delegate; }

    void setCellFrame(std::shared_ptr<SABaseHeaderDetailFrame> cellFrame);
    const std::shared_ptr<SABaseHeaderDetailFrame>& cellFrame() const { return _cellFrame; }
    // Hides (or shows) the cover and the play button together.
    void hidePlayStauts(bool hidden);
    void buttonClick();

    const std::shared_ptr<kit::ImageView>& image() const { return _image; }
    const std::shared_ptr<kit::Label>& titleLB() const { return _titleLB; }
    const std::shared_ptr<kit::Label>& contentLB() const { return _contentLB; }
    const std::shared_ptr<kit::Button>& playBT() const { return _playBT; }
    const std::shared_ptr<kit::Label>& label() const { return _label; }

private:
    std::weak_ptr<PlayButtonDelegate> _delegate;
    std::shared_ptr<SABaseHeaderDetailFrame> _cellFrame;
    std::shared_ptr<kit::ImageView> _image;
    std::shared_ptr<kit::Label> _titleLB;
    std::shared_ptr<kit::Label> _contentLB;
    std::shared_ptr<kit::Button> _playBT;
    std::shared_ptr<kit::Label> _label;
};

}  // namespace kelvora
