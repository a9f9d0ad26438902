#pragma once
// SettledViewController: the page that invites overseas buyers to settle in as stores.

#include "core/BaseViewController.h"

namespace kelvora {

class SettledViewController : public BaseViewController {
public:
    std::string typeName() const override { return "SettledViewController"; }
    // Dark status-bar text: this screen sits under the light navigation bar.
    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::Default; }
    void viewDidLoad() override;
};

}  // namespace kelvora
