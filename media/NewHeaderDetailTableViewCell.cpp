/*
 * Builds the video page's header row once in didCreate, then fills and places its views from a
 * NewSABaseHeaderDetailFrame each time setCellFrame is called. The goods pictures become a
 * three-column grid of buttons tagged with their index. Tapping one opens a black paging overlay
 * on the key window with the full-size pictures and a page indicator; a tap on it, a new opening
 * or the cell's destruction removes it. The play button forwards to a PlayButtonDelegate that the
 * cell holds only weakly.
 */
#include "media/NewHeaderDetailTableViewCell.h"

#include <cmath>

#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/foundation/Log.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/WeakAction.h"
#include "kit/ui/Window.h"
#include "media/ButtonPicture.h"

namespace kelvora {

namespace {


// Centered 17-point heading for the pictures, brand and comments headings, which the frame
// measures as one line each.
std::shared_ptr<kit::Label> headingLabel() {
    auto label = Palette::label(17, Palette::grey04());
    label->setTextAlignment(kit::TextAlignment::Center);
    return label;
}

// 15-point text with no line limit, so the label takes the full height the frame measured.
std::shared_ptr<kit::Label> paragraphLabel() {
    auto label = Palette::label(15, Palette::grey05());
    label->setNumberOfLines(0);
    return label;
}

}  // namespace

// The overlay sits on the window rather than in the cell, so it is removed here; otherwise it
// would stay on screen after the cell is gone.
NewHeaderDetailTableViewCell::~NewHeaderDetailTableViewCell() { closePictures(); }

void NewHeaderDetailTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    // shared_from_this needs the cell to be owned by a shared_ptr already, which is why this
    // wiring is done here and not in the constructor.
    auto self = std::static_pointer_cast<NewHeaderDetailTableViewCell>(shared_from_this());
    _image = kit::make<kit::ImageView>();
    _image->setContentMode(kit::ContentMode::ScaleAspectFill);
    _image->setClipsToBounds(true);
    _titleLB = Palette::label(18, Palette::grey04());
    _contentLB = paragraphLabel();
    _playBT = kit::make<kit::Button>();
    _playBT->setImage(kit::Image::named("button_video_play"));
    _playBT->addAction(kit::weakAction(self, &NewHeaderDetailTableViewCell::buttonClick),
                       kit::ControlEvent::TouchUpInside);
    _label = headingLabel();
    _goodsV = kit::make<kit::View>();
    _goodsV->setBackgroundColor(kit::Color::whiteColor());
    _brandLB = headingLabel();
    _brandContentLB = paragraphLabel();
    _goodsCommentLB = headingLabel();
    // The views are added without frames; setCellFrame gives each one its rectangle.
    for (const std::shared_ptr<kit::View>& view : std::initializer_list<std::shared_ptr<kit::View>>{
             _image, _titleLB, _contentLB, _playBT, _label, _goodsV, _brandLB, _brandContentLB, _goodsCommentLB}) {
        contentView()->addSubview(view);
    }
}

void NewHeaderDetailTableViewCell::setCellFrame(std::shared_ptr<NewSABaseHeaderDetailFrame> cellFrame) {
    _cellFrame = std::move(cellFrame);
    // With no frame or no model the views keep whatever they showed before.
    if (!_cellFrame || !_cellFrame->status()) return;
    const NewHeaderDetailModel& model = *_cellFrame->status();
    kit::Log::write("封面===" + model.coverUrl);
    kit::ImageDownloader::shared().setImageWithURL(_image, model.coverUrl);
    _image->setFrame(_cellFrame->imageRect());
    _playBT->setHidden(!model.videoSwitch);
    // The play frame is set only when the button is shown; a hidden button keeps its old frame.
    if (model.videoSwitch) _playBT->setFrame(_cellFrame->playRect());
    _titleLB->setText(model.title);
    _titleLB->setFrame(_cellFrame->titleRect());
    // The spacing arguments 1 and 5 are the same ones the frame uses when it measures the
    // description, so the text fits the measured height.
    _contentLB->setAttributedText(Utility::getAttributedString(&model.content, Palette::font(15), 1, 5));
    _contentLB->setFrame(_cellFrame->contentRect());
    _label->setText(model.prompt);
    _label->setFrame(_cellFrame->labelRect());
    fillPictures(model);
    _goodsV->setFrame(_cellFrame->goodsRect());
    _brandLB->setText(model.brand);
    _brandLB->setFrame(_cellFrame->brandRect());
    _brandContentLB->setText(model.brandContent);
    _brandContentLB->setFrame(_cellFrame->brandContentRect());
    _goodsCommentLB->setText(model.goodsCommnet);
    _goodsCommentLB->setFrame(_cellFrame->brandCommentRect());
}

void NewHeaderDetailTableViewCell::fillPictures(const NewHeaderDetailModel& model) {
    // The subview list is copied into a vector first, because each removal changes the list being
    // walked.
    for (const auto& old : std::vector<std::shared_ptr<kit::View>>(_goodsV->subviews())) old->removeFromSuperview();
    auto self = std::static_pointer_cast<NewHeaderDetailTableViewCell>(shared_from_this());
    double side = NewSABaseHeaderDetailFrame::pictureSide();
    double step = NewSABaseHeaderDetailFrame::pictureGap() + side;
    const kit::Value::ArrayStorage& pictures = model.smallPs.items();
    // The column is i % 3 and the row is i / 3, each one step of side plus gap; picture 4 goes to
    // column 1, row 1, at (step, step).
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        auto button = kit::make<kit::Button>(kit::Rect{step * static_cast<double>(i % 3),
                                                       step * static_cast<double>(i / 3), side, side});
        button->setBorderWidth(1);
        button->setBorderColor(Palette::hairline());
        // The tag carries the index, so pictureClick can open the overlay at this picture.
        button->setTag(static_cast<int>(i));
        button->addAction(kit::weakAction(self, &NewHeaderDetailTableViewCell::pictureClick),
                          kit::ControlEvent::TouchUpInside);
        ButtonPicture::load(button, pictures[i].stringValue(), "placeholder_small");
        _goodsV->addSubview(button);
    }
    // Kept for pictureClick, which pages through these full-size addresses rather than the small
    // ones.
    _bigPicture = model.bigPs;
}

void NewHeaderDetailTableViewCell::hidePlayStauts(bool hidden) {
    _image->setHidden(hidden);
    _playBT->setHidden(hidden);
}

void NewHeaderDetailTableViewCell::buttonClick(kit::Control& button) {
    if (auto target = delegate()) target->playClick(static_cast<kit::Button&>(button));
}

void NewHeaderDetailTableViewCell::pictureClick(kit::Control& button) {
    auto window = kit::Window::keyWindow();
    std::size_t count = _bigPicture.count();
    // Nothing opens when there is no key window or no full-size picture.
    if (!window || count == 0) return;
    // Any overlay still open is removed first, so at most one is on the window.
    closePictures();
    kit::Rect screen = kit::Screen::main().bounds();
    _scrollV = kit::make<kit::ScrollView>(screen);
    _scrollV->setBackgroundColor(kit::Color::blackColor());
    _scrollV->setPagingEnabled(true);
    _scrollV->setDelegate(std::static_pointer_cast<NewHeaderDetailTableViewCell>(shared_from_this()));
    // Each picture fills one screen width, side by side, so one paging step shows exactly one
    // picture.
    for (std::size_t i = 0; i < count; ++i) {
        auto picture = kit::make<kit::ImageView>(
            kit::Rect{static_cast<double>(i) * screen.width(), 0, screen.width(), screen.height()});
        picture->setContentMode(kit::ContentMode::ScaleAspectFit);
        picture->setUserInteractionEnabled(true);
        kit::ImageDownloader::shared().setImageWithURL(picture, _bigPicture[i].stringValue(),
                                                       kit::Image::named("placeholder_long"));
        _scrollV->addSubview(picture);
    }
    // The tag is clamped to the full-size list: with three full-size pictures, tapping small
    // picture 4 opens page 2, and a negative tag opens page 0.
    int tapped = std::min(static_cast<int>(count) - 1, std::max(0, button.tag()));
    _scrollV->setContentSize(kit::Size{static_cast<double>(count) * screen.width(), screen.height()});
    _scrollV->setContentOffset(kit::Point{screen.width() * tapped, 0});
    std::weak_ptr<NewHeaderDetailTableViewCell> weakSelf =
        std::static_pointer_cast<NewHeaderDetailTableViewCell>(shared_from_this());
    // The gesture holds the cell weakly, so a tap after the cell is gone does nothing.
    _scrollV->addGestureRecognizer(kit::make<kit::TapGestureRecognizer>([weakSelf](kit::GestureRecognizer&) {
        if (auto cell = weakSelf.lock()) cell->closePictures();
    }));
    window->addSubview(_scrollV);
    _page = kit::make<kit::PageControl>();
    _page->setNumberOfPages(static_cast<int>(count));
    _page->setCurrentPage(tapped);
    // With a single picture the indicator is not shown.
    _page->setHidesForSinglePage(true);
    _page->setFrame(kit::Rect{0, 0, screen.width(), 20});
    _page->setCenter(kit::Point{screen.width() / 2, screen.height() - 50});
    window->addSubview(_page);
}

void NewHeaderDetailTableViewCell::closePictures() {
    // Both views are dropped after removal, so calling this with no overlay open does nothing.
    if (_scrollV) _scrollV->removeFromSuperview();
    if (_page) _page->removeFromSuperview();
    _scrollV.reset();
    _page.reset();
}

void NewHeaderDetailTableViewCell::scrollViewDidEndDecelerating(kit::ScrollView& scrollView) {
    double width = kit::Screen::main().width();
    // Only the overlay's own scroll view moves the indicator, and a zero screen width is skipped
    // so it is never divided by.
    if (_page && &scrollView == _scrollV.get() && width > 0) {
        // With paging the offset stops on whole screen widths, so an offset of two widths gives
        // page 2.
        _page->setCurrentPage(static_cast<int>(std::floor(scrollView.contentOffset().x / width)));
    }
}

}  // namespace kelvora
