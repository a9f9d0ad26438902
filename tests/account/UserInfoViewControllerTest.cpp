// The profile against the local shop server: rows from User_Info, edits that reach the server and
// User_Info, the avatar from the photo source, the unbound account, and logout.

#include "account/UserInfoViewController.h"

#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "core/Notifications.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/ProgressHUD.h"
#include "tests/support/ActionProbe.h"
#include "account/PasswordViewController.h"
#include "account/TFViewController.h"
#include "core/ZTPicker.h"
#include "kit/services/ChatService.h"
#include "kit/services/Services.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/DatePicker.h"
#include "kit/foundation/Date.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Device.h"
#include "kit/ui/ImagePickerController.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TableViewCell.h"

using kelvora::UserInfoViewController;

// The profile is pushed over a plain centre controller. Logout tests can then check which
// controller ends on top.
class UserInfoViewControllerTest : public AccountFixture {
protected:
    UserInfoViewControllerTest() {
        user = server.createUser("13600000001", "secret-1", "原来的名字");
        server.bindToken(token, user);
        auto& defaults = kit::UserDefaults::standard();
        defaults.setObject("LoginFlag", "YES");
        defaults.setObject("RCToken", "chat-token");
        // The stored record starts as the base from record(), with sex "1", birthday "1990-01-01"
        // and "isbind" "1".
        defaults.setObject("User_Info", record({}));
        centre = kit::make<kit::ViewController>();
        stack = kit::make<kit::NavigationController>(centre);
        window->setRootViewController(stack);
        profile = kit::Storyboard::main()->instantiateAs<UserInfoViewController>("UserInfoViewController");
        stack->pushViewController(profile, false);
        // Lets the push finish so the profile's rows exist before any test reads them.
        advance(1);
    }

    // Keys in changes replace the base's values, and every other key stays. For example,
    // record({isbind:"0"}) differs from the base only in "isbind".
    kit::Value record(const kit::Value& changes) {
        kit::Value base = kit::Value::dictionary({{"member_id", std::to_string(user)}, {"member_name", "原来的名字"},
                                                  {"member_sex", "1"}, {"member_birthday", "1990-01-01"}, {"isbind", "1"}});
        for (const std::string& key : changes.keys()) base.set(key, changes[key]);
        return base;
    }

    // Gives the detail text of a row in section 0, or an empty string when the cell or its detail
    // label is missing.
    std::string detail(int row) {
        auto cell = profile->tableview()->cellForRow(kit::IndexPath{0, row});
        return cell && cell->detailTextLabel() ? cell->detailTextLabel()->text() : "";
    }

    void tapRow(int row) {
        ASSERT_TRUE(kit::ListTouch::tapRow(*profile->tableview(), kit::IndexPath{0, row}));
        advance(1);
    }

    kit::Value stored() { return kit::UserDefaults::standard().objectForKey("User_Info"); }
    // Server fields are unprefixed ("sex", "birthday", "name", "avatar"), while the local record
    // uses "member_" keys.
    kit::Value serverRecord() { return server.users().find(user); }

    long long user = 0;
    std::shared_ptr<kit::ViewController> centre;
    std::shared_ptr<kit::NavigationController> stack;
    std::shared_ptr<UserInfoViewController> profile;
};

TEST_F(UserInfoViewControllerTest, RowsShowTheStoredRecord) {
    EXPECT_EQ(detail(1), "原来的名字");
    // "member_sex" "1" shows as "男".
    EXPECT_EQ(detail(2), "男");
    EXPECT_EQ(detail(3), "1990-01-01");
    // "isbind" "1" shows as "已绑定".
    EXPECT_EQ(detail(5), "已绑定");
    kit::UserDefaults::standard().setObject("User_Info", kit::Value::dictionary({{"member_name", "无性别"}}));
    profile->viewWillAppear(false);
    // A record without "member_sex" or "isbind" leaves rows 2 and 5 empty after the view
    // reappears.
    EXPECT_EQ(detail(2), "");
    EXPECT_EQ(detail(5), "");
}

TEST_F(UserInfoViewControllerTest, GenderAndBirthdayReachTheServerAndUserInfo) {
    tapRow(2);
    ASSERT_TRUE(kit::AlertAnswer::byTitle("女"));
    // Choosing "女" must store "0", both locally and on the server.
    ASSERT_TRUE(answered([&] { return stored()["member_sex"].stringValue() == "0"; }));
    EXPECT_EQ(serverRecord()["sex"].stringValue(), "0");
    EXPECT_EQ(stored()["member_sex"].stringValue(), "0");
    EXPECT_EQ(detail(2), "女");

    tapRow(3);
    auto picker = kelvora::ZTPicker::loadGuide();
    picker->datePicker()->setDate(*kit::Date::parse("1988-08-08", "yyyy-MM-dd"));
    // The date is set on the picker's own date picker, then confirmed through its define button.
    picker->define_buttonClicked();
    ASSERT_TRUE(answered([&] { return stored()["member_birthday"].stringValue() == "1988-08-08"; }));
    EXPECT_EQ(serverRecord()["birthday"].stringValue(), "1988-08-08");
    EXPECT_EQ(stored()["member_birthday"].stringValue(), "1988-08-08");
    EXPECT_EQ(detail(3), "1988-08-08");
}

TEST_F(UserInfoViewControllerTest, ARefusedEditKeepsTheRecordAndSaysNothingOfSuccess) {
    ActionProbe edit{server, "member.edit"};
    // Every edit is refused with status 400 and this message.
    edit.answerWith([](const kit::Value&) { return std::optional(shop::Reply::failure(400, "资料暂不能修改")); });
    tapRow(2);
    ASSERT_TRUE(kit::AlertAnswer::byTitle("女"));
    ASSERT_TRUE(waitFor([&] { return alertMessage() == "资料暂不能修改"; }));
    auto hud = kit::ProgressHUD::HUDForView(*window);
    // Passes when there is no HUD, when it is hidden, or when its text is anything but the success
    // text.
    EXPECT_FALSE(hud && hud->isShowing() && hud->labelText() == "修改成功");
    EXPECT_EQ(stored()["member_sex"].stringValue(), "1");
    // The refused edit leaves both the stored sex and the row's text as before.
    EXPECT_EQ(detail(2), "男");
}

TEST_F(UserInfoViewControllerTest, AnAcceptedEditSaysSo) {
    tapRow(2);
    ASSERT_TRUE(kit::AlertAnswer::byTitle("女"));
    ASSERT_TRUE(waitFor([&] {
        auto hud = kit::ProgressHUD::HUDForView(*window);
        // An accepted edit shows a visible HUD reading "修改成功".
        return hud && hud->isShowing() && hud->labelText() == "修改成功";
    }));
}

TEST_F(UserInfoViewControllerTest, NicknameEditorSavesOrAsksForAName) {
    tapRow(1);
    auto editor = std::dynamic_pointer_cast<kelvora::TFViewController>(stack->topViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), "修改昵称");
    EXPECT_EQ(editor->textField()->text(), "原来的名字");
    editor->textField()->setText("");
    ASSERT_TRUE(kit::Touch::tapText(*window, "保存"));
    // Saving an empty name stops at the "请输入昵称" alert before anything is sent.
    EXPECT_EQ(alertMessage(), "请输入昵称");
    kit::AlertAnswer::byTitle("确定");
    typeInto(*editor->textField(), "新的名字");
    ASSERT_TRUE(kit::Touch::tapText(*window, "保存"));
    // The new name must reach the local record, the server and row 1.
    ASSERT_TRUE(answered([&] { return stored()["member_name"].stringValue() == "新的名字"; }));
    EXPECT_EQ(serverRecord()["name"].stringValue(), "新的名字");
    EXPECT_EQ(stored()["member_name"].stringValue(), "新的名字");
    EXPECT_EQ(detail(1), "新的名字");
}

TEST_F(UserInfoViewControllerTest, ASecondSaveWhileTheFirstIsOnItsWayOrLeavingPopsNothingMore) {
    ActionProbe edits(server, "member.edit");
    // Every edit request is held until release(), so the second tap lands while the first is still
    // on its way.
    edits.holdWhen([](const kit::Value&) { return true; });
    tapRow(1);
    auto editor = std::dynamic_pointer_cast<kelvora::TFViewController>(stack->topViewController());
    ASSERT_NE(editor, nullptr);
    editor->textField()->setText("");
    typeInto(*editor->textField(), "新的名字");
    ASSERT_TRUE(kit::Touch::tapText(*window, "保存"));
    ASSERT_TRUE(kit::Touch::tapText(*window, "保存"));
    // Two taps produce one edit request.
    ASSERT_TRUE(waitFor([&] { return edits.count() == 1; }));
    edits.release();
    ASSERT_TRUE(waitFor([&] { return stored()["member_name"].stringValue() == "新的名字"; }));
    // Called directly while the editor is being popped.
    editor->saveClick();  // during the pop
    ASSERT_TRUE(answered([] { return true; }));
    // Still one request in total.
    EXPECT_EQ(edits.count(), 1u);
    // Only the editor was popped, and the profile is on top.
    EXPECT_EQ(stack->topViewController(), profile);
}

TEST_F(UserInfoViewControllerTest, AnEditAnswerWithoutARecordKeepsTheStoredOne) {
    ActionProbe edits(server, "member.edit");
    ActionProbe uploads(server, "member.uploadAvatar");
    edits.answerWith([](const kit::Value&) { return shop::Reply::success(); });
    // The edit succeeds with no record, and the upload answers "info" with a string instead of a
    // record.
    uploads.answerWith([](const kit::Value&) { return shop::Reply::success().set("info", "none"); });
    // A 30x20 picture at scale 2. It is the first library picture, listed as "照片1".
    kit::PhotoLibrary::shared().add(kit::Image::withColor(kit::Color(0.2, 0.5, 0.8, 1), {30, 20}, 2));

    tapRow(2);
    ASSERT_TRUE(kit::AlertAnswer::byTitle("女"));
    ASSERT_TRUE(answered([&] { return edits.count() == 1; }));
    tapRow(0);
    ASSERT_TRUE(kit::AlertAnswer::byTitle("本地照片"));
    advance(1);
    ASSERT_TRUE(kit::Touch::tapText(*window, "照片1"));
    ASSERT_TRUE(answered([&] { return uploads.count() == 1; }));
    ASSERT_TRUE(waitForIdle());

    // Neither reply changed the stored record, which still equals the base.
    EXPECT_EQ(stored(), record({}));
    EXPECT_EQ(detail(1), "原来的名字");
    EXPECT_EQ(detail(5), "已绑定");
    profile->viewWillAppear(false);
    // Reappearing reads the same unchanged record.
    EXPECT_EQ(detail(1), "原来的名字");
}

TEST_F(UserInfoViewControllerTest, AvatarFromTheLibraryIsUploadedAsAJpeg) {
    kit::PhotoLibrary::shared().add(kit::Image::withColor(kit::Color(0.2, 0.5, 0.8, 1), {30, 20}, 2));
    tapRow(0);
    auto sheet = kit::ModalAlert::frontmost();
    ASSERT_NE(sheet, nullptr);
    // With no camera, -1 shows "手机拍照" is absent from the sheet.
    EXPECT_EQ(sheet->buttonIndexForTitle("手机拍照"), -1);  // this device has no camera
    ASSERT_TRUE(kit::AlertAnswer::byTitle("本地照片"));
    advance(1);
    auto picker = std::dynamic_pointer_cast<kit::ImagePickerController>(stack->presentedViewController());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(kit::Touch::tapText(*window, "照片1"));
    // The stored avatar path contains "/images/avatars/" once the upload is answered.
    ASSERT_TRUE(answered([&] { return stored()["member_avatar"].stringValue().find("/images/avatars/") != std::string::npos; }));
    // The picker is dismissed after the pick.
    EXPECT_EQ(stack->presentedViewController(), nullptr);
    std::string avatar = serverRecord()["avatar"].stringValue();
    // Strips "images/" from the server path to look the picture up. For example,
    // "images/avatars/a.jpg" becomes "avatars/a.jpg".
    auto picture = server.pictures().get(avatar.substr(std::string("images/").size()));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->contentType, "image/jpeg");
    kit::Image decoded = kit::Image::decode(kit::Bytes(picture->bytes.begin(), picture->bytes.end()));
    // The source was 30x20, so equal pixel sides show the upload was cropped.
    EXPECT_EQ(decoded.pixelWidth(), decoded.pixelHeight());  // edited to a square
}

TEST_F(UserInfoViewControllerTest, ACameraIsOfferedOnlyWhereThereIsOne) {
    kit::Device::current().setHasCamera(true);
    // The camera view is a 16x16 picture, which "拍照" takes.
    kit::PhotoLibrary::shared().setCameraView(kit::Image::withColor(kit::Color(0.9, 0.1, 0.1, 1), {16, 16}, 2));
    tapRow(0);
    ASSERT_TRUE(kit::AlertAnswer::byTitle("手机拍照"));
    advance(1);
    auto picker = std::dynamic_pointer_cast<kit::ImagePickerController>(stack->presentedViewController());
    ASSERT_NE(picker, nullptr);
    // Choosing "手机拍照" opens the picker on the camera source.
    EXPECT_EQ(picker->sourceType(), kit::ImagePickerSourceType::Camera);
    ASSERT_TRUE(kit::Touch::tapText(*window, "拍照"));
    EXPECT_TRUE(answered([&] { return serverRecord()["avatar"].stringValue().starts_with("images/avatars/"); }));
    // The server stores the picture before its reply reaches the screen: the next sheet waits for that reply.
    ASSERT_TRUE(answered([&] { return stored()["member_avatar"].stringValue().find("/images/avatars/") != std::string::npos; }));

    // Cancelling the sheet or the picker sends nothing.
    tapRow(0);
    ASSERT_TRUE(kit::AlertAnswer::byTitle("本地照片"));
    advance(1);
    ASSERT_TRUE(kit::Touch::tapText(*window, "取消"));
    advance(1);
    // After "取消" in the picker nothing stays presented.
    EXPECT_EQ(stack->presentedViewController(), nullptr);
}

TEST_F(UserInfoViewControllerTest, PicturesThatDoNotDecodeAreRefusedWithAMessage) {
    bool succeeded = false;
    // Eight bytes that are not a picture, sent straight through the upload request.
    kit::Bytes notAPicture{'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'};
    kelvora::ZTNetRequest::request().uploadImage("", kit::Value::dictionary({{"c", "member.uploadAvatar"}}), notAPicture,
                                                 [&](kit::Value) { succeeded = true; });
    ASSERT_TRUE(answered([&] { return !lastAlert().isNil(); }));
    EXPECT_EQ(alertMessage(), "图片无法识别，请换一张");
    EXPECT_FALSE(succeeded);
    // The failed upload leaves the server's avatar empty.
    EXPECT_EQ(serverRecord()["avatar"].stringValue(), "");
}

TEST_F(UserInfoViewControllerTest, WithoutABoundNumberOnlyBindingIsOffered) {
    kit::UserDefaults::standard().setObject("User_Info", record(kit::Value::dictionary({{"isbind", "0"}})));
    profile->viewWillAppear(false);
    // "isbind" "0" shows as "未绑定".
    EXPECT_EQ(detail(5), "未绑定");
    tapRow(0);
    // Without a bound number the avatar row shows "请先绑定手机" instead of the sheet.
    EXPECT_EQ(alertMessage(), "请先绑定手机");
    kit::AlertAnswer::byTitle("确定");
    tapRow(5);
    auto form = std::dynamic_pointer_cast<kelvora::PasswordViewController>(stack->topViewController());
    ASSERT_NE(form, nullptr);
    // Row 5 opens the password form with style 2.
    EXPECT_EQ(form->style(), 2);
}

TEST_F(UserInfoViewControllerTest, LogoutAsksThenEndsTheLoginAndTheChat) {
    auto chat = kit::Services::chat();
    chat->init("key");
    chat->connect("chat-token", {}, {}, {});
    // The chat is connected first, so the logout can be seen to disconnect it.
    ASSERT_TRUE(waitFor([&] { return chat->isConnected(); }));

    ASSERT_TRUE(kit::Touch::tapText(*window, "退出登录"));
    EXPECT_EQ(alertMessage(), "确定要退出当前帐户吗？");
    ASSERT_TRUE(kit::AlertAnswer::byTitle("取消"));
    // Runs the main loop for 0.5 s with a predicate that never holds. Any late logout after "取消"
    // would show before the check.
    kit::RunLoop::main().runUntil([] { return false; }, 0.5);
    EXPECT_TRUE(loggedIn());

    std::vector<kit::Value> resets;
    // The observer is tied to this owner and records each reset notification's object.
    auto owner = std::make_shared<int>();
    kit::NotificationCenter::defaultCenter().addObserver(owner, kelvora::kResetFrameNotification,
                                                        [&](const kit::Notification& note) { resets.push_back(note.object); });
    ASSERT_TRUE(kit::Touch::tapText(*window, "退出登录"));
    ASSERT_TRUE(kit::AlertAnswer::byTitle("确定"));
    ASSERT_TRUE(answered([&] { return !loggedIn(); }));
    // Exactly one reset is posted.
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0][kelvora::kTabbarIndex], kit::Value(0)) << "the home tab is shown after a logout";
    // The kUpdatePage key maps to its own value.
    EXPECT_EQ(resets[0][kelvora::kUpdatePage], kit::Value(kelvora::kUpdatePage));
    auto& defaults = kit::UserDefaults::standard();
    EXPECT_EQ(defaults.stringForKey("LoginFlag"), "NO");
    EXPECT_EQ(defaults.stringForKey("RCToken"), "");
    EXPECT_EQ(stored()["member_name"].stringValue(), "原来的名字");  // the record stays
    EXPECT_FALSE(chat->isConnected());
    // The server no longer maps the token to a user.
    EXPECT_FALSE(server.tokens().userFor(token));
    // The stack ends back on the centre controller.
    EXPECT_EQ(stack->topViewController(), centre);
}

// A logout answered after the shopper opened the password form over the profile: the user centre
// shows, not the profile with the form taken off it.
TEST_F(UserInfoViewControllerTest, ALogoutAnsweredLaterLeavesTheProfileAndWhatLiesOverIt) {
    ActionProbe logouts(server, "user.logout");
    // Every logout request is held until release().
    logouts.holdWhen([](const kit::Value&) { return true; });
    ASSERT_TRUE(kit::Touch::tapText(*window, "退出登录"));
    ASSERT_TRUE(kit::AlertAnswer::byTitle("确定"));
    ASSERT_TRUE(waitFor([&] { return logouts.count() == 1; }));
    // Row 4 opens the password form over the profile while the logout is pending.
    tapRow(4);
    ASSERT_NE(std::dynamic_pointer_cast<kelvora::PasswordViewController>(stack->topViewController()), nullptr);
    logouts.release();
    ASSERT_TRUE(answered([&] { return !loggedIn(); }));
    advance(1);
    // After the held logout is answered, the stack holds only the centre controller. The profile
    // and the form are both gone.
    EXPECT_EQ(stack->viewControllers(), (std::vector<kit::ViewController::Ptr>{centre}));
}
