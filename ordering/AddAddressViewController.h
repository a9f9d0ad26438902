#pragma once
// AddAddressViewController: the form that adds a delivery address or changes one: the receiver's
// name as on the identity card, the mobile number, the identity-card number, the region from the
// area picker and the detailed address. The address list opens it and is its delegate: after the
// server took the save, the list hears of it (and reloads) and the form closes.
//
// The values go to the server exactly as typed (the request layer escapes them), never answered
// from the cache, one save at a time. The server checks the mobile and identity-card numbers.

#include <memory>
#include <string>

#include "catalogue/ViewControllerDelegate.h"
#include "core/BaseViewController.h"
#include "kit/foundation/Value.h"
#include "kit/ui/AreaPickerView.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "ordering/TextViewDelegate.h"

namespace kelvora {

class AddAddressViewController : public BaseViewController,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate,
                                 public TextViewDelegate,
                                 public kit::AreaPickerDelegate {
public:
    static constexpr const char* sceneName = "AddAddressViewController";
    enum Row { kName, kPhone, kIdentity, kRegion, kDetail, kRowCount };

    AddAddressViewController();
    std::string typeName() const override { return "AddAddressViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void setDelegate(const std::shared_ptr<ViewControllerDelegate>& delegate) { _delegate = delegate; }
    void setSourceDic(const kit::Value& address) { _sourceDic = address; }
    const kit::Value& sourceDic() const { return _sourceDic; }
    bool saving() const { return _saving; }
    void saveClick();

    // The texts of the form.
    const std::string& username() const { return _username; }
    const std::string& phone() const { return _phone; }
    const std::string& identity() const { return _identity; }
    const std::string& province() const { return _province; }
    const std::string& city() const { return _city; }
    const std::string& area() const { return _area; }
    const std::string& moreAddress() const { return _moreAddress; }

    void startEditing(kit::View& control, const kit::IndexPath& indexPath) override;
    void stopEditing(kit::View& control, const kit::IndexPath& indexPath) override;
    void pickerDidChangeStatus(kit::AreaPickerView& picker) override;
    void moveTableViewToRightPlace(kit::TableView& table, const kit::IndexPath& indexPath);
    void keyboardWillShow(double keyboardHeight);
    void keyboardWillHide();
    void closePicker();

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::shared_ptr<kit::AreaPickerView>& locatePicker() const { return _locatePicker; }

private:
    std::shared_ptr<AddAddressViewController> self();
    std::string* textOfRow(int row);
    std::string regionText() const;
    void showPicker();
    void readFields();
    kit::Value saveParameters() const;

    std::weak_ptr<ViewControllerDelegate> _delegate;
    kit::Value _sourceDic;
    std::string _username, _phone, _identity, _province, _city, _area, _moreAddress;
    std::shared_ptr<kit::TableView> _tableview;
    std::shared_ptr<kit::AreaPickerView> _locatePicker;
    std::shared_ptr<kit::View> _pickerPanel;
    float _cellBottom = 0;
    float _keyboardHeight = 0;
    bool _saving = false;
};

}  // namespace kelvora
