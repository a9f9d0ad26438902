/*
 * Lays the footer out on a fixed grid from slot() and keeps _itemArr, the thumbnails in display
 * order, as the one list the row is drawn from. Photos enter only through photoitemCreate: from
 * either picker delegate, or from the previewer's result. Each call places the item, appends it
 * and runs reloadUI, which renumbers the tags and moves the add button. The pickers and the action
 * sheet are presented from the navigation controller found up the responder chain.
 */
#include "ordering/CommentFooterView.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/Device.h"
#include "kit/ui/ImagePickerController.h"
#include "kit/ui/Make.h"
#include "kit/ui/MultiImagePickerController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/WeakAction.h"
#include "kit/ui/Window.h"

namespace kelvora {

namespace {
constexpr int kCameraIndex = 0;
constexpr int kLibraryIndex = 1;
}  // namespace

std::shared_ptr<CommentFooterView> CommentFooterView::self() {
    return std::static_pointer_cast<CommentFooterView>(shared_from_this());
}

void CommentFooterView::didCreate() {
    kit::View::didCreate();
    const double r = ratio();
    const double w = kit::Screen::main().width();
    setBackgroundColor(kit::Color::whiteColor());
    _textView = kit::make<kit::TextView>(kit::Rect{30 * r, 0, w - 60 * r, 198 * r});
    _textView->setBorderWidth(0.5);
    _textView->setBorderColor(Palette::hairline());
    _textView->setTextColor(Palette::grey02());
    _textView->setFont(Palette::font(12));
    _textView->setReturnKeyType(kit::ReturnKeyType::Done);
    addSubview(_textView);
    _addBT = kit::make<kit::Button>(slot(0));
    _addBT->setBackgroundImage(kit::Image::named("photo_add.png"));
    _addBT->setAccessibilityLabel("添加图片");
    _addBT->addAction(kit::weakAction(self(), &CommentFooterView::addBTClick), kit::ControlEvent::TouchUpInside);
    addSubview(_addBT);
    // The height is fixed here at 228 * r + 100 * r + 30 * r = 358 * r: the bottom of the single
    // photo row plus a margin.
    setFrame({0, 0, w, _addBT->frame().maxY() + 30 * r});
}

kit::Rect CommentFooterView::slot(std::size_t index) const {
    const double r = ratio();
    // Slots step 147.5 * r to the right along one row at y = 228 * r. With r = 0.5, slot(2) is at
    // x = 15 + 147.5 = 162.5, y = 114, and is 50 by 50.
    return {30 * r + 147.5 * r * static_cast<double>(index), 198 * r + 30 * r, 100 * r, 100 * r};
}

// The navigation controller of the screen the footer is shown on.
std::shared_ptr<kit::NavigationController> CommentFooterView::navigationController() const {
    // Starts at the superview. The first navigation controller in the chain wins, or else the
    // navigation controller of the first view controller that has one. Returns nullptr when
    // neither is found.
    for (kit::Responder* responder = superview().get(); responder; responder = responder->nextResponder()) {
        if (auto* navigation = dynamic_cast<kit::NavigationController*>(responder)) {
            return std::static_pointer_cast<kit::NavigationController>(navigation->shared_from_this());
        }
        if (auto* screen = dynamic_cast<kit::ViewController*>(responder)) {
            if (auto navigation = screen->navigationController()) return navigation;
        }
    }
    return nullptr;
}

void CommentFooterView::addBTClick() {
    if (auto window = kit::Window::keyWindow()) window->endEditing();
    auto sheet = kit::make<kit::ActionSheet>(std::nullopt, self(), std::string("取消"), std::nullopt,
                                             std::vector<std::string>{"拍照", "从手机相册选择"});
    auto navigation = navigationController();
    // Without a navigation controller the sheet still shows, in this view.
    sheet->showInView(navigation ? navigation->view().get() : this);
}

void CommentFooterView::actionSheetClickedButtonAtIndex(kit::ActionSheet&, int buttonIndex) {
    if (buttonIndex == kCameraIndex) openCamera();
    if (buttonIndex == kLibraryIndex) LocalPhoto();
}

void CommentFooterView::openCamera() {
    auto navigation = navigationController();
    // With no camera or no navigation controller the choice is ignored without any message.
    if (!kit::Device::current().hasCamera() || !navigation) return;
    auto picker = kit::make<kit::ImagePickerController>(kit::ImagePickerSourceType::Camera);
    picker->setDelegate(self());
    navigation->presentViewController(picker, true);
}

void CommentFooterView::LocalPhoto() {
    auto navigation = navigationController();
    if (!navigation || _itemArr.size() >= maximumPhotos) return;
    // The picker is limited to the free places: with three photos held it allows two.
    auto picker = kit::make<kit::MultiImagePickerController>(maximumPhotos - _itemArr.size());
    picker->setDelegate(self());
    navigation->presentViewController(picker, true);
}

void CommentFooterView::imagePickerDidFinishPicking(kit::ImagePickerController& picker, const kit::Image& image) {
    // openCamera does not check the count, so the limit is applied here.
    if (_itemArr.size() < maximumPhotos) photoitemCreate(image, true);
    picker.dismissViewController(true);
}

void CommentFooterView::imagePickerDidCancel(kit::ImagePickerController& picker) { picker.dismissViewController(true); }

void CommentFooterView::multiImagePickerDidFinish(kit::MultiImagePickerController& picker,
                                                  const std::vector<kit::Image>& images) {
    picker.dismissViewController(true);
    for (const kit::Image& image : images) {
        // Each image is checked against the limit, so any images past five are dropped.
        if (_itemArr.size() < maximumPhotos) photoitemCreate(image, true);
    }
}

void CommentFooterView::multiImagePickerDidCancel(kit::MultiImagePickerController& picker) {
    picker.dismissViewController(true);
}

void CommentFooterView::photoitemCreate(const kit::Image& image, bool edit) {
    auto item = kit::make<PhotoItem>(slot(_itemArr.size()));
    item->setUserInteractionEnabled(true);
    auto tap = kit::make<kit::TapGestureRecognizer>();
    std::weak_ptr<CommentFooterView> weakSelf = self();
    std::weak_ptr<PhotoItem> weakItem = item;
    // Both captures are weak, so the item, its recognizer and this closure keep neither each other
    // nor the footer alive.
    tap->addTarget([weakSelf, weakItem](kit::GestureRecognizer&) {
        auto strong = weakSelf.lock();
        auto tapped = weakItem.lock();
        if (strong && tapped) strong->photoItemTapAction(*tapped);
    });
    item->addGestureRecognizer(tap);
    item->createItem(image, edit);
    _itemArr.push_back(item);
    addSubview(item);
    reloadUI();
}

void CommentFooterView::reloadUI() {
    for (std::size_t i = 0; i < _itemArr.size(); ++i) {
        // Tags are positions in _itemArr. photoItemTapAction uses the tag as the previewer's start
        // index, so the tags are renumbered after every change.
        _itemArr[i]->setTag(static_cast<int>(i));
        _itemArr[i]->setFrame(slot(i));
    }
    // At maximumPhotos the add button gets an empty frame rather than being removed.
    _addBT->setFrame(_itemArr.size() >= maximumPhotos ? kit::Rect{} : slot(_itemArr.size()));
}

void CommentFooterView::photoItemTapAction(PhotoItem& item) {
    _imageArray.clear();
    // Rebuilt from _itemArr in the same order, so each index lines up with the item tags.
    for (const auto& each : _itemArr) _imageArray.push_back(PreviewerObj::withImage(each->image()));
    auto previewer = kit::make<UIImagePreviewerView>(_imageArray);
    previewer->setEnabledEdit(true);
    previewer->setDelegate(self());
    previewer->showAtIndex(static_cast<std::size_t>(item.tag()));
}

void CommentFooterView::didEndDisplayingObjArray(UIImagePreviewerView& previewer, const std::vector<PreviewerObj>& objArray) {
    _imageArray.clear();
    for (const auto& item : _itemArr) item->removeFromSuperview();
    _itemArr.clear();
    for (const PreviewerObj& obj : objArray) {
        // Only image entries that hold an image are kept, and the rebuild puts them back in order
        // from slot 0.
        if (obj.kind == PreviewerObj::Kind::Image && !obj.image.isNull()) photoitemCreate(obj.image, true);
    }
    // photoitemCreate runs reloadUI for each photo it adds. When no photos are left it never runs,
    // so this call moves the add button back to slot 0.
    if (_itemArr.empty()) reloadUI();
    previewer.remove();
}

void CommentFooterView::touchesBegan(const kit::TouchPoint& touch) {
    kit::View::touchesBegan(touch);
    // A touch on the footer outside the text view puts the keyboard away.
    _textView->resignFirstResponder();
}

}  // namespace kelvora
