/*
 * Lets a screen pick a photo through one shared instance. show stores the screen and the callbacks
 * and raises an action sheet of sources. The chosen source opens an editable image picker on that
 * screen, and the picked image goes to the success callback. Each show replaces the previous
 * screen and callbacks.
 */
#include "account/GetPhoto.h"

#include <mutex>

#include "kit/ui/ActionSheet.h"
#include "kit/ui/Device.h"
#include "kit/ui/ImagePickerController.h"
#include "kit/ui/Make.h"
#include "kit/ui/ViewController.h"

namespace kelvora {
namespace {

constexpr const char* kCamera = "手机拍照";
constexpr const char* kLibrary = "本地照片";

}  // namespace

std::shared_ptr<GetPhoto> GetPhoto::getPhoto() {
    static std::once_flag once;
    static std::shared_ptr<GetPhoto> shared;
    // call_once makes exactly one caller create the instance, even when calls race.
    std::call_once(once, [] { shared = std::make_shared<GetPhoto>(); });
    return shared;
}

void GetPhoto::show(const std::shared_ptr<kit::ViewController>& viewController, Success success, Cancel cancel) {
    _viewController = viewController;
    _success = std::move(success);
    _cancel = std::move(cancel);
    std::vector<std::string> sources;
    if (kit::Device::current().hasCamera()) sources.emplace_back(kCamera);
    sources.emplace_back(kLibrary);
    auto sheet = kit::make<kit::ActionSheet>(std::nullopt, shared_from_this(), std::string("取消"), std::nullopt, sources);
    sheet->showInView(viewController ? viewController->view().get() : nullptr);
}

void GetPhoto::actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int buttonIndex) {
    std::string title = sheet.buttonTitleAtIndex(buttonIndex);
    // Buttons are matched by title, because the camera item is left out on devices without a
    // camera, which shifts the indices.
    if (title == kCamera || title == kLibrary) return presentPicker(title == kCamera);
    if (buttonIndex == sheet.cancelButtonIndex() && _cancel) _cancel();
}

void GetPhoto::presentPicker(bool camera) {
    auto presenter = _viewController.lock();
    // If the screen has gone since show, no picker appears.
    if (!presenter) return;
    auto picker = kit::make<kit::ImagePickerController>(camera ? kit::ImagePickerSourceType::Camera
                                                               : kit::ImagePickerSourceType::PhotoLibrary);
    picker->setAllowsEditing(true);
    picker->setDelegate(shared_from_this());
    presenter->presentViewController(picker, true);
}

void GetPhoto::imagePickerDidFinishPicking(kit::ImagePickerController& picker, const kit::Image& image) {
    if (_success) _success(image);
    picker.dismissViewController(true);
}

// Cancelling inside the picker only dismisses it; the cancel callback runs only for the sheet's
// cancel button.
void GetPhoto::imagePickerDidCancel(kit::ImagePickerController& picker) { picker.dismissViewController(true); }

}  // namespace kelvora
