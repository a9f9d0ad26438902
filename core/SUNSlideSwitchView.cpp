/*
 * Builds a paged tab view. didCreate makes the title bar and the page scroll views, with this view
 * as delegate of both. buildUI asks the delegate for the screens, adds their views as pages, and
 * makes one title button per page, tagged 100 upward, plus a hairline and an indicator. The next
 * layout pass then sizes the pages. A tap runs selectNameButton, which animates the indicator;
 * when the move finishes, indicatorArrived scrolls the pages and reports the selection. A swipe
 * that settles goes through the same path with _isRootScroll set, so the pages are not moved
 * again. The selected title's tag is kept in _userSelectedChannelID.
 */
#include "core/SUNSlideSwitchView.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/Palette.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {

// The line's bottom lands at 43.5 + 0.5 = 44, the bar's lower edge.
constexpr double hairlineTop = 43.5;
constexpr double hairlineHeight = 0.5;

// Returns -1 for any non-hex character, so the same call both tests and converts.
int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

SUNSlideSwitchView::SUNSlideSwitchView(kit::Rect frame) : SUNSlideSwitchView(frame, false, 0) {}

SUNSlideSwitchView::SUNSlideSwitchView(kit::Rect frame, bool hideTopScrollView, std::uint64_t topViewPosition)
    : kit::View(frame), _HideTopScrollView(hideTopScrollView), _topViewPosition(topViewPosition) {}

void SUNSlideSwitchView::didCreate() {
    kit::View::didCreate();
    // setUpBar and setUpPages call shared_from_this, which works only once the object is owned by
    // a shared pointer, so set-up runs here rather than in the constructor.
    initValues();
}

double SUNSlideSwitchView::screenWidth() const { return kit::Screen::main().bounds().width(); }

double SUNSlideSwitchView::titleButtonWidth() const {
    const std::size_t count = _viewArray.size();
    // With no pages this falls back to the full width, which avoids a division by zero. A 375-wide
    // screen with 3 pages gives 125.
    return count == 0 ? screenWidth() : screenWidth() / double(count);
}

// Set-up ---------------------------------------------------------------------------------------

void SUNSlideSwitchView::initValues() {
    setUpBar();
    setUpPages();
    _viewArray.clear();
    _userSelectedChannelID = firstButtonTag;
    _userContentOffsetX = 0;
    _isBuildUI = false;
    _tabItemNormalColor = Palette::grey04();
    _tabItemSelectedColor = Palette::accent();
    // These colours are read when buttons and the indicator are made, so setting them after
    // buildUI does not recolour what already exists.
    _tabbarBackgroundColor = kit::Color::whiteColor();
}

void SUNSlideSwitchView::setUpBar() {
    const double viewHeight = height();
    double top = 0;
    if (_HideTopScrollView) top = viewHeight;  // just below the view's bottom edge
    else if (_topViewPosition != 0) top = viewHeight - barHeight;
    _topScrollView = kit::make<kit::ScrollView>(kit::Rect{0, top, screenWidth(), barHeight});
    _topScrollView->setDelegate(std::dynamic_pointer_cast<SUNSlideSwitchView>(shared_from_this()));
    _topScrollView->setBackgroundColor(kit::Color::clearColor());
    _topScrollView->setPagingEnabled(false);
    // The user cannot scroll the bar; only adjustScrollViewContentX moves it.
    _topScrollView->setScrollEnabled(false);
    _topScrollView->setShowsHorizontalScrollIndicator(false);
    _topScrollView->setShowsVerticalScrollIndicator(false);
    _topScrollView->setAutoresizingMask(kit::Autoresizing::FlexibleWidth);
    addSubview(_topScrollView);
}

void SUNSlideSwitchView::setUpPages() {
    const double viewHeight = height();
    const bool fillsView = _HideTopScrollView;
    // Pages start at 0 when the bar is hidden or the position is 1; otherwise they start below the
    // bar.
    const double top = (_topViewPosition == 1 || _HideTopScrollView) ? 0 : barHeight;
    // A 600-high view gives pages 600 high with the bar hidden, else 556.
    const double pagesHeight = fillsView ? viewHeight : viewHeight - barHeight;
    _rootScrollView = kit::make<kit::ScrollView>(kit::Rect{0, top, screenWidth(), pagesHeight});
    _rootScrollView->setDelegate(std::dynamic_pointer_cast<SUNSlideSwitchView>(shared_from_this()));
    _rootScrollView->setPagingEnabled(true);
    _rootScrollView->setUserInteractionEnabled(true);
    // With bouncing off, the offset stays between 0 and its end, which are the values the edge
    // tests in scrollHandlePan compare against.
    _rootScrollView->setBounces(false);
    _rootScrollView->setShowsHorizontalScrollIndicator(false);
    _rootScrollView->setShowsVerticalScrollIndicator(false);
    _rootScrollView->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight |
                                         kit::Autoresizing::FlexibleBottomMargin);
    std::weak_ptr<kit::View> weakSelf = weak_from_this();
    // The target fires for each state of the pages' pan. It holds the view weakly and ignores
    // recognizers that are not pans.
    _rootScrollView->panGestureRecognizer()->addTarget([weakSelf](kit::GestureRecognizer& recognizer) {
        auto self = std::dynamic_pointer_cast<SUNSlideSwitchView>(weakSelf.lock());
        auto* pan = dynamic_cast<kit::PanGestureRecognizer*>(&recognizer);
        if (self && pan) self->scrollHandlePan(*pan);
    });
    addSubview(_rootScrollView);
}

// Building ---------------------------------------------------------------------------------------

void SUNSlideSwitchView::buildUI() {
    const bool rebuild = !_viewArray.empty();
    if (rebuild) removeEarlierBuild();
    auto delegate = slideSwitchViewDelegate();
    // Without a delegate there are no pages, and so no titles.
    addPages(delegate ? delegate->numberOfTab(*this) : 0);
    createNameButtons();
    // A rebuild starts from the first title again, so the indicator goes back under it.
    if (auto first = titleButtonWithTag(firstButtonTag); rebuild && first) placeIndicatorUnder(*first);
    // Both a first build and a rebuild start at the first tag, so this reports index 0.
    if (delegate) delegate->didselectTab(*this, std::size_t(_userSelectedChannelID - firstButtonTag));
    // The flag tells the next layoutSubviews to size and place the pages once; setNeedsLayout asks
    // for that pass.
    _isBuildUI = true;
    setNeedsLayout();
}

void SUNSlideSwitchView::removeEarlierBuild() {
    for (std::size_t i = 0; i < _viewArray.size(); ++i) {
        // Old titles must go, or createNameButtons would find them by tag and keep the old title
        // text.
        if (auto button = titleButtonWithTag(firstButtonTag + std::int64_t(i))) button->removeFromSuperview();
        // The earlier pages go too, so that they do not linger under the new ones.
        if (auto page = _viewArray[i]->viewIfLoaded(); page && page->superviewPointer() == _rootScrollView.get()) {
            page->removeFromSuperview();
        }
    }
    // Stops any indicator move still running from before the rebuild.
    if (_selcetImage) kit::Animation::removeAll(_selcetImage.get());
    _userSelectedChannelID = firstButtonTag;
    _isRootScroll = false;
    _viewArray.clear();
}

void SUNSlideSwitchView::addPages(std::size_t count) {
    auto delegate = slideSwitchViewDelegate();
    // A missing delegate ends the loop before any page is added.
    for (std::size_t i = 0; delegate && i < count; ++i) {
        auto screen = delegate->viewOfTab(*this, i);
        if (!screen) {
            kit::Log::write("SUNSlideSwitchView: no screen for page " + std::to_string(i) + ", an empty page stands in");
            screen = kit::make<kit::ViewController>();
        }
        _viewArray.push_back(screen);
        // The page's frame is set later, in layoutSubviews.
        _rootScrollView->addSubview(screen->view());
    }
}

void SUNSlideSwitchView::createNameButtons() {
    const std::size_t count = _viewArray.size();
    const double width = titleButtonWidth();
    for (std::size_t i = 0; i < count; ++i) {
        auto button = titleButtonWithTag(firstButtonTag + std::int64_t(i));
        // Reuses a button that still carries this tag; otherwise a new one is made.
        if (!button) button = makeTitleButton(i);
        // Titles sit side by side: with width 125, title 2 spans x 250 to 375.
        button->setFrame({double(i) * width, 0, width, barHeight});
        // With a single page no title ever shows as selected.
        if (i == 0 && count >= 2) button->setSelected(true);
    }
    // addHairline adds the line only once per bar.
    addHairline();
    // The indicator is made only once and kept across rebuilds. It starts centred under the first
    // title: (125 − 55) / 2 = 35.
    if (!_selcetImage) {
        _selcetImage = kit::make<kit::ImageView>(
            kit::Rect{(width - indicatorWidth) / 2, indicatorTop, indicatorWidth, indicatorHeight});
        _selcetImage->setBackgroundColor(_tabItemSelectedColor);
        _topScrollView->addSubview(_selcetImage);
    }
    // A zero height keeps the bar from scrolling vertically.
    _topScrollView->setContentSize({double(count) * width, 0});
}

std::shared_ptr<kit::Button> SUNSlideSwitchView::makeTitleButton(std::size_t index) {
    auto button = kit::make<kit::Button>();
    // The tag is how a button maps back to its page: the index is tag − 100.
    button->setTag(firstButtonTag + int(index));
    button->setTitle(_viewArray[index]->title());
    button->setTitleColor(_tabItemNormalColor, kit::ControlState::Normal);
    button->setTitleColor(_tabItemSelectedColor, kit::ControlState::Selected);
    button->setBackgroundColor(_tabbarBackgroundColor);
    button->titleLabel()->setFont(Palette::font(titleFontSize));
    std::weak_ptr<kit::View> weakSelf = weak_from_this();
    button->addTarget(
        this,
        [weakSelf](kit::Control& sender) {
            auto self = std::dynamic_pointer_cast<SUNSlideSwitchView>(weakSelf.lock());
            // The closure holds the view weakly and acts only when the sender is a button.
            if (auto* tapped = dynamic_cast<kit::Button*>(&sender); self && tapped) self->selectNameButton(*tapped);
        },
        kit::ControlEvent::TouchUpInside);
    _topScrollView->addSubview(button);
    return button;
}

void SUNSlideSwitchView::addHairline() {
    for (const auto& view : _topScrollView->subviews()) {
        // An existing line with the hairline tag means nothing needs to be added.
        if (view->tag() == hairlineTag) return;
    }
    auto hairline = kit::make<kit::Label>(kit::Rect{0, hairlineTop, screenWidth(), hairlineHeight});
    hairline->setTag(hairlineTag);
    hairline->setBackgroundColor(Palette::hairline());
    _topScrollView->addSubview(hairline);
}

std::shared_ptr<kit::Button> SUNSlideSwitchView::titleButtonWithTag(std::int64_t tag) const {
    // Only the bar is searched: a page's own subviews may carry the same tags.
    for (const auto& view : _topScrollView->subviews()) {
        if (view->tag() != tag) continue;
        // A view with a matching tag that is not a button is skipped.
        if (auto button = std::dynamic_pointer_cast<kit::Button>(view)) return button;
    }
    return nullptr;
}

void SUNSlideSwitchView::placeIndicatorUnder(const kit::Button& button) {
    // Centres the 55-wide indicator under the button, as createNameButtons does for the first
    // title.
    _selcetImage->setLeft(button.left() + (button.width() - indicatorWidth) / 2);
}

// Layout -----------------------------------------------------------------------------------------

void SUNSlideSwitchView::layoutSubviews() {
    kit::View::layoutSubviews();
    if (!_isBuildUI) return;
    // Only the first layout after a build places the pages, so later layout passes do not reset
    // the page the user is on.
    _isBuildUI = false;
    const kit::Size pageSize = _rootScrollView->bounds().size;
    // 3 pages of width 375 give a content width of 1125.
    _rootScrollView->setContentSize({pageSize.width * double(_viewArray.size()), 0});
    for (std::size_t i = 0; i < _viewArray.size(); ++i) {
        _viewArray[i]->view()->setFrame({double(i) * pageSize.width, 0, pageSize.width, pageSize.height});
    }
    // The jump is not animated; the offset uses this view's own width.
    _rootScrollView->setContentOffset({double(_userSelectedChannelID - firstButtonTag) * bounds().width(), 0}, false);
    if (auto button = titleButtonWithTag(_userSelectedChannelID)) adjustScrollViewContentX(*button);
}

// Selection --------------------------------------------------------------------------------------

void SUNSlideSwitchView::selectNameButton(kit::Button& button) {
    // Whether the pages already stand where this selection leads (a swipe ended there). Taken per
    // selection, so that a tap cutting a swipe's indicator animation short still moves the pages.
    const bool causedBySwipe = std::exchange(_isRootScroll, false);
    // With fewer than two pages a selection never changes, though the swipe flag has already been
    // cleared.
    if (_viewArray.size() < 2) return;
    adjustScrollViewContentX(button);
    if (button.tag() != _userSelectedChannelID) {
        if (auto old = titleButtonWithTag(_userSelectedChannelID)) old->setSelected(false);
        // The old title is deselected before the new tag is stored, so at most one title shows as
        // selected.
        _userSelectedChannelID = button.tag();
    }
    // Tapping the title that is already selected ends here, with no animation and no report.
    if (button.isSelected()) return;
    button.setSelected(true);

    auto indicator = _selcetImage;
    const double left = button.left() + (button.width() - indicatorWidth) / 2;
    // The tag is captured now, so the completion acts on this selection even if a later one
    // changes _userSelectedChannelID.
    const std::int64_t tag = button.tag();
    std::weak_ptr<kit::View> weakSelf = weak_from_this();
    kit::View::animate(
        indicatorDuration, [indicator, left] { indicator->setLeft(left); },
        [weakSelf, tag, causedBySwipe](bool finished) {
            // Cut short by a newer selection: that one moves the pages and reports.
            if (!finished) return;
            if (auto self = std::dynamic_pointer_cast<SUNSlideSwitchView>(weakSelf.lock())) {
                self->indicatorArrived(tag, causedBySwipe);
            }
        });
}

void SUNSlideSwitchView::indicatorArrived(std::int64_t tag, bool causedBySwipe) {
    if (!causedBySwipe) {
        // For tag 102 with pages 375 wide, the pages scroll to x = 750.
        const double x = double(tag - firstButtonTag) * _rootScrollView->frame().width();
        _rootScrollView->setContentOffset({x, 0}, true);
    }
    // Reports the current selection, which is the one stored in selectNameButton.
    reportSelection();
}

void SUNSlideSwitchView::reportSelection() {
    if (auto delegate = slideSwitchViewDelegate()) {
        delegate->didselectTab(*this, std::size_t(_userSelectedChannelID - firstButtonTag));
    }
}

void SUNSlideSwitchView::adjustScrollViewContentX(kit::Button& button) {
    const double barWidth = _topScrollView->frame().width();
    // If the button's right edge is past the visible bar, the bar scrolls to show it. For example,
    // with a bar 375 wide, offset 0 and a button at 400 that is 125 wide, 400 > 250, so the offset
    // becomes 150.
    if (button.left() - _topScrollView->contentOffset().x > barWidth - button.width()) {
        _topScrollView->setContentOffset({button.left() - (barWidth - button.width()), 0}, true);
    }
    // If the button's left edge is left of the visible part, the bar scrolls so that edge is at
    // the start.
    if (button.left() - _topScrollView->contentOffset().x < 0) {
        _topScrollView->setContentOffset({button.left(), 0}, true);
    }
}

// Swipes and pans --------------------------------------------------------------------------------

void SUNSlideSwitchView::scrollViewWillBeginDragging(kit::ScrollView& scrollView) {
    // Records where the pages stood when a drag began; userContentOffsetX reads it back.
    if (isPages(scrollView)) _userContentOffsetX = scrollView.contentOffset().x;
}

void SUNSlideSwitchView::scrollViewDidScroll(kit::ScrollView& scrollView) { (void)scrollView; }

void SUNSlideSwitchView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView) {
    if (!isPages(scrollView)) return;
    const double pageWidth = scrollView.frame().width();
    // Guards the division below against a zero width.
    if (pageWidth <= 0) return;
    // Offset 750 on width 375 gives page 2 and tag 102. A settle at 400 gives 1.07, which
    // truncates to tag 101.
    const double page = std::trunc(scrollView.contentOffset().x) / pageWidth;
    auto button = titleButtonWithTag(std::int64_t(std::trunc(page + firstButtonTag)));
    if (!button) return;
    // Tells selectNameButton that the pages already stand on this page.
    _isRootScroll = true;
    selectNameButton(*button);
}

void SUNSlideSwitchView::scrollHandlePan(kit::PanGestureRecognizer& pan) {
    auto delegate = slideSwitchViewDelegate();
    if (!delegate) return;
    const double x = _rootScrollView->contentOffset().x;
    // Every pan state is passed on while the pages sit at an end. With one page the right bound is
    // 0, so the left test always wins and panRightEdge never fires.
    if (x <= 0) {
        delegate->panLeftEdge(*this, pan);
    } else if (x >= _rootScrollView->contentSize().width - _rootScrollView->bounds().width()) {
        delegate->panRightEdge(*this, pan);
    }
}

// Colours ----------------------------------------------------------------------------------------

kit::Color SUNSlideSwitchView::colorFromHexRGB(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    // "0x" counts as a prefix only when a hex digit follows. In "0xzz" only the "0" is read,
    // giving 0, which is black.
    if (text.size() - at >= 3 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
        hexDigitValue(text[at + 2]) >= 0) {
        at += 2;
    }
    std::uint64_t value = 0;
    bool found = false;
    for (; at < text.size() && hexDigitValue(text[at]) >= 0; ++at) {
        found = true;
        // The cap keeps value at most UINT32_MAX, so value × 16 cannot overflow; overlong input
        // becomes all ones, which is white.
        value = std::min<std::uint64_t>(value * 16 + std::uint64_t(hexDigitValue(text[at])), UINT32_MAX);
    }
    if (!found) return kit::Color::blackColor();
    const auto channel = [value](int shift) { return double((value >> shift) & 0xFF); };
    // Takes bits 16–23, 8–15 and 0–7: "ff8800" gives 255, 136 and 0.
    return kit::Color::fromRGB(channel(16), channel(8), channel(0));
}

}  // namespace kelvora
