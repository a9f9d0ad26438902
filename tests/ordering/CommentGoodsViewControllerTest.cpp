// Commenting the goods of a received order against the local shop server: the goods list with its
// states, the form's text and photos chosen in the photo picker arriving on the server byte for
// byte, a photo the server refuses told to the shopper and sent again, and the last goods of the
// order leading back to the order list's first tab.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "kit/ui/Keyboard.h"
#include "kit/ui/MultiImagePickerController.h"
#include "kit/ui/PhotoLibrary.h"
#include "kit/ui/ProgressHUD.h"
#include "ordering/CommentGoodsListViewController.h"
#include "ordering/CommentGoodsViewController.h"
#include "ordering/MyOrderViewController.h"
#include "shopserver/Registry.h"
#include "tests/ordering/OrderScreensFixture.h"
#include "tests/support/ActionProbe.h"

using namespace kelvora;
using kit::Value;

namespace {

class CommentGoodsViewControllerTest : public OrderScreensFixture {
protected:
    CommentGoodsViewControllerTest() {
        kit::PhotoLibrary::shared().reset();
        photos = {kit::Image::withColor(kit::Color::fromRGB(200, 40, 40), {40, 30}),
                  kit::Image::withColor(kit::Color::fromRGB(40, 90, 200), {30, 40})};
        for (const kit::Image& photo : photos) kit::PhotoLibrary::shared().add(photo);
        orderList = open<MyOrderViewController>(MyOrderViewController::sceneName,
                                                [](kit::ViewController& screen) { screen.setValueForKey("typeIndex", "4"); });
        goodsList = open<CommentGoodsListViewController>(
            CommentGoodsListViewController::sceneName, [](kit::ViewController& screen) { screen.setValueForKey("_orderID", "4"); });
    }
    ~CommentGoodsViewControllerTest() override { kit::PhotoLibrary::shared().reset(); }

    std::shared_ptr<CommentGoodsViewController> openForm(int row) {
        long long before = serverRequests();
        EXPECT_TRUE(kit::Touch::tap(*goodsList->tableview()->visibleCells().at(static_cast<std::size_t>(row))));
        EXPECT_TRUE(waitForServerRequests(before + 1));
        return std::dynamic_pointer_cast<CommentGoodsViewController>(top());
    }
    void choosePhotos(CommentGoodsViewController& form) {
        ASSERT_TRUE(kit::Touch::tap(*form.footerView()->addBT()));
        ASSERT_TRUE(kit::AlertAnswer::byTitle("从手机相册选择"));
        advance(1);
        auto picker = std::dynamic_pointer_cast<kit::MultiImagePickerController>(navigation->presentedViewController());
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->maximumCount(), 5u);
        ASSERT_TRUE(kit::Touch::tapText(*window, "照片1"));
        ASSERT_TRUE(kit::Touch::tapText(*window, "照片2"));
        ASSERT_TRUE(kit::Touch::tapText(*window, "完成(2/5)"));
        advance(1);
        ASSERT_EQ(form.footerView()->itemArr().size(), 2u);
    }
    void write(CommentGoodsViewController& form, const std::string& text) {
        ASSERT_TRUE(kit::Touch::tap(*form.footerView()->textView()));
        ASSERT_TRUE(kit::Touch::type(*window, text));
    }
    // The button lies under the keyboard: a touch on the footer itself, beside the text, puts the
    // keyboard away first.
    void submit(CommentGoodsViewController& form) {
        if (kit::Keyboard::isVisible()) {
            auto footer = form.footerView();
            kit::Touch::tap(*window, footer->convertPointTo({footer->bounds().width() - 5, 5}, nullptr));
        }
        ASSERT_TRUE(kit::Touch::tap(*form.commentButton()));
    }
    // The bytes of every photo stored for the goods.
    std::multiset<std::string> storedPhotos(const std::string& goodsId) {
        std::multiset<std::string> stored;
        const Value rows = server.database().query("SELECT path FROM order_comment_photos WHERE goods_id = ?", {goodsId});
        for (const Value& row : rows.items()) {
            std::string path = row["path"].text().substr(std::string("images/").size());
            std::ifstream file(std::filesystem::path(server.dataFolder()) / "images" / path, std::ios::binary);
            std::stringstream bytes;
            bytes << file.rdbuf();
            stored.insert(bytes.str());
        }
        return stored;
    }
    std::multiset<std::string> sentPhotos() {
        std::multiset<std::string> sent;
        for (const kit::Image& photo : photos) {
            kit::Bytes jpeg = photo.jpegData(CommentGoodsViewController::photoQuality);
            sent.insert(std::string(jpeg.begin(), jpeg.end()));
        }
        return sent;
    }
    // The shop refuses the next photos uploaded, as many as given.
    void refusePhotos(int count) {
        auto original = server.registry().action("order.orderCommentlist");
        ASSERT_TRUE(original);
        auto refusals = std::make_shared<std::atomic<int>>(count);
        server.registry().addAction(
            "order.orderCommentlist",
            [handler = original->handler, refusals](shop::Request& q) {
                if (q.text("type") == "2" && refusals->fetch_sub(1) > 0) return shop::Reply::failure(400, "图片保存失败");
                return handler(q);
            },
            original->access);
    }
    // The first goods' form submitted with photos of which the shop refuses as many as given;
    // nil unless the form then asks whether to upload them again.
    std::shared_ptr<CommentGoodsViewController> submitWithRefusedPhotos(int count) {
        refusePhotos(count);
        auto form = openForm(0);
        choosePhotos(*form);
        write(*form, "不错");
        submit(*form);
        std::string asked = std::to_string(count) + "张图片上传失败，是否重新上传？";
        return waitFor([&] { return lastAlert()["message"] == Value(asked); }) ? form : nullptr;
    }
    std::string hudText() {
        auto hud = kit::ProgressHUD::HUDForView(*window);
        return hud ? hud->labelText() : "";
    }

    std::vector<kit::Image> photos;
    std::shared_ptr<MyOrderViewController> orderList;
    std::shared_ptr<CommentGoodsListViewController> goodsList;
};

}  // namespace

TEST_F(CommentGoodsViewControllerTest, ACommentWithPhotosArrivesByteForByte) {
    ASSERT_EQ(goodsList->goodsList().count(), 2u);
    EXPECT_TRUE(kit::Touch::showsText(*window, "发表评论"));
    auto form = openForm(0);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->goodsID(), "701");
    EXPECT_TRUE(kit::Touch::showsText(*window, "法国玫瑰香氛护手霜 三支装"));

    long long before = serverRequests();
    submit(*form);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(serverRequests(), before) << "an empty comment is not sent";
    EXPECT_EQ(hudText(), "评价内容不能为空");
    advance(2);

    choosePhotos(*form);
    write(*form, "包装很好");
    submit(*form);
    ASSERT_TRUE(waitFor([&] { return top() == goodsList && goodsList->goodsList().count() == 2; }));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(form->HUD()->labelText(), "2 of 2");
    EXPECT_FALSE(form->HUD()->isShowing());
    EXPECT_EQ(storedPhotos("701"), sentPhotos());
    EXPECT_EQ(server.database().queryOne("SELECT text FROM order_comments WHERE goods_id = '701'")["text"].text(), "包装很好");
    EXPECT_EQ(goodsList->goodsList()[0]["evaluation_state"].intValue(), 1);
    EXPECT_TRUE(kit::Touch::showsText(*window, "已评论"));
}

TEST_F(CommentGoodsViewControllerTest, APhotoTheServerRefusesIsToldAndSentAgain) {
    auto form = submitWithRefusedPhotos(1);
    ASSERT_TRUE(form);
    EXPECT_EQ(storedPhotos("701").size(), 1u);
    EXPECT_EQ(top(), form) << "the form stays while a photo is missing";
    answer("重新上传");
    ASSERT_TRUE(waitFor([&] { return top() == goodsList; }));
    EXPECT_EQ(storedPhotos("701"), sentPhotos());
    EXPECT_EQ(form->HUD()->labelText(), "1 of 1");
}

TEST_F(CommentGoodsViewControllerTest, GivingUpOnMissingPhotosTellsTheFailureAndNoSuccess) {
    auto form = submitWithRefusedPhotos(2);
    ASSERT_TRUE(form);
    answer("放弃");
    ASSERT_TRUE(waitFor([&] { return top() == goodsList; }));
    EXPECT_TRUE(kit::Touch::showsText(*window, "评价已发表，2张图片未上传"));
    EXPECT_FALSE(kit::Touch::showsText(*window, "发表成功"));
}

TEST_F(CommentGoodsViewControllerTest, TheLastGoodsCommentedLeadsBackToTheOrderListsFirstTab) {
    for (int row : {0, 1}) {
        auto form = openForm(row);
        ASSERT_TRUE(form);
        write(*form, "好评");
        submit(*form);
        if (row != 0) continue;
        ASSERT_TRUE(waitFor([&] { return top() == goodsList && goodsList->goodsList().count() == 2; }));
        ASSERT_TRUE(waitForIdle());
        advance(3);  // "发表成功" covers the window for a moment
    }
    ASSERT_TRUE(waitFor([&] { return top() == orderList; }));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(orderList->typeIndex(), "0");
    EXPECT_EQ(orderList->tabIndexView()->currentIndex(), 0);
    EXPECT_EQ(orderList->orderCount(), 6u);
    EXPECT_TRUE(kit::Touch::showsText(*window, "发表成功"));
}

TEST_F(CommentGoodsViewControllerTest, OnReappearingTheListOffersNoGoodsUntilItsAnswerCame) {
    ActionProbe lists(server, "order.orderCommentlist");
    lists.holdWhen([](const Value& p) { return !p.has("gid"); });
    goodsList->viewWillAppear(false);
    ASSERT_TRUE(waitFor([&] { return lists.count() == 1; }));
    EXPECT_EQ(goodsList->tableview()->numberOfRows(0), 0);
    EXPECT_TRUE(goodsList->tableview()->visibleCells().empty());
    goodsList->didSelectRow(*goodsList->tableview(), kit::IndexPath::forRow(0, 0));
    advance(1);
    EXPECT_EQ(top(), goodsList) << "no form for goods the list no longer holds";
    lists.release();
    ASSERT_TRUE(waitFor([&] { return goodsList->tableview()->numberOfRows(0) == 2; }));
}

TEST_F(CommentGoodsViewControllerTest, WithoutAKeyWindowTheUploadStillEndsAndLeaves) {
    auto form = openForm(0);
    ASSERT_TRUE(form);
    choosePhotos(*form);
    write(*form, "包装很好");
    {
        auto elsewhere = kit::make<kit::Window>(window->bounds());
        elsewhere->makeKeyWindow();
    }
    ASSERT_EQ(kit::Window::keyWindow(), nullptr);
    submit(*form);
    ASSERT_TRUE(waitFor([&] { return top() == goodsList; }));
    EXPECT_EQ(form->HUD(), nullptr);
    EXPECT_EQ(storedPhotos("701"), sentPhotos());
}
