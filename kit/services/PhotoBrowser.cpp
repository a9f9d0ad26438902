/*
 * A full-screen photo pager. didCreate builds one aspect-fit image page per photo inside a paging
 * scroll view and starts each download with the source view's image as placeholder. show lays
 * those pages out side by side across the key window and adds the browser to the window's overlay.
 * A file-wide weak pointer remembers the last browser shown, and a tap anywhere on it closes it.
 */
#include "kit/services/PhotoBrowser.h"

#include <algorithm>
#include <cmath>

#include "kit/net/ImageDownloader.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Make.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {
// Weak, so a browser that was closed and released is not kept alive by being current.
std::weak_ptr<PhotoBrowser> gCurrent;
}  // namespace

PhotoBrowser::PhotoBrowser(std::vector<Photo> photos, int startIndex)
    : _photos(std::move(photos)), _startIndex(startIndex) {}

void PhotoBrowser::didCreate() {
    View::didCreate();
    setBackgroundColor(Color::blackColor());
    _pager = make<ScrollView>();
    _pager->setPagingEnabled(true);
    addSubview(_pager);
    for (const Photo& photo : _photos) {
        auto page = make<ImageView>();
        page->setContentMode(ContentMode::ScaleAspectFit);
        auto source = photo.sourceImageView.lock();
        Image placeholder = source ? source->image() : Image();
        ImageDownloader::shared().setImageWithURL(page, photo.url, placeholder);
        _pager->addSubview(page);
        _pages.push_back(page);
    }
    // The tap handler holds the browser weakly, so the recognizer the browser owns does not keep
    // the browser alive.
    std::weak_ptr<PhotoBrowser> weakSelf = std::static_pointer_cast<PhotoBrowser>(shared_from_this());
    addGestureRecognizer(make<TapGestureRecognizer>([weakSelf](GestureRecognizer&) {
        if (auto self = weakSelf.lock()) self->close();
    }));
}

std::shared_ptr<PhotoBrowser> PhotoBrowser::show(std::vector<Photo> photos, int startIndex) {
    auto window = Window::keyWindow();
    if (photos.empty() || !window) return nullptr;
    int count = static_cast<int>(photos.size());
    // Out-of-range starts are pulled in: with three photos, -1 opens on 0 and 7 opens on 2.
    int start = std::clamp(startIndex, 0, count - 1);
    auto browser = make<PhotoBrowser>(std::move(photos), start);
    Rect bounds = window->bounds();
    browser->setFrame(bounds);
    browser->_pager->setFrame(Rect{{0, 0}, bounds.size});
    // Page i sits at x = width × i, so on a 320-point window page 2 starts at 640, matching the
    // start offset set below.
    for (int i = 0; i < count; ++i) {
        browser->_pages[static_cast<std::size_t>(i)]->setFrame(Rect{{bounds.width() * i, 0}, bounds.size});
    }
    browser->_pager->setContentSize(Size{bounds.width() * count, bounds.height()});
    browser->_pager->setContentOffset(Point{bounds.width() * start, 0});
    window->overlayView()->addSubview(browser);
    gCurrent = browser;
    return browser;
}

std::shared_ptr<PhotoBrowser> PhotoBrowser::current() {
    auto browser = gCurrent.lock();
    // A browser that is still alive but already closed (removed from its superview) is not
    // reported.
    return browser && browser->superview() ? browser : nullptr;
}

int PhotoBrowser::currentIndex() const {
    double width = bounds().width();
    // Before layout gives the browser a width, the starting index is reported.
    if (width <= 0) return _startIndex;
    // Rounds to the nearest page: offset 650 on width 320 gives 2.03, so index 2.
    int index = static_cast<int>(std::lround(_pager->contentOffset().x / width));
    return std::clamp(index, 0, static_cast<int>(_photos.size()) - 1);
}

void PhotoBrowser::close() {
    // Each page's pending load is cancelled before the browser leaves the screen.
    for (const auto& page : _pages) ImageDownloader::shared().cancelLoad(page.get());
    removeFromSuperview();
}

}  // namespace kit
