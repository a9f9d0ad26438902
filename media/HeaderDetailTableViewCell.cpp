/*
 * A header row whose five views are built once in didCreate and filled and placed by setCellFrame
 * from a SABaseHeaderDetailFrame. The frame holds both the model and every rect, so the cell
 * computes no layout of its own. The play button reports to a weakly held delegate.
 */
#include "media/HeaderDetailTableViewCell.h"

#include "core/Palette.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/WeakAction.h"
#include "media/DetailText.h"

namespace kelvora {

namespace {

// The grey of the centred prompt line.
const kit::Color kPromptGrey = kit::Color::fromRGB(193, 193, 193);

}  // namespace

void HeaderDetailTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    _image = kit::make<kit::ImageView>();
    // The cover fills its rect and is clipped at its edges.
    _image->setContentMode(kit::ContentMode::ScaleAspectFill);
    _image->setClipsToBounds(true);
    _titleLB = Palette::label(18, Palette::grey04());
    _contentLB = Palette::label(15, Palette::grey05());
    _contentLB->setNumberOfLines(0);
    _playBT = kit::make<kit::Button>();
    _playBT->setImage(kit::Image::named("button_video_play"));
    _playBT->addAction(kit::weakAction(*this, &HeaderDetailTableViewCell::buttonClick), kit::ControlEvent::TouchUpInside);
    _label = Palette::label(17, kPromptGrey);
    _label->setTextAlignment(kit::TextAlignment::Center);
    // Added in this order, so the play button lies above the cover.
    for (const std::shared_ptr<kit::View>& view :
         std::initializer_list<std::shared_ptr<kit::View>>{_image, _titleLB, _contentLB, _playBT, _label}) {
        contentView()->addSubview(view);
    }
}

void HeaderDetailTableViewCell::setCellFrame(std::shared_ptr<SABaseHeaderDetailFrame> cellFrame) {
    _cellFrame = std::move(cellFrame);
    // With no frame or no model, the views keep whatever they showed before.
    if (!_cellFrame || !_cellFrame->status()) return;
    const HeaderDetailModel& model = *_cellFrame->status();
    kit::ImageDownloader::shared().setImageWithURL(_image, model.coverUrl);
    _image->setFrame(_cellFrame->imageRect());
    _titleLB->setText(model.title);
    _titleLB->setFrame(_cellFrame->titleRect());
    // The same paragraph that DetailText::paragraphSize measures, so the text fits contentRect.
    _contentLB->setAttributedText(DetailText::paragraph(model.content));
    _contentLB->setFrame(_cellFrame->contentRect());
    // Without the play button its frame stays as it was.
    _playBT->setHidden(!model.videoSwitch);
    if (model.videoSwitch) _playBT->setFrame(_cellFrame->playRect());
    _label->setText(model.prompt);
    _label->setFrame(_cellFrame->labelRect());
}

// Only the cover and the play button change; title, text and prompt stay as they are.
void HeaderDetailTableViewCell::hidePlayStauts(bool hidden) {
    _image->setHidden(hidden);
    _playBT->setHidden(hidden);
}

void HeaderDetailTableViewCell::buttonClick() {
    // Nothing happens when the delegate is gone; the button itself is passed along.
    if (auto target = delegate()) target->playClick(*_playBT);
}

}  // namespace kelvora
