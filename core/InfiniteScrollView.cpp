#include "core/InfiniteScrollView.h"

#include <filesystem>
#include <system_error>

#include "kit/foundation/Paths.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/TapGestureRecognizer.h"

namespace kelvora {

namespace {

const std::string* addressOf(const InfiniteScrollItem& item) { return std::get_if<std::string>(&item); }

// The resting picture is named by its address (for accessibility, and for scripts that tap one
// banner); the picture sliding in is not, so a tap found by name never lands in the middle of a turn.
std::string addressText(const InfiniteScrollItems& items, long index) {
    if (index < 0 || index >= static_cast<long>(items.size())) return {};
    const std::string* address = addressOf(items[static_cast<std::size_t>(index)]);
    return address ? *address : std::string();
}

// The bundle's placeholder, or a plain light grey picture where the bundle has none.
const kit::Image& placeholderImage() {
    static const kit::Image image = [] {
        kit::Image named = kit::Image::named(InfiniteScrollView::placeholderName);
        return named.isNull() ? kit::Image::withColor(kit::Color::fromRGB(238, 238, 238), {2, 1}) : named;
    }();
    return image;
}

}  // namespace

InfiniteScrollView::InfiniteScrollView(kit::Rect frame) : View(frame) {}

InfiniteScrollView::~InfiniteScrollView() { _timer.invalidate(); }

void InfiniteScrollView::didCreate() {
    diskCachePath();
    buildSubviews();
    setFrame(frame());
}

std::shared_ptr<InfiniteScrollView> InfiniteScrollView::infinitScrollViewWithImageArray(
    const InfiniteScrollItems& imageArray) {
    auto view = kit::make<InfiniteScrollView>();
    view->setImageArray(imageArray);
    return view;
}

std::string InfiniteScrollView::diskCachePath() {
    std::string path = kit::Paths::caches() + "/" + cacheFolderName;
    kit::Paths::makeFolder(path);
    return path;
}

void InfiniteScrollView::clearDiskCache() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(diskCachePath(), error)) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored)) std::filesystem::remove(entry.path(), ignored);
    }
}

// Inner views ------------------------------------------------------------------------------------

void InfiniteScrollView::buildSubviews() {
    _scrollView = kit::make<kit::ScrollView>();
    _scrollView->setPagingEnabled(true);
    _scrollView->setBounces(false);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    _scrollView->setShowsVerticalScrollIndicator(false);
    _scrollView->setDelegate(std::static_pointer_cast<InfiniteScrollView>(shared_from_this()));

    _currImageView = kit::make<kit::ImageView>();
    _currImageView->setUserInteractionEnabled(true);
    std::weak_ptr<View> weak = weak_from_this();
    _currImageView->addGestureRecognizer(kit::make<kit::TapGestureRecognizer>([weak](kit::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<InfiniteScrollView>(weak.lock())) self->imageClick();
    }));
    _otherImageView = kit::make<kit::ImageView>();
    _scrollView->addSubview(_currImageView);
    _scrollView->addSubview(_otherImageView);
    addSubview(_scrollView);

    _pageControl = kit::make<kit::PageControl>();
    _pageControl->setHidesForSinglePage(true);
    _pageControl->setUserInteractionEnabled(false);
    addSubview(_pageControl);
}

// Layout -----------------------------------------------------------------------------------------

// A frame of the same size only moves the carousel: a table that lays its header out on every
// scroll step must not turn it back to the middle page or restart its timer.
void InfiniteScrollView::setFrame(const kit::Rect& frame) {
    bool sameSize = _laidOut && frame.size == this->frame().size;
    View::setFrame(frame);
    if (!_scrollView || sameSize) return;
    _laidOut = true;
    _scrollView->setFrame(bounds());
    double w = width();
    double h = height();
    _pageControl->setFrame({0, 0, w, kit::PageControl::DefaultHeight});
    _pageControl->setCenter({w / 2, h - 10});
    _scrollView->setContentOffset({w, 0});
    _currImageView->setFrame({w, 0, w, h});
    setScrollViewContentSize();
}

void InfiniteScrollView::layoutSubviews() {
    View::layoutSubviews();
    _scrollView->setContentInset({});
}

double InfiniteScrollView::width() const { return _scrollView ? _scrollView->width() : 0; }

double InfiniteScrollView::height() const { return _scrollView ? _scrollView->height() : 0; }

// Fewer than two pictures have nothing to turn to: the content stands still under the finger too.
void InfiniteScrollView::setScrollViewContentSize() {
    bool turns = imageCount() >= 2;
    _scrollView->setScrollEnabled(turns);
    if (!turns) {
        _scrollView->setContentSize({});
        return;
    }
    _scrollView->setContentSize({3 * width(), 0});
    startTimer();
}

// Pictures ---------------------------------------------------------------------------------------

void InfiniteScrollView::setImageArray(InfiniteScrollItems imageArray) {
    if (imageArray.empty()) return;
    _imageArray = std::move(imageArray);
    for (std::size_t i = 0; i < _imageArray.size(); ++i) downloadImages(static_cast<int>(i));
    restartTurning();
    _currImageView->setImage(imageAt(0));
    _currImageView->setAccessibilityLabel(addressText(_imageArray, 0));
    _pageControl->setNumberOfPages(static_cast<int>(imageCount()));
    _pageControl->setCurrentPage(0);
    setScrollViewContentSize();
}

void InfiniteScrollView::setImageArray(const kit::Value& imageArray) {
    InfiniteScrollItems items;
    items.reserve(imageArray.count());
    for (const auto& element : imageArray.items()) {
        items.emplace_back(element.isText() ? element.stringValue() : std::string());
    }
    setImageArray(std::move(items));
}

// A new list starts at its first picture: the turn in progress (its index of the old list and an
// animation still to end) is dropped.
void InfiniteScrollView::restartTurning() {
    _currIndex = 0;
    _nextIndex = 0;
    _direction = 0;
    double w = width();
    _currImageView->setFrame({w, 0, w, height()});
    _scrollView->setContentOffset({w, 0});
}

kit::ImageDownloader& InfiniteScrollView::downloader() {
    if (!_downloader) _downloader = std::make_unique<kit::ImageDownloader>(kit::HttpClient::shared(), diskCachePath());
    return *_downloader;
}

void InfiniteScrollView::downloadImages(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _imageArray.size()) return;
    const std::string* found = addressOf(_imageArray[index]);
    if (!found || found->empty()) return;
    std::string address = *found;
    if (_imageDic.contains(address)) return;
    // The disk cache is read here, on the main loop, so a stored picture shows in this very turn.
    kit::Image stored = downloader().imageFromDisk(address);
    if (!stored.isNull()) {
        _imageDic[address] = stored;
        return;
    }
    if (!_operationDic.insert(address).second) return;  // already under way
    std::weak_ptr<View> weak = weak_from_this();
    downloader().loadImage(address, [weak, address](const kit::Image& image, const std::string&) {
        auto self = std::static_pointer_cast<InfiniteScrollView>(weak.lock());
        if (!self) return;
        self->_operationDic.erase(address);
        if (!image.isNull()) self->showLoadedImage(address, image);
    });
}

// Every element of the current list with that address takes the picture, whichever list asked
// for it; the current one shows it at once.
void InfiniteScrollView::showLoadedImage(const std::string& address, const kit::Image& image) {
    _imageDic[address] = image;
    if (addressText(_imageArray, _currIndex) == address) _currImageView->setImage(image);
}

kit::Image InfiniteScrollView::imageAt(std::size_t index) const {
    if (index >= _imageArray.size()) return placeholderImage();
    if (const auto* image = std::get_if<kit::Image>(&_imageArray[index])) return *image;
    auto loaded = _imageDic.find(*addressOf(_imageArray[index]));
    return loaded == _imageDic.end() ? placeholderImage() : loaded->second;
}

// Turning ----------------------------------------------------------------------------------------

void InfiniteScrollView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    double x = scrollView.contentOffset().x;
    double w = width();
    setDirection(x > w ? 1 : x < w ? 2 : 0);
}

void InfiniteScrollView::setDirection(int direction) {
    if (direction == _direction) return;
    _direction = direction;
    if (direction == 0 || imageCount() == 0) return;
    long count = static_cast<long>(imageCount());
    double w = width();
    double h = height();
    if (direction == 1) {
        _otherImageView->setFrame({_currImageView->right(), 0, w, h});
        _nextIndex = (_currIndex + 1) % count;
    } else {
        _otherImageView->setFrame({0, 0, w, h});
        _nextIndex = _currIndex - 1 < 0 ? count - 1 : _currIndex - 1;
    }
    _otherImageView->setImage(imageAt(static_cast<std::size_t>(_nextIndex)));
}

void InfiniteScrollView::pauseScroll() {
    double w = width();
    if (w <= 0 || imageCount() == 0 || _scrollView->contentOffset().x / w == 1) return;
    if (_nextIndex < 0 || _nextIndex >= static_cast<long>(imageCount())) _nextIndex = 0;
    _currIndex = _nextIndex;
    _pageControl->setCurrentPage(static_cast<int>(_currIndex));
    _currImageView->setFrame({w, 0, w, height()});
    _currImageView->setImage(imageAt(static_cast<std::size_t>(_currIndex)));
    _currImageView->setAccessibilityLabel(addressText(_imageArray, _currIndex));
    _scrollView->setContentOffset({w, 0});
}

void InfiniteScrollView::scrollViewDidEndDecelerating(kit::ScrollView&) { pauseScroll(); }

void InfiniteScrollView::scrollViewDidEndScrollingAnimation(kit::ScrollView&) { pauseScroll(); }

// Auto-turn --------------------------------------------------------------------------------------

void InfiniteScrollView::setTime(double seconds) {
    _time = seconds;
    startTimer();
}

void InfiniteScrollView::startTimer() {
    if (!_isOpenTimer || imageCount() < 2) return;
    _timer.invalidate();
    std::weak_ptr<View> weak = weak_from_this();
    _timer = kit::RunLoop::main().schedule(_time == 0 ? defaultInterval : _time, true, [weak](kit::Timer&) {
        if (auto self = std::static_pointer_cast<InfiniteScrollView>(weak.lock())) self->nextPage();
    });
}

// Stops whatever timer runs, also one started before the auto-turn was switched off.
void InfiniteScrollView::stopTimer() { _timer.invalidate(); }

void InfiniteScrollView::nextPage() {
    if (imageCount() < 2) return;
    _scrollView->setContentOffset({2 * width(), 0}, true);
}

void InfiniteScrollView::scrollViewWillBeginDragging(kit::ScrollView&) { stopTimer(); }

// A drag that comes to rest right on a page does not decelerate: it settles here.
void InfiniteScrollView::scrollViewDidEndDragging(kit::ScrollView&, bool willDecelerate) {
    if (!willDecelerate) pauseScroll();
    startTimer();
}

// Parts ------------------------------------------------------------------------------------------

void InfiniteScrollView::setPageImage(const kit::Image& pageImage, const kit::Image& currentImage) {
    if (pageImage.isNull() || currentImage.isNull()) return;
    _pageControl->setCurrentPageImage(currentImage);
    _pageControl->setPageImage(pageImage);
}

// A carousel without pictures has nothing to report: owners index their own lists with the index.
void InfiniteScrollView::imageClick() {
    if (_imageArray.empty()) return;
    if (auto d = delegate()) d->didSelectItemAtIndex(*this, _currIndex, _imageArray);
}

}  // namespace kelvora
