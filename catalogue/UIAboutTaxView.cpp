/*
 * Shows the tax row and a bottom sheet with the tax details. didCreate builds the row and the
 * sheet, lays out the sheet, and hooks a tap on the row to tapAction. updateTax turns the optional
 * amount and rate into texts, and updateTitle re-lays the sheet around them.
 * popContainerViewWithOriginFlag slides the sheet and its dimming cover onto or off the key
 * window, and _show records which way it went last. The delegate may veto a row tap and hears of
 * taps and cancels.
 */
#include "catalogue/UIAboutTaxView.h"

#include "core/Palette.h"
#include "kit/foundation/Value.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/TextView.h"
#include "kit/ui/Window.h"

namespace kelvora {

namespace {
const char* const kTitle = "税费";
const char* const kDirectMailMessage = "直邮商品需向中国海关申报及纳税,如产生税费,请联系客服.";

// Sheet labels share this font size, grey and left alignment; only the size varies.
std::shared_ptr<kit::Label> sheetLabel(double size) {
    auto label = kit::make<kit::Label>();
    label->setFont(kit::Font::systemFont(size));
    label->setTextColor(Palette::grey02());
    label->setTextAlignment(kit::TextAlignment::Left);
    return label;
}
}  // namespace

UIAboutTaxView::UIAboutTaxView(kit::Rect frame) : kit::View(frame) {}

// shared_from_this needs an owning shared_ptr, which exists only after construction, so the
// gesture and the sheet's handlers are wired here and not in the constructor.
void UIAboutTaxView::didCreate() {
    kit::View::didCreate();
    setUserInteractionEnabled(true);
    std::weak_ptr<UIAboutTaxView> weakSelf = std::static_pointer_cast<UIAboutTaxView>(shared_from_this());
    addGestureRecognizer(kit::make<kit::TapGestureRecognizer>([weakSelf](kit::GestureRecognizer&) {
        if (auto self = weakSelf.lock()) self->tapAction();
    }));
    configurationView();
    calculateFrame();
}

// May be null; popContainerViewWithOriginFlag then does nothing.
std::shared_ptr<kit::Window> UIAboutTaxView::window() const { return kit::Window::keyWindow(); }

void UIAboutTaxView::configurationView() {
    buildRow();
    buildSheet();
}

void UIAboutTaxView::buildRow() {
    _leftTitleLabel = kit::make<kit::Label>();
    _leftTitleLabel->setFont(kit::Font::systemFont(14));
    _leftTitleLabel->setTextColor(Palette::grey06());
    _leftTitleLabel->setTextAlignment(kit::TextAlignment::Center);
    // Underlines the whole title to mark the row as tappable.
    kit::AttributedString title(kTitle, kit::Font::systemFont(14));
    title.addUnderline(true, title.wholeRange());
    _leftTitleLabel->setAttributedText(title);
    _leftTitleLabel->setAdjustsFontSizeToFitWidth(true);
    addSubview(_leftTitleLabel);

    _rightIconImageView = kit::make<kit::ImageView>(kit::Image::named("aboutTaxIcon"));
    _rightIconImageView->setContentMode(kit::ContentMode::ScaleAspectFit);
    addSubview(_rightIconImageView);
}

// The sheet is built detached; it joins the key window only when it is shown.
void UIAboutTaxView::buildSheet() {
    _containerView = kit::make<kit::View>();
    _containerView->setBackgroundColor(kit::Color::whiteColor());
    _mainPageTitleLabel = sheetLabel(14);
    _mainPageTitleLabel->setText(kTitle);
    _mainPageTaxNumLabel = sheetLabel(16);
    _vLine1 = Palette::hairlineView();
    _vLine2 = Palette::hairlineView();
    _infoMsgTextView = kit::make<kit::TextView>();
    _infoMsgTextView->setFont(kit::Font::systemFont(14));
    _infoMsgTextView->setTextColor(Palette::grey06());
    _infoMsgTextView->setTextAlignment(kit::TextAlignment::Left);
    // The negative left inset lines the text up with the labels' 15-point margin.
    _infoMsgTextView->setTextContainerInset(kit::EdgeInsets{0, -4, 0, 4});
    _infoMsgTextView->setShowsVerticalScrollIndicator(false);
    _infoMsgTextView->setShowsHorizontalScrollIndicator(false);
    _infoMsgTextView->setBounces(false);
    _infoMsgTextView->setEditable(false);

    _cancelButton = kit::make<kit::Button>();
    _cancelButton->setImage(kit::Image::named("button_close"));
    std::weak_ptr<UIAboutTaxView> weakSelf = std::static_pointer_cast<UIAboutTaxView>(shared_from_this());
    _cancelButton->addAction(
        [weakSelf](kit::Control&) {
            if (auto self = weakSelf.lock()) self->cancelButtonAction();
        },
        kit::ControlEvent::TouchUpInside);
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>>{
             _mainPageTitleLabel, _vLine1, _mainPageTaxNumLabel, _vLine2, _infoMsgTextView, _cancelButton}) {
        _containerView->addSubview(view);
    }

    // A full-screen 40% black cover; a tap on it closes the sheet like the close button.
    _coverView = kit::make<kit::View>();
    _coverView->setBackgroundColor(kit::Color::fromWhite(0, 0.4));
    _coverView->setUserInteractionEnabled(true);
    _coverView->addGestureRecognizer(kit::make<kit::TapGestureRecognizer>([weakSelf](kit::GestureRecognizer&) {
        if (auto self = weakSelf.lock()) self->cancelButtonAction();
    }));
}

void UIAboutTaxView::calculateFrame() {
    double cw = kit::Screen::main().bounds().width();
    double ch = kSheetHeight;
    _containerView->setFrame(kit::Rect{{_containerView->frame().origin.x, _containerView->frame().origin.y}, {cw, ch}});
    _cancelButton->sizeToFit();
    double cancelWidth = _cancelButton->currentImage().size().width + 30;
    _cancelButton->setFrame(kit::Rect{{cw - cancelWidth, 0}, {cancelWidth, _cancelButtonHeight}});
    _mainPageTitleLabel->setFrame(kit::Rect{{15, 0}, {cw - 15 - cancelWidth, _mainPageTitleLabelHeight}});
    _vLine1->setFrame(kit::Rect{{0, _mainPageTitleLabel->frame().maxY()}, {cw, _vLine1Height}});
    _mainPageTaxNumLabel->setFrame(kit::Rect{{15, _vLine1->frame().maxY()}, {cw - 30, _mainPageTaxNumLabelHeight}});
    _vLine2->setFrame(kit::Rect{{0, _mainPageTaxNumLabel->frame().maxY()}, {cw, 0.5}});
    double messageHeight = ch - 44 - _vLine1Height - _mainPageTaxNumLabelHeight - 0.5 - 30;
    _infoMsgTextView->setFrame(kit::Rect{{15, _vLine2->frame().maxY() + 15}, {cw - 30, messageHeight}});
}

void UIAboutTaxView::layoutSubviews() {
    kit::View::layoutSubviews();
    // The icon is a square as wide as the title font's line height, and the title fills the rest
    // of the width.
    double side = _leftTitleLabel->font().lineHeight();
    double width = bounds().width();
    _leftTitleLabel->setFrame(kit::Rect{{0, 0}, {width - side, bounds().height()}});
    _rightIconImageView->setFrame(kit::Rect{{width - side, (bounds().height() - side) / 2}, {side, side}});
}

// A missing amount leaves the amount row empty and hidden. A missing rate swaps the rate sentence
// for the direct-mail notice.
void UIAboutTaxView::updateTax(const std::optional<std::string>& tax, const std::optional<std::string>& taxRate) {
    std::optional<std::string> amount;
    if (tax) amount = "￥" + *tax;
    std::string message = taxRate ? "本商品适用税率为" + *taxRate + "%,实际结算税费请以提交订单时的应付总额明细为准."
                                  : std::string(kDirectMailMessage);
    updateTitle(kTitle, amount, message);
}

void UIAboutTaxView::updateTitle(const std::string& title, const std::optional<std::string>& tax,
                                 const std::string& message) {
    // Zero heights collapse the amount row and its line, so calculateFrame moves the message up.
    _mainPageTaxNumLabelHeight = tax ? 44 : 0;
    _vLine1Height = tax ? 0.5 : 0;
    _mainPageTitleLabel->setText(title);
    _mainPageTaxNumLabel->setText(tax.value_or(""));
    _infoMsgTextView->setText(message);
    calculateFrame();
}

// Toggles the sheet: hides it if shown, shows it if hidden. With no delegate the tap is never
// vetoed, and aboutTaxViewDidTap runs after the toggle.
void UIAboutTaxView::tapAction() {
    auto observer = delegate();
    if (observer && !observer->aboutTaxViewShouldTap(*this)) return;
    popContainerViewWithOriginFlag(_show);
    if (observer) observer->aboutTaxViewDidTap(*this);
}

// Always hides, whatever _show says, then notifies the delegate.
void UIAboutTaxView::cancelButtonAction() {
    popContainerViewWithOriginFlag(true);
    if (auto observer = delegate()) observer->aboutTaxViewDidCancel(*this);
}

// The sheet starts and ends just below the window's bottom edge. For example, in a 667-point
// window the 380.5-point sheet slides up to y = 286.5.
void UIAboutTaxView::popContainerViewWithOriginFlag(bool hide) {
    auto host = window();
    if (!host) return;
    double height = host->bounds().height();
    auto container = _containerView;
    auto cover = _coverView;
    if (hide) {
        kit::View::animate(
            kAnimationSeconds,
            [container, cover, height] {
                container->setFrame(kit::Rect{{0, height}, container->frame().size});
                cover->setAlpha(0);
            },
            [container, cover](bool finished) {
                // The removal runs only for a finished slide, so a show that interrupts it keeps
                // the sheet and cover on the window.
                if (!finished) return;  // a show took over: the sheet stays
                container->removeFromSuperview();
                cover->removeFromSuperview();
            });
        // Set at once, not after the animation, so a tap during the slide shows the sheet again.
        _show = false;
        return;
    }
    // The cover is added before the sheet, so the sheet sits above the dimming.
    cover->setFrame(kit::Screen::main().bounds());
    cover->setAlpha(0);
    host->addSubview(cover);
    container->setAlpha(1);
    container->setFrame(kit::Rect{{0, height}, container->frame().size});
    host->addSubview(container);
    kit::View::animate(kAnimationSeconds, [container, cover, height] {
        container->setFrame(kit::Rect{{0, height - container->frame().height()}, container->frame().size});
        cover->setAlpha(1);
    });
    _show = true;
}

}  // namespace kelvora
