// The comment footer's photos: chosen in the library picker up to five, the add button gone at
// five and back after a deletion in the previewer, the picker allowing only the places left, a
// device without a camera, and a height that never changes.

#include "core/AppDelegate.h"
#include "core/UIImagePreviewerView.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Device.h"
#include "kit/ui/Make.h"
#include "kit/ui/MultiImagePickerController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/PhotoLibrary.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "ordering/CommentFooterView.h"
#include "tests/support/ShopFixture.h"

using namespace kelvora;

namespace {

class CommentFooterViewTest : public ShopFixture {
protected:
    CommentFooterViewTest() {
        kit::PhotoLibrary::shared().reset();
        for (int i = 0; i < 6; ++i) {
            kit::PhotoLibrary::shared().add(kit::Image::withColor(kit::Color::fromRGB(40 * i, 80, 120), {20.0 + i, 20}));
        }
        auto screen = kit::make<kit::ViewController>();
        navigation = kit::make<kit::NavigationController>(screen);
        window->setRootViewController(navigation);
        footer = kit::make<CommentFooterView>();
        footer->setFrame({0, 100, footer->frame().width(), footer->frame().height()});
        screen->view()->addSubview(footer);
        height = footer->frame().height();
    }
    ~CommentFooterViewTest() override { kit::PhotoLibrary::shared().reset(); }

    std::shared_ptr<kit::MultiImagePickerController> openLibrary() {
        EXPECT_TRUE(kit::Touch::tap(*footer->addBT()));
        EXPECT_TRUE(kit::AlertAnswer::byTitle("从手机相册选择"));
        advance(1);
        return std::dynamic_pointer_cast<kit::MultiImagePickerController>(navigation->presentedViewController());
    }
    void choose(int count) {
        auto picker = openLibrary();
        ASSERT_TRUE(picker);
        for (int i = 1; i <= count; ++i) ASSERT_TRUE(kit::Touch::tapText(*window, "照片" + std::to_string(i)));
        picker->finish();
        advance(1);
    }
    std::shared_ptr<UIImagePreviewerView> previewer() {
        for (const auto& view : window->subviews()) {
            if (auto found = std::dynamic_pointer_cast<UIImagePreviewerView>(view)) return found;
        }
        return nullptr;
    }
    kit::Rect slot(int index) {
        const double r = ratio();
        return {30 * r + 147.5 * r * index, 198 * r + 30 * r, 100 * r, 100 * r};
    }

    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<CommentFooterView> footer;
    double height = 0;
};

}  // namespace

TEST_F(CommentFooterViewTest, FivePhotosHideTheAddButtonUntilOneIsDeleted) {
    choose(3);
    ASSERT_EQ(footer->itemArr().size(), 3u);
    EXPECT_EQ(footer->addBT()->frame(), slot(3));
    auto picker = openLibrary();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->maximumCount(), 2u) << "only the places left";
    for (const char* photo : {"照片4", "照片5", "照片6"}) ASSERT_TRUE(kit::Touch::tapText(*window, photo));
    EXPECT_EQ(picker->ticked().size(), 2u);
    picker->finish();
    advance(1);
    ASSERT_EQ(footer->itemArr().size(), 5u);
    EXPECT_EQ(footer->addBT()->frame(), kit::Rect{});
    EXPECT_EQ(footer->frame().height(), height);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(footer->itemArr()[static_cast<std::size_t>(i)]->frame(), slot(i));

    ASSERT_TRUE(kit::Touch::tap(*footer->itemArr()[3]));
    advance(1);
    auto shown = previewer();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isEnabledEdit());
    EXPECT_EQ(shown->pageControll()->currentPage(), 3);
    ASSERT_TRUE(kit::Touch::tap(*shown->deleteButton()));
    ASSERT_TRUE(kit::Touch::tap(*shown->cancelButton()));
    advance(1);
    ASSERT_EQ(footer->itemArr().size(), 4u);
    EXPECT_EQ(footer->addBT()->frame(), slot(4));
    EXPECT_EQ(footer->frame().height(), height);
}

TEST_F(CommentFooterViewTest, DeletingEveryPhotoEmptiesTheRow) {
    choose(1);
    ASSERT_TRUE(kit::Touch::tap(*footer->itemArr()[0]));
    advance(1);
    auto shown = previewer();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(kit::Touch::tap(*shown->deleteButton()));
    advance(1);
    EXPECT_TRUE(footer->itemArr().empty());
    EXPECT_EQ(footer->addBT()->frame(), slot(0));
}

TEST_F(CommentFooterViewTest, TheCameraAddsOnePhotoAndNothingWithoutACamera) {
    kit::Device::current().setHasCamera(false);
    ASSERT_TRUE(kit::Touch::tap(*footer->addBT()));
    ASSERT_TRUE(kit::AlertAnswer::byTitle("拍照"));
    advance(1);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);

    kit::Device::current().setHasCamera(true);
    kit::PhotoLibrary::shared().setCameraView(kit::Image::withColor(kit::Color::fromRGB(1, 2, 3), {30, 30}));
    ASSERT_TRUE(kit::Touch::tap(*footer->addBT()));
    ASSERT_TRUE(kit::AlertAnswer::byTitle("拍照"));
    advance(1);
    ASSERT_TRUE(navigation->presentedViewController());
    ASSERT_TRUE(kit::Touch::tapText(*window, "拍照"));
    advance(1);
    EXPECT_EQ(footer->itemArr().size(), 1u);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}
