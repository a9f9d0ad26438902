#pragma once
// kit::MultiImagePickerControllerDelegate: what the multiple-photo picker tells whoever presented it.

#include <vector>

namespace kit {

class Image;
class MultiImagePickerController;

class MultiImagePickerControllerDelegate {
public:
    virtual ~MultiImagePickerControllerDelegate() = default;
    // The pictures chosen, in the order they were ticked; the delegate dismisses.
    virtual void multiImagePickerDidFinish(MultiImagePickerController& picker, const std::vector<Image>& images) = 0;
    // The person cancelled; the delegate dismisses.
    virtual void multiImagePickerDidCancel(MultiImagePickerController& picker) = 0;
};

}  // namespace kit
