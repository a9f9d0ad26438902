#pragma once
// kit::MultiImagePickerController: the photo library as a grid in which a person ticks up to a
// number of pictures and taps "完成". A tick on a ticked picture takes it back; once the limit is
// reached the other pictures take no tick. The pictures are handed over at most as large as the
// screen (in pixels), as a picker asked for screen-size pictures delivers them.

#include <memory>
#include <vector>

#include "kit/ui/Image.h"
#include "kit/ui/MultiImagePickerControllerDelegate.h"
#include "kit/ui/ViewController.h"

namespace kit {

class Button;

class MultiImagePickerController : public ViewController {
public:
    static constexpr double barHeight = 64;
    static constexpr int columns = 4;

    explicit MultiImagePickerController(std::size_t maximumCount) : _maximumCount(maximumCount) {}
    std::string typeName() const override { return "MultiImagePickerController"; }

    std::size_t maximumCount() const { return _maximumCount; }
    std::shared_ptr<MultiImagePickerControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<MultiImagePickerControllerDelegate>& delegate) { _delegate = delegate; }

    void viewDidLoad() override;

    // What a person's taps do: tick or untick the picture at the index, finish, cancel.
    void togglePicture(std::size_t index);
    void finish();
    void cancel();

    const std::vector<Image>& offered() const { return _offered; }
    const std::vector<std::size_t>& ticked() const { return _ticked; }
    // The image scaled down (nearest pixel) to fit the screen's pixels; a smaller one as it is.
    static Image screenSized(const Image& image);

private:
    void buildBar();
    void buildGrid();
    void showTicks();

    std::size_t _maximumCount;
    std::weak_ptr<MultiImagePickerControllerDelegate> _delegate;
    std::vector<Image> _offered;
    std::vector<std::size_t> _ticked;
    std::vector<std::shared_ptr<Button>> _thumbs;
    std::shared_ptr<Button> _doneButton;
};

}  // namespace kit
