#pragma once
// GetPhoto: the photo source sheet: "手机拍照" (only on a device with a camera), "本地照片" and
// "取消". A choice presents the image picker (editing allowed) over the screen that asked; the
// edited picture goes to the success completion and the picker is dismissed. "取消" calls the
// cancel completion; cancelling inside the picker only closes it. One shared instance.

#include <functional>
#include <memory>

#include "kit/ui/ActionSheetDelegate.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImagePickerControllerDelegate.h"

namespace kit {
class ViewController;
}

namespace kelvora {

class GetPhoto : public kit::ActionSheetDelegate,
                 public kit::ImagePickerControllerDelegate,
                 public std::enable_shared_from_this<GetPhoto> {
public:
    using Success = std::function<void(const kit::Image& image)>;
    using Cancel = std::function<void()>;

    static std::shared_ptr<GetPhoto> getPhoto();

    void show(const std::shared_ptr<kit::ViewController>& viewController, Success success, Cancel cancel = {});

    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int buttonIndex) override;
    void imagePickerDidFinishPicking(kit::ImagePickerController& picker, const kit::Image& image) override;
    void imagePickerDidCancel(kit::ImagePickerController& picker) override;

private:
    void presentPicker(bool camera);

    std::weak_ptr<kit::ViewController> _viewController;
    Success _success;
    Cancel _cancel;
};

}  // namespace kelvora
