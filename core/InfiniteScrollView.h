#pragma once
// The endless banner carousel: one picture at a time across the whole frame, turning to the next
// by itself at a fixed interval and swiped without end both ways (after the last picture comes the
// first). Two image views serve any number of pictures: the scroll view always rests on its middle
// page, showing the current picture; a turn brings the neighbour in with the other image view and
// then jumps back to the middle. Pictures given by address are loaded through the image downloader
// into the caches folder "infiniteScrollVeiw" (files named by a hash of the full address).
//
// Create with kit::make<InfiniteScrollView>(frame) (or infinitScrollViewWithImageArray), set
// isOpenTimer, the delegate and the dot images, then hand over the pictures with setImageArray.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ScrollViewDelegate.h"
#include "kit/ui/View.h"
#include "core/InfiniteScrollViewDelegate.h"

namespace kit {
class ImageDownloader;
}

namespace kelvora {

class InfiniteScrollView : public kit::View, public kit::ScrollViewDelegate {
public:
    static constexpr double defaultInterval = 5;
    static constexpr const char* cacheFolderName = "infiniteScrollVeiw";
    static constexpr const char* placeholderName = "placeholder_long@2x";

    explicit InfiniteScrollView(kit::Rect frame = {});
    ~InfiniteScrollView() override;
    void didCreate() override;
    std::string typeName() const override { return "InfiniteScrollView"; }

    // A new carousel with the elements; the owner sets the frame afterwards.
    static std::shared_ptr<InfiniteScrollView> infinitScrollViewWithImageArray(const InfiniteScrollItems& imageArray);

    // The caches folder of the carousels' pictures; created when missing.
    static std::string diskCachePath();
    // Deletes every file in the disk cache folder (the folder stays).
    static void clearDiskCache();

    // Layout ------------------------------------------------------------------------------------
    void setFrame(const kit::Rect& frame) override;
    void layoutSubviews() override;
    double width() const;   // the scroll view's
    double height() const;  // the scroll view's

    // Pictures ----------------------------------------------------------------------------------
    const InfiniteScrollItems& imageArray() const { return _imageArray; }
    // Replaces the elements and starts again at the first; an empty list is ignored.
    void setImageArray(InfiniteScrollItems imageArray);
    // The same from a server list: texts are addresses; any other element shows the placeholder.
    void setImageArray(const kit::Value& imageArray);
    // A list of `count` addresses that stays with its owner: the carousel asks for an element's
    // address when it needs it and keeps nothing per element (imageArray() stays empty), so a
    // very long list costs no memory here. An empty count is ignored.
    using AddressSource = std::function<std::string(std::size_t index)>;
    void setImageAddresses(std::size_t count, AddressSource address);
    // What shows for an element: the picture, the loaded picture or the placeholder. Worked out
    // when asked, so a long list costs no picture per element.
    std::size_t imageCount() const;
    kit::Image imageAt(std::size_t index) const;
    // Loads the element at the index (memory table, disk cache, then the network). The carousel
    // loads the element shown and its two neighbours, at the start and after every turn.
    void downloadImages(int index);

    // Turning -----------------------------------------------------------------------------------
    long currIndex() const { return _currIndex; }
    long nextIndex() const { return _nextIndex; }
    int direction() const { return _direction; }  // 0 none, 1 next from the right, 2 previous from the left
    void setDirection(int direction);
    void pauseScroll();
    void setScrollViewContentSize();

    // Auto-turn ---------------------------------------------------------------------------------
    bool isOpenTimer() const { return _isOpenTimer; }
    void setIsOpenTimer(bool open) { _isOpenTimer = open; }  // takes effect at the next (re)start
    double time() const { return _time; }
    void setTime(double seconds);  // 0 means defaultInterval; restarts the timer
    void startTimer();
    void stopTimer();
    void nextPage();
    bool isTimerRunning() const { return _timer.isValid(); }

    // Subviews ----------------------------------------------------------------------------------
    void setPageImage(const kit::Image& pageImage, const kit::Image& currentImage);
    const std::shared_ptr<kit::ScrollView>& scrollView() const { return _scrollView; }
    const std::shared_ptr<kit::ImageView>& currImageView() const { return _currImageView; }
    const std::shared_ptr<kit::ImageView>& otherImageView() const { return _otherImageView; }
    const std::shared_ptr<kit::PageControl>& pageControl() const { return _pageControl; }

    std::shared_ptr<InfiniteScrollViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<InfiniteScrollViewDelegate>& delegate) { _delegate = delegate; }

    // The tap on the current picture.
    void imageClick();

    // Scroll view delegate.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(kit::ScrollView& scrollView) override;

private:
    void buildSubviews();
    void restartTurning();
    void startAtFirst();
    void loadPicturesBeside(long index);
    std::string addressAt(std::size_t index) const;
    void showLoadedImage(const std::string& address, const kit::Image& image);
    kit::ImageDownloader& downloader();

    InfiniteScrollItems _imageArray;
    AddressSource _addressSource;  // instead of _imageArray when set
    std::size_t _sourceCount = 0;
    std::map<std::string, kit::Image> _imageDic;  // address -> loaded picture
    std::set<std::string> _operationDic;          // addresses being fetched
    std::unique_ptr<kit::ImageDownloader> _downloader;

    std::shared_ptr<kit::ScrollView> _scrollView;
    std::shared_ptr<kit::ImageView> _currImageView;
    std::shared_ptr<kit::ImageView> _otherImageView;
    std::shared_ptr<kit::PageControl> _pageControl;

    bool _laidOut = false;
    long _currIndex = 0;
    long _nextIndex = 0;
    int _direction = 0;
    kit::Timer _timer;
    bool _isOpenTimer = false;
    double _time = 0;
    std::weak_ptr<InfiniteScrollViewDelegate> _delegate;
};

}  // namespace kelvora
