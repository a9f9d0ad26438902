#pragma once
// AboutUSViewController: the about page: the application's name and version ("版本 " and the
// setting app.version) and two buttons that open the user agreement and the terms of service,
// pages of the second server, in the web page screen without its share button.

#include <memory>
#include <string>

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class AboutUSViewController : public kit::ViewController {
public:
    std::string typeName() const override { return "AboutUSViewController"; }
    void viewDidLoad() override;

    void protocolClick();
    void serviceClick();

    // The second server's address (setting second.endpoint); without one, "api/index.php" on the
    // shop endpoint's host, where the local shop server answers as the second server.
    static std::string secondEndpoint();
    static std::string protocolAddress() { return secondEndpoint() + "?c=member.protocol"; }
    static std::string serviceAddress() { return secondEndpoint() + "?c=member.termOfService"; }

    const std::shared_ptr<kit::Label>& versionLB() const { return _versionLB; }
    const std::shared_ptr<kit::Button>& protocolButton() const { return _protocolButton; }
    const std::shared_ptr<kit::Button>& serviceButton() const { return _serviceButton; }

private:
    std::shared_ptr<kit::Button> addPageButton(double top, const char* title, void (AboutUSViewController::*click)());
    void openPage(const std::string& title, const std::string& address);

    std::shared_ptr<kit::Label> _versionLB;
    std::shared_ptr<kit::Button> _protocolButton;
    std::shared_ptr<kit::Button> _serviceButton;
};

}  // namespace kelvora
