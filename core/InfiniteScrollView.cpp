#include "core/InfiniteScrollView.h"

#include <filesystem>
#include <system_error>

#include "kit/foundation/Paths.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/TapGestureRecognizer.h"

namespace kelvora {

namespace {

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
    _addressSource = nullptr;
    _sourceCount = 0;
    startAtFirst();
}

void InfiniteScrollView::setImageAddresses(std::size_t count, AddressSource address) {
    if (count == 0 || !address) return;
    _imageArray.clear();
    _addressSource = std::move(address);
    _sourceCount = count;
    startAtFirst();
}

void InfiniteScrollView::startAtFirst() {
    loadPicturesBeside(0);
    restartTurning();
    _currImageView->setImage(imageAt(0));
    _currImageView->setAccessibilityLabel(addressAt(0));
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
    if (index < 0) return;
    std::string address = addressAt(static_cast<std::size_t>(index));
    if (address.empty()) return;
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

// The current element and the two a turn can bring in (the list wraps): a long list loads only
// the pictures the shopper comes to.
void InfiniteScrollView::loadPicturesBeside(long index) {
    auto count = static_cast<long>(imageCount());
    if (count == 0) return;
    for (long offset : {0L, 1L, -1L}) downloadImages(static_cast<int>(((index + offset) % count + count) % count));
}

// Every element of the current list with that address takes the picture, whichever list asked
// for it; the current one shows it at once.
void InfiniteScrollView::showLoadedImage(const std::string& address, const kit::Image& image) {
    _imageDic[address] = image;
    if (_currIndex >= 0 && addressAt(static_cast<std::size_t>(_currIndex)) == address) _currImageView->setImage(image);
}

std::size_t InfiniteScrollView::imageCount() const { return _addressSource ? _sourceCount : _imageArray.size(); }

kit::Image InfiniteScrollView::imageAt(std::size_t index) const {
    if (index >= imageCount()) return placeholderImage();
    if (!_addressSource) {
        if (const auto* image = std::get_if<kit::Image>(&_imageArray[index])) return *image;
    }
    auto loaded = _imageDic.find(addressAt(index));
    return loaded == _imageDic.end() ? placeholderImage() : loaded->second;
}

// The element's address; "" for a picture in memory or past the end.
std::string InfiniteScrollView::addressAt(std::size_t index) const {
    if (index >= imageCount()) return {};
    if (_addressSource) return _addressSource(index);
    const std::string* address = std::get_if<std::string>(&_imageArray[index]);
    return address ? *address : std::string();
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
    loadPicturesBeside(_currIndex);
    _pageControl->setCurrentPage(static_cast<int>(_currIndex));
    _currImageView->setFrame({w, 0, w, height()});
    _currImageView->setImage(imageAt(static_cast<std::size_t>(_currIndex)));
    _currImageView->setAccessibilityLabel(addressAt(static_cast<std::size_t>(_currIndex)));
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

// Subviews ---------------------------------------------------------------------------------------

void InfiniteScrollView::setPageImage(const kit::Image& pageImage, const kit::Image& currentImage) {
    if (pageImage.isNull() || currentImage.isNull()) return;
    _pageControl->setCurrentPageImage(currentImage);
    _pageControl->setPageImage(pageImage);
}

// A carousel without pictures has nothing to report: owners index their own lists with the index.
void InfiniteScrollView::imageClick() {
    if (imageCount() == 0) return;
    if (auto d = delegate()) d->didSelectItemAtIndex(*this, _currIndex, _imageArray);
}

}  // namespace kelvora
