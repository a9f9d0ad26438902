#pragma once
// CommentFooterView: the lower part of the comment form: a bordered text view for the comment and
// one row of photo thumbnails followed by the add button. Photos come from the camera, one at a
// time, or from the photo library, several at once; at most five are held and the add button is
// gone at five. A tap on a thumbnail opens the previewer in edit mode, where photos are deleted;
// when it closes, the row is rebuilt from the photos that remain.

#include <memory>
#include <vector>

#include "core/UIImagePreviewerView.h"
#include "core/UIImagePreviewerViewDelegate.h"
#include "kit/ui/ActionSheetDelegate.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImagePickerControllerDelegate.h"
#include "kit/ui/MultiImagePickerControllerDelegate.h"
#include "kit/ui/TextView.h"
#include "kit/ui/View.h"
#include "ordering/PhotoItem.h"

namespace kit {
class NavigationController;
}

namespace kelvora {

class CommentFooterView : public kit::View,
                          public kit::ActionSheetDelegate,
                          public kit::ImagePickerControllerDelegate,
                          public kit::MultiImagePickerControllerDelegate,
                          public UIImagePreviewerViewDelegate {
public:
    static constexpr std::size_t maximumPhotos = 5;

    using kit::View::View;
    void didCreate() override;
    std::string typeName() const override { return "CommentFooterView"; }

    const std::shared_ptr<kit::TextView>& textView() const { return _textView; }
    const std::vector<std::shared_ptr<PhotoItem>>& itemArr() const { return _itemArr; }
    const std::shared_ptr<kit::Button>& addBT() const { return _addBT; }

    void addBTClick();
    void openCamera();
    void LocalPhoto();
    void photoitemCreate(const kit::Image& image, bool edit);
    void reloadUI();
    void photoItemTapAction(PhotoItem& item);

    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int buttonIndex) override;
    void imagePickerDidFinishPicking(kit::ImagePickerController& picker, const kit::Image& image) override;
    void imagePickerDidCancel(kit::ImagePickerController& picker) override;
    void multiImagePickerDidFinish(kit::MultiImagePickerController& picker, const std::vector<kit::Image>& images) override;
    void multiImagePickerDidCancel(kit::MultiImagePickerController& picker) override;
    void didEndDisplayingObjArray(UIImagePreviewerView& previewer, const std::vector<PreviewerObj>& objArray) override;
    void touchesBegan(const kit::TouchPoint& touch) override;

private:
    std::shared_ptr<CommentFooterView> self();
    std::shared_ptr<kit::NavigationController> navigationController() const;
    kit::Rect slot(std::size_t index) const;

    std::shared_ptr<kit::TextView> _textView;
    std::vector<std::shared_ptr<PhotoItem>> _itemArr;
    std::shared_ptr<kit::Button> _addBT;
    std::vector<PreviewerObj> _imageArray;
};

}  // namespace kelvora
