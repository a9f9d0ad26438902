#pragma once
// kit::ImagePickerControllerDelegate: what the image picker tells whoever presented it.

namespace kit {

class Image;
class ImagePickerController;

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    // The picture chosen (square-cropped when the picker allows editing); the delegate dismisses.
    virtual void imagePickerDidFinishPicking(ImagePickerController& picker, const Image& image) = 0;
    // The person cancelled; the delegate dismisses.
    virtual void imagePickerDidCancel(ImagePickerController& picker) = 0;
};

}  // namespace kit
