/*
 * Builds the picker's screen in viewDidLoad: a top bar with cancel and done buttons, then a
 * scrolling grid with one thumbnail button for each library picture read at that moment. A tap on
 * a thumbnail reaches togglePicture, which keeps _ticked as picture indexes in tick order and
 * redraws every thumbnail through showTicks. finish hands the ticked pictures, reduced by
 * screenSized, to the delegate in that order.
 */
#include "kit/ui/MultiImagePickerController.h"

#include <algorithm>

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/PhotoLibrary.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/WeakAction.h"

namespace kit {

namespace {
const Color kTint(0, 0.48, 1, 1);
}  // namespace

void MultiImagePickerController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::whiteColor());
    buildBar();
    buildGrid();
    showTicks();
}

void MultiImagePickerController::buildBar() {
    double width = view()->bounds().width();
    auto bar = make<View>(Rect{0, 0, width, barHeight});
    bar->setBackgroundColor(Color(0.97, 0.97, 0.97, 1));
    auto cancelButton = make<Button>(Rect{0, 20, 60, 44});
    cancelButton->setTitle("取消");
    cancelButton->setTitleColor(kTint);
    cancelButton->addAction(weakAction(*this, &MultiImagePickerController::cancel), ControlEvent::TouchUpInside);
    auto title = make<Label>(Rect{60, 20, width - 120, 44});
    title->setText("照片");
    title->setTextAlignment(TextAlignment::Center);
    _doneButton = make<Button>(Rect{width - 80, 20, 80, 44});
    _doneButton->setTitleColor(kTint);
    _doneButton->addAction(weakAction(*this, &MultiImagePickerController::finish), ControlEvent::TouchUpInside);
    for (const std::shared_ptr<View>& item : std::initializer_list<std::shared_ptr<View>>{cancelButton, title, _doneButton}) {
        bar->addSubview(item);
    }
    view()->addSubview(bar);
}

void MultiImagePickerController::buildGrid() {
    _offered = PhotoLibrary::shared().pictures();
    Rect bounds = view()->bounds();
    auto grid = make<ScrollView>(Rect{0, barHeight, bounds.width(), bounds.height() - barHeight});
    view()->addSubview(grid);
    // Four columns with a 2-point gap on both sides of each. On a 320-point-wide view, side = (320
    // − 10) / 4 = 77.5.
    double side = (bounds.width() - (columns + 1) * 2) / columns;
    // A weak reference, so the thumbnails' actions do not keep the controller alive.
    std::weak_ptr<MultiImagePickerController> weakSelf =
        std::static_pointer_cast<MultiImagePickerController>(shared_from_this());
    for (std::size_t i = 0; i < _offered.size(); ++i) {
        // Picture 5 lands in column 1, row 1: with the side above, x = y = 2 + 77.5 + 2 = 81.5.
        double x = 2 + static_cast<double>(i % columns) * (side + 2), y = 2 + static_cast<double>(i / columns) * (side + 2);
        auto thumb = make<Button>(Rect{x, y, side, side});
        thumb->setBackgroundImage(_offered[i]);
        thumb->setAccessibilityLabel("照片" + std::to_string(i + 1));
        thumb->setBorderColor(kTint);
        thumb->addAction([weakSelf, i](Control&) {
            if (auto self = weakSelf.lock()) self->togglePicture(i);
        }, ControlEvent::TouchUpInside);
        grid->addSubview(thumb);
        _thumbs.push_back(thumb);
    }
    // Rows round up: 9 pictures make 3 rows.
    double rows = static_cast<double>((_offered.size() + columns - 1) / columns);
    grid->setContentSize(Size{bounds.width(), 2 + rows * (side + 2)});
}

void MultiImagePickerController::togglePicture(std::size_t index) {
    if (index >= _offered.size()) return;
    // Unticking a picture renumbers those ticked after it. At the limit a new tick is ignored, and
    // an index past the pictures does nothing.
    auto found = std::find(_ticked.begin(), _ticked.end(), index);
    if (found != _ticked.end()) _ticked.erase(found);
    else if (_ticked.size() < _maximumCount) _ticked.push_back(index);
    showTicks();
}

// A ticked picture has a thick border and its place in the order as its title.
void MultiImagePickerController::showTicks() {
    for (std::size_t i = 0; i < _thumbs.size(); ++i) {
        auto found = std::find(_ticked.begin(), _ticked.end(), i);
        bool ticked = found != _ticked.end();
        _thumbs[i]->setBorderWidth(ticked ? 4 : 0);
        _thumbs[i]->setTitle(ticked ? std::to_string(found - _ticked.begin() + 1) : "");
    }
    if (_doneButton) {
        _doneButton->setTitle("完成(" + std::to_string(_ticked.size()) + "/" + std::to_string(_maximumCount) + ")");
    }
}

void MultiImagePickerController::finish() {
    std::vector<Image> chosen;
    // Nothing is sent when the delegate is gone, since only a weak reference is held.
    for (std::size_t index : _ticked) chosen.push_back(screenSized(_offered[index]));
    if (auto target = delegate()) target->multiImagePickerDidFinish(*this, chosen);
}

void MultiImagePickerController::cancel() {
    if (auto target = delegate()) target->multiImagePickerDidCancel(*this);
}

Image MultiImagePickerController::screenSized(const Image& image) {
    // The screen's points are doubled as a fixed 2× pixel scale. Null images, and images already
    // inside both limits, come back unchanged.
    const double scale = 2;
    const double maxWidth = Screen::main().width() * scale, maxHeight = Screen::main().height() * scale;
    if (image.isNull() || (image.pixelWidth() <= maxWidth && image.pixelHeight() <= maxHeight)) return image;
    // One factor for both axes keeps the aspect ratio. A 4000 × 3000 picture on a 320 × 568 screen
    // gets min(640/4000, 1136/3000) = 0.16 and becomes 640 × 480.
    double factor = std::min(maxWidth / image.pixelWidth(), maxHeight / image.pixelHeight());
    int width = std::max(1, static_cast<int>(image.pixelWidth() * factor));
    int height = std::max(1, static_cast<int>(image.pixelHeight() * factor));
    Bytes rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Nearest pixel: each target row and column maps back by dividing by the factor, clamped
        // to the last source row or column. Pixels are copied four bytes at a time.
        int fromY = std::min(image.pixelHeight() - 1, static_cast<int>(y / factor));
        for (int x = 0; x < width; ++x) {
            int fromX = std::min(image.pixelWidth() - 1, static_cast<int>(x / factor));
            const std::uint8_t* from = image.pixels() + (static_cast<std::size_t>(fromY) * image.pixelWidth() + fromX) * 4;
            std::copy(from, from + 4, rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4);
        }
    }
    return Image::fromRgba(std::move(rgba), width, height, image.scale());
}

}  // namespace kit
