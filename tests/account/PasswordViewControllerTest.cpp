// The password form's four flows against the local shop server, with codes read from the
// server's outbox: registration from the login screen, recovery, binding and password change from
// the profile; the countdown on the code button; the agreement gate.

#include "account/PasswordViewController.h"

#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "core/Notifications.h"
#include "kit/foundation/NotificationCenter.h"
#include "account/UserInfoViewController.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Button.h"
#include "kit/ui/ProgressHUD.h"
#include "kit/ui/Storyboard.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/View.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/ShownKeyboard.h"

using kelvora::PasswordViewController;

class PasswordViewControllerTest : public AccountFixture {
protected:
    // The form as the login screen opens it (0 recovery, 1 registration).
    std::shared_ptr<PasswordViewController> openFromLogin(const char* link) {
        // The login screen comes from the fixture. The link is tapped by its text, and advance(1)
        // lets the push finish. The result is null when the top screen is not the form, which
        // callers assert.
        auto login = openLogin();
        EXPECT_TRUE(kit::Touch::tapText(*window, link));
        advance(1);
        return std::dynamic_pointer_cast<PasswordViewController>(login->navigationController()->topViewController());
    }

    // The form as the profile opens it (2 binding, 3 change), over a profile on its stack.
    std::shared_ptr<PasswordViewController> openFromProfile(int style) {
        // The profile is the stack's root and the form is pushed over it, so a successful binding
        // or change pops back to the profile.
        profile = kit::Storyboard::main()->instantiateAs<kelvora::UserInfoViewController>("UserInfoViewController");
        stack = kit::make<kit::NavigationController>(profile);
        window->setRootViewController(stack);
        auto form = kit::Storyboard::main()->instantiateAs<PasswordViewController>("PasswordViewController");
        // The style is set by key before the form is pushed and shown.
        form->setValueForKey("style", style);
        stack->pushViewController(form, false);
        advance(1);
        return form;
    }

    void askForCode(PasswordViewController& form, const std::string& phone) {
        typeInto(*form.phoneTF(), phone);
        ASSERT_TRUE(kit::Touch::tap(*form.codeBT()));
        // A title of "59后重新获取" shows that the server answered and the countdown has started. The
        // wait is allowed up to 30.
        ASSERT_TRUE(waitFor([&] { return form.codeBT()->currentTitle() == "59后重新获取"; }, 30));
    }

    // Fills in the code and password and submits; waits for the answer when one is expected.
    void submit(PasswordViewController& form, const std::string& code, const std::string& password,
                bool answerExpected = true) {
        typeInto(*form.codeTF(), code);
        typeInto(*form.passwordTF(), password);
        ASSERT_TRUE(kit::Touch::tap(*form.confirmBT()));
        // When an answer is expected, the helper waits for a login or a refusal. Otherwise it runs
        // the loop for half a second with a predicate that never ends it early.
        if (answerExpected) loggedInOrRefused();
        else kit::RunLoop::main().runUntil([] { return false; }, 0.5);
    }

    std::shared_ptr<kelvora::UserInfoViewController> profile;
    std::shared_ptr<kit::NavigationController> stack;
};

TEST_F(PasswordViewControllerTest, StylesChooseTitlesActionsAndTheAgreementRow) {
    struct Case {
        int style;
        const char* title;
        const char* confirm;
        const char* code;
        const char* submit;
        bool agreementShown;
    };
    // Style 7 behaves like style 3, with the same title and actions as a password change.
    const Case cases[] = {
        {0, "找回密码", "完成", "send.forget", "user.forget", false},
        {1, "注册账户", "注册", "send.register", "user.register", true},
        {2, "绑定手机", "完成", "send.bind", "user.bind", true},
        {3, "修改密码", "完成", "send.modifypasswd", "user.modifypasswd", false},
        {7, "修改密码", "完成", "send.modifypasswd", "user.modifypasswd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        auto form = kit::make<PasswordViewController>();
        form->setStyle(c.style);
        // Loading the view applies the style to the title, the buttons and the agreement row.
        form->view();
        EXPECT_EQ(form->title(), c.title);
        EXPECT_EQ(form->confirmBT()->currentTitle(), c.confirm);
        EXPECT_EQ(form->codeAction(), c.code);
        EXPECT_EQ(form->submitAction(), c.submit);
        EXPECT_EQ(form->agreeView()->isHidden(), !c.agreementShown);
    }
}

TEST_F(PasswordViewControllerTest, RegistrationWithTheCodeLogsInAndEndsThePresentation) {
    auto form = openFromLogin("快速注册");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->style(), 1);
    askForCode(*form, "13700000011");
    EXPECT_EQ(form->codeBT()->currentTitle(), "59后重新获取");
    EXPECT_FALSE(form->codeBT()->isUserInteractionEnabled());
    // The code is read from the server's outbox for that number.
    submit(*form, lastCode("13700000011"), "secret-1");
    EXPECT_TRUE(loggedIn());
    EXPECT_EQ(kit::UserDefaults::standard().objectForKey("User_Info")["member_mobile"].stringValue(), "13700000011");
    // A finished registration dismisses the whole login presentation.
    EXPECT_EQ(window->rootViewController()->presentedViewController(), nullptr);
    EXPECT_TRUE(server.users().authenticate("13700000011", "secret-1"));
}

// Each field raises the keys its text needs: the phone pad for the number, the number pad for the
// SMS code, the letters for the password; the pads close by their own key.
TEST_F(PasswordViewControllerTest, EachFieldRaisesTheKeysItsTextNeeds) {
    auto form = openFromLogin("快速注册");
    ASSERT_NE(form, nullptr);
    struct Case {
        const char* what;
        std::shared_ptr<kit::TextField> field;
        const char* keyboard;
    } cases[] = {
        {"phone", form->phoneTF(), "phone pad"},
        {"SMS code", form->codeTF(), "number pad"},
        {"password", form->passwordTF(), "letters"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(kit::Touch::tap(*c.field)) << c.what;
        EXPECT_EQ(kelvora::testing::shownKeyboard(*window), c.keyboard) << c.what;
    }
    ASSERT_TRUE(kit::Touch::tap(*form->codeTF()));
    // The number pad has no return key, so its own "完成" key ends editing.
    ASSERT_TRUE(kit::Touch::tapKey(*window, "完成"));
    EXPECT_FALSE(form->codeTF()->isFirstResponder());
    EXPECT_EQ(kelvora::testing::shownKeyboard(*window), "none");
}

TEST_F(PasswordViewControllerTest, AnAcceptedFormSaysSoAndTellsTheOtherScreens) {
    std::vector<std::string> heard;
    // The owner keeps both observers alive for the test. Reset-frame notices count only when their
    // object has kUpdatePage, while any RC token notice counts.
    auto owner = std::make_shared<int>();
    for (const char* name : {kelvora::kResetFrameNotification, kelvora::kRCTokenNotification}) {
        kit::NotificationCenter::defaultCenter().addObserver(owner, name, [&heard, name](const kit::Notification& note) {
            if (std::string(name) == kelvora::kRCTokenNotification || note.object.has(kelvora::kUpdatePage)) heard.push_back(name);
        });
    }
    auto form = openFromLogin("快速注册");
    ASSERT_NE(form, nullptr);
    askForCode(*form, "13700000013");
    typeInto(*form->codeTF(), lastCode("13700000013"));
    typeInto(*form->passwordTF(), "secret-1");
    ASSERT_TRUE(kit::Touch::tap(*form->confirmBT()));
    ASSERT_TRUE(waitFor([&] {
        auto hud = kit::ProgressHUD::HUDForView(*window);
        return hud && hud->isShowing() && hud->labelText() == "修改成功";
    }, 30));
    EXPECT_TRUE(loggedIn());
    // The reset-frame notice must come before the RC token notice.
    EXPECT_EQ(heard, (std::vector<std::string>{kelvora::kResetFrameNotification, kelvora::kRCTokenNotification}));
}

TEST_F(PasswordViewControllerTest, AWrongCodeShowsTheServersMessageAndKeepsTheForm) {
    server.createUser("13700000012", "old-secret");
    auto form = openFromLogin("忘记密码?");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->style(), 0);
    askForCode(*form, "13700000012");
    // The wrong code is chosen to differ from the one actually sent.
    std::string wrong = lastCode("13700000012") == "000000" ? "111111" : "000000";
    submit(*form, wrong, "new-secret");
    EXPECT_EQ(alertMessage(), "验证码错误");
    EXPECT_FALSE(loggedIn());
    // A refused form stays on top, so the user can try again.
    EXPECT_EQ(form->navigationController()->topViewController(), form);
}

TEST_F(PasswordViewControllerTest, TheAgreementGatesOnlyWhereItIsShown) {
    auto form = openFromLogin("快速注册");
    askForCode(*form, "13700000013");
    ASSERT_TRUE(kit::Touch::tap(*form->agreeBT()));  // untick
    EXPECT_FALSE(form->agreeBT()->isSelected());
    // No answer is expected with the box unticked, so the short wait is used. No alert is shown,
    // no login happens, and the number gets no account.
    submit(*form, lastCode("13700000013"), "secret-1", false);
    EXPECT_FALSE(loggedIn());
    EXPECT_TRUE(lastAlert().isNil());
    EXPECT_FALSE(server.users().idForMobile("13700000013"));

    // Recovery has no agreement row: an unticked (hidden) box does not block it.
    server.createUser("13700000014", "old-secret");
    auto recovery = kit::make<PasswordViewController>();
    recovery->setStyle(0);
    form->navigationController()->pushViewController(recovery, false);
    recovery->view();
    // Toggles the hidden box as a tap would, leaving recovery with an unticked agreement.
    recovery->agreeClick();
    askForCode(*recovery, "13700000014");
    submit(*recovery, lastCode("13700000014"), "new-secret");
    EXPECT_TRUE(loggedIn());
    EXPECT_TRUE(server.users().authenticate("13700000014", "new-secret"));
}

TEST_F(PasswordViewControllerTest, EmptyFieldsAreNamedInOrder) {
    auto form = openFromLogin("快速注册");
    const char* expected[] = {"请输入手机号码", "请输入验证码", "请输入密码"};
    kit::TextField* fields[] = {form->phoneTF().get(), form->codeTF().get(), form->passwordTF().get()};
    // Each submit names the first empty field. Filling that field with "1" moves the next submit
    // on to the following field.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(kit::Touch::tap(*form->confirmBT()));
        EXPECT_EQ(alertMessage(), expected[i]);
        kit::AlertAnswer::byTitle("确定");
        fields[i]->setText("1");
    }
}

TEST_F(PasswordViewControllerTest, TheCountdownRunsOnceAndEndsWithTheScreen) {
    auto form = openFromLogin("快速注册");
    askForCode(*form, "13700000015");
    // From 59, 58 seconds later shows "01". One more second ends the countdown and makes the
    // button tappable again.
    advance(58);
    EXPECT_EQ(form->codeBT()->currentTitle(), "01后重新获取");
    advance(1);
    EXPECT_EQ(form->codeBT()->currentTitle(), "重新获取");
    EXPECT_TRUE(form->codeBT()->isUserInteractionEnabled());

    // The server's clock moves on 60 seconds so that it agrees to send a second code.
    smsClock->store(smsClock->load() + 60);  // the server sends one code a minute
    ASSERT_TRUE(kit::Touch::tap(*form->codeBT()));
    ASSERT_TRUE(waitFor([&] { return form->codeBT()->currentTitle() == "59后重新获取"; }, 30));
    // A copy of the timer is kept so it can be checked after the form is gone.
    kit::Timer countdown = form->countdown();
    EXPECT_TRUE(countdown.isValid());
    form->navigationController()->popViewController(false);
    std::weak_ptr<PasswordViewController> gone = form;
    form.reset();
    advance(1);
    // Once the popped form is released, it must be freed and its timer invalidated, so the
    // countdown neither keeps the form alive nor runs on.
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(countdown.isValid());
}

TEST_F(PasswordViewControllerTest, BindingReturnsToTheProfileWithTheBoundRecord) {
    long long user = server.createUser("13700000016", "old-secret");
    // Clearing the mobile number and storing isbind "0" sets up an account that is not yet bound.
    server.database().run("UPDATE users SET mobile = NULL WHERE id = ?", {user});
    server.bindToken(token, user);
    kit::UserDefaults::standard().setObject("User_Info", kit::Value::dictionary({{"member_id", std::to_string(user)}, {"isbind", "0"}}));
    auto form = openFromProfile(2);
    askForCode(*form, "13700000017");
    submit(*form, lastCode("13700000017"), "bound-secret");
    EXPECT_EQ(stack->topViewController(), profile);
    // After binding, the profile's record must show isbind "1".
    EXPECT_EQ(profile->sourceDic()["isbind"].stringValue(), "1");
    EXPECT_TRUE(server.users().authenticate("13700000017", "bound-secret"));
}

TEST_F(PasswordViewControllerTest, PasswordChangeNeedsTheAccountsOwnNumber) {
    long long user = server.createUser("13700000018", "old-secret");
    server.bindToken(token, user);
    auto form = openFromProfile(3);
    typeInto(*form->phoneTF(), "13700000019");
    // The password change accepts only the number already on the account, so another number gets
    // an alert and no countdown starts.
    ASSERT_TRUE(kit::Touch::tap(*form->codeBT()));
    ASSERT_TRUE(answered([&] { return !lastAlert().isNil(); }));
    EXPECT_EQ(alertMessage(), "请输入账户绑定的手机号码");
    EXPECT_EQ(form->codeBT()->currentTitle(), "获取验证码");
    kit::AlertAnswer::byTitle("确定");
    // The field is cleared because askForCode types into it.
    form->phoneTF()->setText("");
    askForCode(*form, "13700000018");
    submit(*form, lastCode("13700000018"), "changed-secret");
    EXPECT_EQ(stack->topViewController(), profile);
    EXPECT_TRUE(server.users().authenticate("13700000018", "changed-secret"));
}

// "完成" twice while the change waits sends it once (a second would be refused after the first's
// success); the shopper going back meanwhile leaves the profile where it is when the reply lands
// during that back transition.
TEST_F(PasswordViewControllerTest, OneSubmitAndALateSuccessLeavesTheProfileInPlace) {
    long long user = server.createUser("13700000020", "old-secret");
    server.bindToken(token, user);
    // A plain screen sits under the profile, so a pop that goes too far would leave it on top
    // instead of the profile.
    auto centre = kit::make<kit::ViewController>();
    stack = kit::make<kit::NavigationController>(centre);
    window->setRootViewController(stack);
    profile = kit::Storyboard::main()->instantiateAs<kelvora::UserInfoViewController>("UserInfoViewController");
    stack->pushViewController(profile, false);
    auto form = kit::Storyboard::main()->instantiateAs<PasswordViewController>("PasswordViewController");
    form->setValueForKey("style", 3);
    stack->pushViewController(form, false);
    advance(1);
    askForCode(*form, "13700000020");
    typeInto(*form->codeTF(), lastCode("13700000020"));
    typeInto(*form->passwordTF(), "changed-secret");

    ActionProbe submits(server, "user.modifypasswd");
    // The probe holds every user.modifypasswd request, keeping the first submit waiting.
    submits.holdWhen([](const kit::Value&) { return true; });
    ASSERT_TRUE(kit::Touch::tap(*form->confirmBT()));
    ASSERT_TRUE(waitFor([&] { return submits.count() == 1; }));
    // The second submit is sent directly to the button, bypassing the spinner that covers it.
    form->confirmBT()->sendActions(kit::ControlEvent::TouchUpInside);  // through the waiting spinner
    stack->popViewController(true);  // back, while the change waits
    submits.release();
    ASSERT_TRUE(waitFor([&] {
        auto hud = kit::ProgressHUD::HUDForView(*window);
        return hud && hud->isShowing() && hud->labelText() == "修改成功";
    }, 30));
    ASSERT_TRUE(waitForIdle());
    advance(1);
    // Only the first submit reached the server, no alert was raised, and the profile is still on
    // top.
    EXPECT_EQ(submits.count(), 1u);
    EXPECT_TRUE(lastAlert().isNil()) << lastAlert()["message"].stringValue();
    EXPECT_EQ(stack->topViewController(), profile);
    EXPECT_TRUE(server.users().authenticate("13700000020", "changed-secret"));
}
