#pragma once
// SettledViewController: the page that invites overseas buyers to settle in as stores.

#include "core/BaseViewController.h"

namespace kelvora {

class SettledViewController : public BaseViewController {
public:
    std::string typeName() const override { return "SettledViewController"; }
    void viewDidLoad() override;
};

}  // namespace kelvora
