#pragma once
// AddressViewController: the shopper's delivery addresses as the server keeps them: make one the
// default, change, delete or add one. Opened by the checkout (its delegate), the default mark also
// hands that address to the checkout at once; the list never closes itself.

#include <memory>
#include <string>

#include "catalogue/ViewControllerDelegate.h"
#include "core/BaseViewController.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "ordering/AddressDelegate.h"

namespace kelvora {

class AddressViewController : public BaseViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate,
                              public ViewControllerDelegate,
                              public AddressDelegate {
public:
    static constexpr const char* sceneName = "AddressViewController";
    static constexpr const char* formSegue = "AddAddressVC";

    std::string typeName() const override { return "AddressViewController"; }
    void viewDidLoad() override;

    void setDelegate(const std::shared_ptr<ViewControllerDelegate>& delegate) { _delegate = delegate; }
    const kit::Value& addresss() const { return _addresss; }
    void reqeustData(const kit::Value& parameters);
    void addClick();

    void normalDic(AddressTableViewCell& cell, const kit::Value& address) override;
    void editDic(AddressTableViewCell& cell, const kit::Value& address) override;
    void deleteID(AddressTableViewCell& cell, const std::string& addressId) override;
    // The address form saved: the list reloads.
    void gotoValue(kit::ViewController& sender, const kit::Value& value) override;
    void prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) override;

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeader(kit::TableView& tableView, int section) override;
    double heightForFooter(kit::TableView& tableView, int section) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }

private:
    std::shared_ptr<AddressViewController> self();
    void openForm(const kit::Value& address);

    std::weak_ptr<ViewControllerDelegate> _delegate;
    kit::Value _addresss = kit::Value::array();
    std::shared_ptr<kit::TableView> _tableview;
};

}  // namespace kelvora
