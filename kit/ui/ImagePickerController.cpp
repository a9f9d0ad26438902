/*
 * Builds and runs the picker screen. viewDidLoad lays out a bar with a title and a cancel button,
 * then either a scrolling grid of the photo library's pictures or a camera preview with a shutter.
 * Each tap ends in finish() or cancel(), and these reach the delegate only while it is still
 * alive. finish() square-crops the picture first when editing is allowed.
 */
#include "kit/ui/ImagePickerController.h"

#include <algorithm>
#include <cstring>

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/PhotoLibrary.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/WeakAction.h"

namespace kit {

void ImagePickerController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::whiteColor());
    buildBar();
    if (_sourceType == ImagePickerSourceType::Camera) buildCamera();
    else buildLibrary();
}

void ImagePickerController::buildBar() {
    double width = view()->bounds().width();
    // The title and the cancel button sit at y 20 with height 44, filling the lower part of the
    // 64-point bar.
    auto bar = make<View>(Rect{0, 0, width, barHeight});
    bar->setBackgroundColor(Color(0.97, 0.97, 0.97, 1));
    auto title = make<Label>(Rect{60, 20, width - 120, 44});
    title->setText(_sourceType == ImagePickerSourceType::Camera ? "拍照" : "照片");
    title->setTextAlignment(TextAlignment::Center);
    bar->addSubview(title);
    auto cancelButton = make<Button>(Rect{width - 60, 20, 60, 44});
    cancelButton->setTitle("取消");
    cancelButton->setTitleColor(Color(0, 0.48, 1, 1));
    cancelButton->addAction(weakAction(*this, &ImagePickerController::cancel), ControlEvent::TouchUpInside);
    bar->addSubview(cancelButton);
    view()->addSubview(bar);
}

void ImagePickerController::buildLibrary() {
    // pickPicture indexes this kept list, so an index always matches the thumbnail that was built
    // from it.
    _offered = PhotoLibrary::shared().pictures();
    Rect bounds = view()->bounds();
    auto grid = make<ScrollView>(Rect{0, barHeight, bounds.width(), bounds.height() - barHeight});
    view()->addSubview(grid);
    if (_offered.empty()) {
        auto empty = make<Label>(Rect{0, 100, bounds.width(), 30});
        empty->setText("没有照片");
        empty->setTextAlignment(TextAlignment::Center);
        grid->addSubview(empty);
        return;
    }
    // Four columns with 2-point gutters on both sides and between them: a 320-point-wide view
    // gives a side of (320 − 10) / 4 = 77.5.
    double side = (bounds.width() - (columns + 1) * 2) / columns;
    // Each thumbnail's action captures a weak pointer and its index, so a tap after the controller
    // is gone does nothing.
    std::weak_ptr<ImagePickerController> weakSelf = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    for (std::size_t i = 0; i < _offered.size(); ++i) {
        // Index i goes to column i % 4 and row i / 4. For example, i = 5 lands at column 1, row 1,
        // which is x = 2 + 79.5 = 81.5 for a side of 77.5.
        double x = 2 + static_cast<double>(i % columns) * (side + 2), y = 2 + static_cast<double>(i / columns) * (side + 2);
        auto thumb = make<Button>(Rect{x, y, side, side});
        thumb->setBackgroundImage(_offered[i]);
        thumb->setAccessibilityLabel("照片" + std::to_string(i + 1));
        thumb->addAction([weakSelf, i](Control&) {
            if (auto self = weakSelf.lock()) self->pickPicture(i);
        }, ControlEvent::TouchUpInside);
        grid->addSubview(thumb);
    }
    // The row count rounds up, so 5 pictures take 2 rows and the content height is 2 + 2 × (side +
    // 2).
    double rows = static_cast<double>((_offered.size() + columns - 1) / columns);
    grid->setContentSize(Size{bounds.width(), 2 + rows * (side + 2)});
}

void ImagePickerController::buildCamera() {
    Rect bounds = view()->bounds();
    // The preview leaves 100 points below it for the shutter, which sits 80 points above the
    // bottom edge.
    auto preview = make<ImageView>(Rect{0, barHeight, bounds.width(), bounds.height() - barHeight - 100});
    preview->setBackgroundColor(Color::blackColor());
    preview->setContentMode(ContentMode::ScaleAspectFit);
    preview->setImage(PhotoLibrary::shared().cameraView());
    view()->addSubview(preview);
    auto shutter = make<Button>(Rect{bounds.width() / 2 - 50, bounds.height() - 80, 100, 60});
    shutter->setTitle("拍照");
    shutter->setTitleColor(Color(0, 0.48, 1, 1));
    shutter->addAction(weakAction(*this, &ImagePickerController::takePicture), ControlEvent::TouchUpInside);
    view()->addSubview(shutter);
}

void ImagePickerController::pickPicture(std::size_t index) {
    // Indices out of range are ignored and nothing is reported.
    if (index < _offered.size()) finish(_offered[index]);
}

void ImagePickerController::takePicture() {
    const Image& seen = PhotoLibrary::shared().cameraView();
    // A null camera frame sends nothing to the delegate, so the picker stays open.
    if (!seen.isNull()) finish(seen);
}

void ImagePickerController::cancel() {
    if (auto target = delegate()) target->imagePickerDidCancel(*this);
}

void ImagePickerController::finish(const Image& image) {
    if (auto target = delegate()) target->imagePickerDidFinishPicking(*this, _allowsEditing ? squareCropped(image) : image);
}

// Takes the centred square with side min(width, height), copying it row by row. A 300 × 200 image
// gives 200 × 200 starting at column 50, row 0. Square and null images come back unchanged. The
// crop keeps the scale but loses the name, because it is built from raw RGBA.
Image ImagePickerController::squareCropped(const Image& image) {
    int side = std::min(image.pixelWidth(), image.pixelHeight());
    if (image.isNull() || (side == image.pixelWidth() && side == image.pixelHeight())) return image;
    int left = (image.pixelWidth() - side) / 2, top = (image.pixelHeight() - side) / 2;
    Bytes rgba(static_cast<std::size_t>(side) * side * 4);
    for (int row = 0; row < side; ++row) {
        const std::uint8_t* from = image.pixels() + (static_cast<std::size_t>(top + row) * image.pixelWidth() + left) * 4;
        std::memcpy(rgba.data() + static_cast<std::size_t>(row) * side * 4, from, static_cast<std::size_t>(side) * 4);
    }
    return Image::fromRgba(std::move(rgba), side, side, image.scale());
}

}  // namespace kit
