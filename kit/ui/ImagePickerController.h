#pragma once
// kit::ImagePickerController: the screen on which a person picks a picture from the photo library
// or takes one with the camera (kit::PhotoLibrary stands for both). With editing allowed the
// picture is cut to the largest centred square, as the platform's editor frames it by default.
// The delegate hears of the choice or the cancel and dismisses the picker.

#include <memory>
#include <vector>

#include "kit/ui/Image.h"
#include "kit/ui/ImagePickerControllerDelegate.h"
#include "kit/ui/ViewController.h"

namespace kit {

class Button;

enum class ImagePickerSourceType { PhotoLibrary, Camera };

class ImagePickerController : public ViewController {
public:
    static constexpr double barHeight = 64;
    static constexpr int columns = 4;

    explicit ImagePickerController(ImagePickerSourceType sourceType) : _sourceType(sourceType) {}
    std::string typeName() const override { return "ImagePickerController"; }

    ImagePickerSourceType sourceType() const { return _sourceType; }
    bool allowsEditing() const { return _allowsEditing; }
    void setAllowsEditing(bool allows) { _allowsEditing = allows; }
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<ImagePickerControllerDelegate>& delegate) { _delegate = delegate; }

    void viewDidLoad() override;

    // What a person's taps do: pick the library's picture at the index, take the camera's
    // picture, cancel. Each tells the delegate.
    void pickPicture(std::size_t index);
    void takePicture();
    void cancel();

    const std::vector<Image>& offered() const { return _offered; }
    static Image squareCropped(const Image& image);

private:
    void buildBar();
    void buildLibrary();
    void buildCamera();
    void finish(const Image& image);

    ImagePickerSourceType _sourceType;
    bool _allowsEditing = false;
    std::weak_ptr<ImagePickerControllerDelegate> _delegate;
    std::vector<Image> _offered;
};

}  // namespace kit
