#pragma once
// UIImagePreviewerView: a list of pictures shown full screen on black over the key window, one per
// page: the user swipes between them, pinches a picture up to 1.8 times its fitted size and sees
// the page dots. In viewing mode a tap on a picture closes the previewer. In edit mode a bar above
// the pictures offers back and delete, and the delegate hears of the remaining list and closes it.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/UIImagePreviewerViewDelegate.h"
#include "kit/ui/Image.h"
#include "kit/ui/ScrollViewDelegate.h"
#include "kit/ui/View.h"

namespace kit {
class Button;
class ImageView;
class PageControl;
class ScrollView;
}  // namespace kit

namespace kelvora {

// One picture of the previewer: an image, an address loaded by the image downloader, or the name
// of an image of the application's resources.
struct PreviewerObj {
    enum class Kind { Image, URL, Name };
    Kind kind = Kind::Image;
    kit::Image image;  // Kind::Image
    std::string text;  // the address (Kind::URL) or the resource name (Kind::Name)

    static PreviewerObj withImage(const kit::Image& image) { return {Kind::Image, image, {}}; }
    static PreviewerObj withURL(std::string url) { return {Kind::URL, {}, std::move(url)}; }
    static PreviewerObj named(std::string name) { return {Kind::Name, {}, std::move(name)}; }
};

class UIImagePreviewerView : public kit::View, public kit::ScrollViewDelegate {
public:
    static constexpr double maximumZoom = 1.8;
    static constexpr double fadeDuration = 0.5;

    // Builds a previewer over the objects and shows it at the index in viewing mode. With no
    // objects nothing is shown (nothing would close it) and null is returned.
    static std::shared_ptr<UIImagePreviewerView> showWithObjArray(std::vector<PreviewerObj> objs, std::size_t index);

    // Not yet shown; edit mode off. Create with kit::make<UIImagePreviewerView>(objs). The pages
    // near startPage (the one it will be shown at) are made first.
    explicit UIImagePreviewerView(std::vector<PreviewerObj> objs, std::size_t startPage = 0);
    ~UIImagePreviewerView() override;
    void didCreate() override;
    std::string typeName() const override { return "UIImagePreviewerView"; }

    // Fades in over the key window at that page (page 0 when the index is past the end). With no
    // objects it shows nothing.
    void showAtIndex(std::size_t index);
    // Fades out, then leaves its superview.
    void remove();

    const std::vector<PreviewerObj>& objArray() const { return _objArray; }
    // Replaces the objects and rebuilds the pages, keeping the scroll position.
    void setObjArray(std::vector<PreviewerObj> objs);
    // The objects with each entry replaced by its image once that is known.
    const std::vector<PreviewerObj>& imageArray() const { return _imageArray; }

    bool isEnabledEdit() const { return _enabledEdit; }
    void setEnabledEdit(bool enabled);

    std::shared_ptr<UIImagePreviewerViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<UIImagePreviewerViewDelegate>& delegate) { _delegate = delegate; }

    const std::shared_ptr<kit::ScrollView>& scrollView() const { return _scrollView; }
    const std::shared_ptr<kit::PageControl>& pageControll() const { return _pageControll; }
    // The pages made so far, by page: all of a short list; of a longer one the page shown and its
    // neighbours, so a list of a great many pictures makes and loads only those the person comes to.
    const std::map<std::size_t, std::shared_ptr<kit::ScrollView>>& containerViews() const { return _containerViews; }
    const std::map<std::size_t, std::shared_ptr<kit::ImageView>>& imageViews() const { return _imageViews; }
    const std::shared_ptr<kit::View>& buttonContainerView() const { return _buttonContainerView; }
    const std::shared_ptr<kit::Button>& cancelButton() const { return _cancelButton; }
    const std::shared_ptr<kit::Button>& deleteButton() const { return _deleteButton; }

    // Actions: a tap on a picture, the back and the delete button.
    void imageViewTapAction();
    void cancelButtonAction();
    void deleteButtonAction();

    // Scroll view delegate.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
    std::shared_ptr<kit::View> viewForZooming(kit::ScrollView& scrollView) override;

private:
    void configureView();
    void initTheContainerView();
    // Makes the pages near `page` that are missing (filling every one when refill is set) and
    // drops the others.
    void makePagesNear(std::size_t page, bool refill);
    void placePage(std::size_t page);
    void calculateFrame();
    void configureFuntionButtonWithFlag(bool flag);
    void setImageViewSourceWithObj(std::size_t index, const std::shared_ptr<kit::ImageView>& imageView);
    std::shared_ptr<kit::ImageView> makeImageView();
    std::shared_ptr<kit::ScrollView> makeContainerView();
    std::size_t currentPageFromOffset() const;
    void resetZoomAround(std::size_t page);
    void reportObjArray();

    std::vector<PreviewerObj> _objArray;
    std::vector<PreviewerObj> _imageArray;
    bool _enabledEdit = false;
    std::weak_ptr<UIImagePreviewerViewDelegate> _delegate;

    std::shared_ptr<kit::ScrollView> _scrollView;
    std::shared_ptr<kit::PageControl> _pageControll;
    std::map<std::size_t, std::shared_ptr<kit::ScrollView>> _containerViews;
    std::map<std::size_t, std::shared_ptr<kit::ImageView>> _imageViews;
    std::shared_ptr<kit::View> _buttonContainerView;
    std::shared_ptr<kit::Button> _cancelButton;
    std::shared_ptr<kit::Button> _deleteButton;

    std::size_t _startPage = 0;
    kit::Rect _screenBounds;
    kit::Size _buttonSize{65, 35};
    double _buttonContainerViewHeight = 45;
};

}  // namespace kelvora
