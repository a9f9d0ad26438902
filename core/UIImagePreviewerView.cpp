/*
 * Shows a full-screen image previewer over the key window. It has a horizontal pager whose pages
 * are zoomable scroll views, each holding one image view, plus a page control and, in edit mode, a
 * bar with back and delete buttons. Only pages near the current one exist: makePagesNear creates
 * them and removes the rest, cancelling their downloads. _imageArray runs index for index beside
 * _objArray and takes a loaded image in place of each URL or name that resolves. The delegate
 * receives the list when the user backs out or deletes the last page.
 */
#include "core/UIImagePreviewerView.h"

#include <algorithm>
#include <cmath>

#include "core/NearPages.h"
#include "kit/foundation/Log.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/Window.h"

namespace kelvora {

namespace {
// The edit bar starts below the status bar.
constexpr double statusBarHeight = 20;
constexpr double pageControlDotWidth = 20;
constexpr double pageControlHeight = 20;
constexpr double pageControlBottomGap = 40;
}  // namespace

// An empty list shows nothing and returns null; an index past the end opens at page 0.
std::shared_ptr<UIImagePreviewerView> UIImagePreviewerView::showWithObjArray(std::vector<PreviewerObj> objs,
                                                                             std::size_t index) {
    if (objs.empty()) return nullptr;
    auto previewer = kit::make<UIImagePreviewerView>(std::move(objs), index);
    previewer->showAtIndex(index);
    return previewer;
}

// _imageArray starts as a copy, so every index holds an entry before any image loads. The screen
// bounds are captured once for all later layout.
UIImagePreviewerView::UIImagePreviewerView(std::vector<PreviewerObj> objs, std::size_t startPage)
    : kit::View(kit::Screen::main().bounds()),
      _objArray(std::move(objs)),
      _imageArray(_objArray),
      _startPage(startPage < _objArray.size() ? startPage : 0),
      _screenBounds(kit::Screen::main().bounds()) {}

// Pending downloads of the pages still held are cancelled as the previewer goes.
UIImagePreviewerView::~UIImagePreviewerView() {
    for (const auto& [page, imageView] : _imageViews) kit::ImageDownloader::shared().cancelLoad(imageView.get());
}

void UIImagePreviewerView::didCreate() {
    kit::View::didCreate();
    // Order matters: configureView makes the pager, the page control and the first pages,
    // calculateFrame then frames them, and the edit bar starts hidden.
    configureView();
    calculateFrame();
    configureFuntionButtonWithFlag(false);
}

// Showing and closing ------------------------------------------------------------------------------

void UIImagePreviewerView::showAtIndex(std::size_t index) {
    // With no key window or nothing to show, the previewer stays off screen.
    auto window = kit::Window::keyWindow();
    if (_objArray.empty() || !window) return;
    setFrame(_screenBounds);
    setAlpha(0);
    // The window holds the previewer while it is shown; it fades in from transparent.
    window->addSubview(shared_from_this());
    kit::View::animate(fadeDuration, [this] { setAlpha(1); });
    std::size_t page = index < _objArray.size() ? index : 0;
    // Example: page 2 on a 375-point-wide pager starts at offset 750.
    _scrollView->setContentOffset({static_cast<double>(page) * _scrollView->width(), 0});
    _pageControll->setCurrentPage(static_cast<int>(page));
}

void UIImagePreviewerView::remove() {
    // The completion holds a strong reference, so the previewer still exists to remove itself
    // after the fade.
    auto self = shared_from_this();
    kit::View::animate(fadeDuration, [this] { setAlpha(0); }, [self](bool finished) {
        // A fade-in started meanwhile (shown again) keeps the previewer on screen.
        if (finished) self->removeFromSuperview();
    });
}

// Objects and mode ---------------------------------------------------------------------------------

void UIImagePreviewerView::setObjArray(std::vector<PreviewerObj> objs) {
    _objArray = std::move(objs);
    // The known images follow the new list, so that an index into one is an index into the other.
    _imageArray = _objArray;
    // The existing pager and page control are reused; the rebuild refills every near page from the
    // new list, even pages whose image views already exist.
    configureView();
    calculateFrame();
    configureFuntionButtonWithFlag(_enabledEdit);
    // Follows the pager's offset, which a caller may have moved back just before.
    _pageControll->setCurrentPage(static_cast<int>(currentPageFromOffset()));
}

void UIImagePreviewerView::setEnabledEdit(bool enabled) {
    // Existing image views keep the tap gesture they were made with; only pages made later reflect
    // the new mode.
    _enabledEdit = enabled;
    configureFuntionButtonWithFlag(enabled);
}

// Building -----------------------------------------------------------------------------------------

void UIImagePreviewerView::configureView() {
    setBackgroundColor(kit::Color::blackColor());
    // The pager and the page control are made once and reused on every rebuild; only the page
    // count changes.
    if (!_scrollView) {
        _scrollView = kit::make<kit::ScrollView>();
        _scrollView->setBackgroundColor(kit::Color::blackColor());
        _scrollView->setPagingEnabled(true);
        _scrollView->setBounces(false);
        _scrollView->setDirectionalLockEnabled(true);
        // The previewer is delegate of both the pager and every page container; the delegate
        // methods tell them apart by identity.
        _scrollView->setDelegate(std::static_pointer_cast<UIImagePreviewerView>(shared_from_this()));
    }
    if (!_pageControll) {
        _pageControll = kit::make<kit::PageControl>();
        _pageControll->setBackgroundColor(kit::Color::fromWhite(0, 0.3));
        _pageControll->setCornerRadius(5);
    }
    _pageControll->setNumberOfPages(static_cast<int>(_objArray.size()));
    initTheContainerView();
}

// Before its first layout the pager has no width: the pages near the one it will be shown at
// are made, so a long list loads nothing it will not show.
void UIImagePreviewerView::initTheContainerView() {
    makePagesNear(_scrollView->width() > 0 ? currentPageFromOffset() : _startPage, true);
}

void UIImagePreviewerView::makePagesNear(std::size_t page, bool refill) {
    // Pages live in maps keyed by page index, so a page's image view and container are found
    // directly.
    NearPages near = NearPages::around(page, _objArray.size());
    // Pages that are no longer near (or beyond the list) leave the pager as well as the lists.
    for (auto it = _imageViews.begin(); it != _imageViews.end();) {
        if (near.contains(it->first)) {
            ++it;
            continue;
        }
        // A page leaving the window loses its pending download as well as its view.
        kit::ImageDownloader::shared().cancelLoad(it->second.get());
        it->second->removeFromSuperview();
        it = _imageViews.erase(it);
    }
    for (auto it = _containerViews.begin(); it != _containerViews.end();) {
        if (near.contains(it->first)) {
            ++it;
            continue;
        }
        it->second->removeFromSuperview();
        it = _containerViews.erase(it);
    }
    for (std::size_t i = near.first; i < near.end; ++i) {
        // operator[] inserts an empty slot for a new page; that empty slot is what marks the page
        // as made now.
        auto& imageView = _imageViews[i];
        bool made = !imageView;
        if (made) imageView = makeImageView();
        // A scroll (refill false) fills only new pages; a rebuild (refill true) refills every near
        // page.
        if (made || refill) setImageViewSourceWithObj(i, imageView);
        auto& container = _containerViews[i];
        if (!container) container = makeContainerView();
        // With no pager width yet the page is not placed; calculateFrame places every existing
        // container once the pager has its frame.
        if (made && _scrollView->width() > 0) placePage(i);
    }
}

std::shared_ptr<kit::ImageView> UIImagePreviewerView::makeImageView() {
    auto imageView = kit::make<kit::ImageView>();
    // Outside edit mode a tap on the image closes the previewer; in edit mode the images take no
    // taps.
    if (!_enabledEdit) {
        imageView->setUserInteractionEnabled(true);
        std::weak_ptr<UIImagePreviewerView> weakSelf = std::static_pointer_cast<UIImagePreviewerView>(shared_from_this());
        imageView->addGestureRecognizer(kit::make<kit::TapGestureRecognizer>([weakSelf](kit::GestureRecognizer&) {
            if (auto self = weakSelf.lock()) self->imageViewTapAction();
        }));
    }
    imageView->setContentMode(kit::ContentMode::ScaleAspectFit);
    return imageView;
}

std::shared_ptr<kit::ScrollView> UIImagePreviewerView::makeContainerView() {
    auto container = kit::make<kit::ScrollView>();
    container->setBackgroundColor(kit::Color::blackColor());
    container->setDelegate(std::static_pointer_cast<UIImagePreviewerView>(shared_from_this()));
    container->setMinimumZoomScale(1);
    // Each page zooms on its own, from 1 up to maximumZoom.
    container->setMaximumZoomScale(maximumZoom);
    return container;
}

void UIImagePreviewerView::setImageViewSourceWithObj(std::size_t index, const std::shared_ptr<kit::ImageView>& imageView) {
    const PreviewerObj& obj = _objArray[index];
    switch (obj.kind) {
        case PreviewerObj::Kind::Image:
            imageView->setImage(obj.image);
            // An image object is stored as it is, so the two lists stay aligned.
            _imageArray[index] = obj;
            break;
        case PreviewerObj::Kind::URL: {
            std::weak_ptr<UIImagePreviewerView> weakSelf =
                std::static_pointer_cast<UIImagePreviewerView>(shared_from_this());
            std::string url = obj.text;
            // The downloader fills the view itself. The callback records the image only if the
            // previewer still exists, the image is not null, and the index is still inside the
            // list, which deletion may have shortened.
            kit::ImageDownloader::shared().setImageWithURL(
                imageView, url, {}, [weakSelf, index, url](const kit::Image& image, const std::string&) {
                    auto self = weakSelf.lock();
                    if (!self || image.isNull() || index >= self->_objArray.size()) return;
                    const PreviewerObj& current = self->_objArray[index];
                    // The list may have changed while the picture loaded.
                    if (current.kind == PreviewerObj::Kind::URL && current.text == url) {
                        self->_imageArray[index] = PreviewerObj::withImage(image);
                    }
                });
            break;
        }
        case PreviewerObj::Kind::Name: {
            kit::Image image = kit::Image::named(obj.text);
            imageView->setImage(image);
            // An unknown name leaves the entry unresolved in _imageArray.
            if (!image.isNull()) _imageArray[index] = PreviewerObj::withImage(image);
            break;
        }
    }
}

// Layout -------------------------------------------------------------------------------------------

void UIImagePreviewerView::calculateFrame() {
    double width = _screenBounds.width();
    double height = _screenBounds.height();
    // The pager leaves the same gap below as above. Example: with a 44-point bar on a 667-point
    // screen, pagesTop is 64 and pagesHeight is 667 - 128 = 539.
    double pagesTop = _buttonContainerViewHeight + statusBarHeight;
    double pagesHeight = height - 2 * pagesTop;
    // The pager is added before the page control, so the control draws above it.
    addSubview(_scrollView);
    _scrollView->setFrame({0, pagesTop, width, pagesHeight});
    // One pager width per object, so paging stops on whole pages.
    _scrollView->setContentSize({static_cast<double>(_objArray.size()) * width, pagesHeight});
    for (const auto& [page, container] : _containerViews) placePage(page);
    addSubview(_pageControll);
    // No wider than the screen: the control shows as many dots as fit, around the current page.
    double dotsWidth = std::min(width, pageControlDotWidth * static_cast<double>(_objArray.size()));
    // Example: 5 objects on a 375-point screen give a 100-point control at x = 137.5, 40 points
    // above the bottom.
    _pageControll->setFrame({(width - dotsWidth) / 2, height - pageControlBottomGap, dotsWidth, pageControlHeight});
}

void UIImagePreviewerView::placePage(std::size_t page) {
    // at() requires both views for the page; makePagesNear creates and removes them for the same
    // pages.
    const auto& container = _containerViews.at(page);
    const auto& imageView = _imageViews.at(page);
    kit::Size pageSize = _scrollView->frame().size;
    _scrollView->addSubview(container);
    // Page n sits at n times the pager's width, matching the content size.
    container->setFrame({{static_cast<double>(page) * pageSize.width, 0}, pageSize});
    container->addSubview(imageView);
    imageView->setFrame(container->bounds());
}

void UIImagePreviewerView::configureFuntionButtonWithFlag(bool flag) {
    // Hiding removes the views from the tree but keeps them for the next time edit mode is turned
    // on.
    if (!flag) {
        if (_cancelButton) _cancelButton->removeFromSuperview();
        if (_deleteButton) _deleteButton->removeFromSuperview();
        if (_buttonContainerView) _buttonContainerView->removeFromSuperview();
        return;
    }
    double width = _screenBounds.width();
    std::weak_ptr<UIImagePreviewerView> weakSelf = std::static_pointer_cast<UIImagePreviewerView>(shared_from_this());
    if (!_buttonContainerView) {
        // The bar is sized once, from the screen width and the bar height at first use.
        _buttonContainerView = kit::make<kit::View>(kit::Rect{0, statusBarHeight, width, _buttonContainerViewHeight});
        _buttonContainerView->setBackgroundColor(kit::Color::blackColor());
    }
    if (!_cancelButton) {
        _cancelButton = kit::make<kit::Button>(kit::Rect{{0, 5}, _buttonSize});
        _cancelButton->setImage(kit::Image::named("item_back"));
        _cancelButton->setAccessibilityLabel("返回");
        _cancelButton->addAction([weakSelf](kit::Control&) {
            if (auto self = weakSelf.lock()) self->cancelButtonAction();
        }, kit::ControlEvent::TouchUpInside);
    }
    if (!_deleteButton) {
        _deleteButton = kit::make<kit::Button>(kit::Rect{{width - _buttonSize.width, 5}, _buttonSize});
        _deleteButton->setImage(kit::Image::named("button_delete"));
        _deleteButton->setAccessibilityLabel("删除");
        _deleteButton->addAction([weakSelf](kit::Control&) {
            if (auto self = weakSelf.lock()) self->deleteButtonAction();
        }, kit::ControlEvent::TouchUpInside);
    }
    // Re-adding after a hide brings the bar back on top.
    addSubview(_buttonContainerView);
    _buttonContainerView->addSubview(_cancelButton);
    _buttonContainerView->addSubview(_deleteButton);
}

// Actions ------------------------------------------------------------------------------------------

void UIImagePreviewerView::imageViewTapAction() {
    // Taps do nothing in edit mode, even on image views made before the mode changed.
    if (!_enabledEdit) remove();
}

void UIImagePreviewerView::cancelButtonAction() {
    kit::Log::write("cancelButtonAction");
    // Reports the current list, deletions included, to the delegate; the previewer does not close
    // here.
    reportObjArray();
}

void UIImagePreviewerView::deleteButtonAction() {
    kit::Log::write("deleteButtonAction");
    if (_objArray.empty()) return;
    auto remaining = _objArray;
    // A negative page counts as 0 and one past the end as the last, so the erase always hits an
    // element.
    auto page = static_cast<std::size_t>(std::max(0, _pageControll->currentPage()));
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(std::min(page, remaining.size() - 1)));
    // Deleting the only page empties both lists and reports the empty list instead of rebuilding.
    if (remaining.empty()) {
        _objArray.clear();
        _imageArray.clear();
        reportObjArray();
        return;
    }
    // Deleting the last page moves the pager back onto the new last page rather than past it.
    double lastPageOffset = static_cast<double>(remaining.size() - 1) * _scrollView->width();
    // Example: three 375-point pages viewed at offset 750; after the delete lastPageOffset is 375
    // and the pager steps back.
    if (_scrollView->contentOffset().x > lastPageOffset) _scrollView->setContentOffset({lastPageOffset, 0});
    // The rebuild refills the near pages from the shortened list, so the following pictures shift
    // into place.
    setObjArray(std::move(remaining));
}

void UIImagePreviewerView::reportObjArray() {
    // With no delegate, or one already released, the list goes nowhere.
    if (auto delegate = _delegate.lock()) delegate->didEndDisplayingObjArray(*this, _objArray);
}

// Scrolling and zoom -------------------------------------------------------------------------------

void UIImagePreviewerView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    // Only the pager's own scrolling moves the window of pages; a zoomed container panning also
    // lands here and is ignored.
    if (&scrollView == _scrollView.get()) makePagesNear(currentPageFromOffset(), false);
}

void UIImagePreviewerView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView) {
    // A zoomed page panning inside itself does not turn the pages.
    if (&scrollView != _scrollView.get()) return;
    std::size_t page = currentPageFromOffset();
    _pageControll->setCurrentPage(static_cast<int>(page));
    resetZoomAround(page);
}

std::shared_ptr<kit::View> UIImagePreviewerView::viewForZooming(kit::ScrollView& scrollView) {
    // The pager never zooms; a container zooms its first subview, the image view that placePage
    // put there.
    if (&scrollView == _scrollView.get() || scrollView.subviews().empty()) return nullptr;
    return scrollView.subviews().front();
}

std::size_t UIImagePreviewerView::currentPageFromOffset() const {
    double width = _scrollView->width();
    if (width <= 0) return 0;
    // A page counts only when fully reached: offset 560 on a 375-point pager is page 1, and
    // negative offsets give 0.
    double page = std::floor(_scrollView->contentOffset().x / width);
    return page > 0 ? static_cast<std::size_t>(page) : 0;
}

void UIImagePreviewerView::resetZoomAround(std::size_t page) {
    // Resets the page and both neighbours, so a page zoomed and then scrolled away returns at full
    // size; pages with no container are skipped.
    for (std::size_t i = page > 0 ? page - 1 : 0; i <= page + 1; ++i) {
        if (auto found = _containerViews.find(i); found != _containerViews.end()) found->second->setZoomScale(1);
    }
}

}  // namespace kelvora
