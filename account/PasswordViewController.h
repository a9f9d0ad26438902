#pragma once
// PasswordViewController: one form (mobile number, SMS code, password) for four flows chosen by
// `style` before it loads: 0 recovery, 1 registration, 2 phone binding, 3 password change (any
// other value acts as 3). The get-code button asks for a code (send.*) and counts down; the submit
// button sends the form (user.*) and, on success, stores the login, leaves (0 and 1 dismiss the
// login presentation, 2 and 3 pop back to the profile), shows "修改成功" and announces the login.
// The agreement row shows in registration and binding, and only there must it be ticked.

#include <memory>
#include <string>

#include "account/CountryCodeViewControllerDelegate.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/ViewController.h"

namespace kit {
class Button;
class Control;
class Label;
class TextField;
class View;
}  // namespace kit

namespace kelvora {

class PasswordViewController : public kit::ViewController, public CountryCodeViewControllerDelegate {
public:
    static constexpr const char* countrySegue = "CountryCodeVC";
    static constexpr const char* defaultCountry = "中国 +86";

    ~PasswordViewController() override;
    std::string typeName() const override { return "PasswordViewController"; }
    void didCreate() override;
    void viewDidLoad() override;
    void prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) override;

    int style() const { return _style; }
    void setStyle(int style) { _style = style; }
    const std::string& codeAction() const { return _codeAction; }
    const std::string& submitAction() const { return _submitAction; }
    const kit::Timer& countdown() const { return _countdown; }

    void sendCodeClick();
    void confirmClick();
    void lookClick(kit::Control& sender);
    void agreeClick();
    void protocolsClick();
    void backgroundClick();
    void countryClick();
    void countryCodeViewControllerSelectSource(const kit::Value& entry) override;

    const std::shared_ptr<kit::View>& agreeView() const { return _agreeView; }
    const std::shared_ptr<kit::Label>& countryLB() const { return _countryLB; }
    const std::shared_ptr<kit::TextField>& phoneTF() const { return _phoneTF; }
    const std::shared_ptr<kit::TextField>& codeTF() const { return _codeTF; }
    const std::shared_ptr<kit::TextField>& passwordTF() const { return _passwordTF; }
    const std::shared_ptr<kit::Button>& codeBT() const { return _codeBT; }
    const std::shared_ptr<kit::Button>& confirmBT() const { return _confirmBT; }
    const std::shared_ptr<kit::Button>& agreeBT() const { return _agreeBT; }

private:
    bool showsAgreement() const { return _style == 1 || _style == 2; }
    void chooseFlow();
    void buildRows();
    void buildAgreement(double top);
    void startCountdown();
    // After a success: 0 and 1 end the login presentation, 2 and 3 go back to the profile.
    void leave();

    int _style = 3;
    std::string _codeAction;
    std::string _submitAction;
    kit::Timer _countdown;
    bool _submitting = false;  // a submit is on its way: a second one would be refused after the first's success

    std::shared_ptr<kit::View> _countryView;
    std::shared_ptr<kit::View> _phoneView;
    std::shared_ptr<kit::View> _codeView;
    std::shared_ptr<kit::View> _passwordView;
    std::shared_ptr<kit::View> _agreeView;
    std::shared_ptr<kit::Label> _countryLB;
    std::shared_ptr<kit::TextField> _phoneTF;
    std::shared_ptr<kit::TextField> _codeTF;
    std::shared_ptr<kit::TextField> _passwordTF;
    std::shared_ptr<kit::Button> _codeBT;
    std::shared_ptr<kit::Button> _confirmBT;
    std::shared_ptr<kit::Button> _agreeBT;
};

}  // namespace kelvora
