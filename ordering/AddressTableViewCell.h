#pragma once
// AddressTableViewCell: one delivery address: receiver, mobile number and the address in at most
// two lines; in the address list also the default mark and the edit and delete buttons. The
// delete button asks first and reports the id of the address the row showed when it asked.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/AlertViewDelegate.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"
#include "ordering/AddressDelegate.h"

namespace kelvora {

class AddressTableViewCell : public kit::TableViewCell, public kit::AlertViewDelegate {
public:
    static constexpr const char* reuseID = "AddressTableViewCell";
    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "AddressTableViewCell"; }

    void configWithAddressTableViewCell(kit::Value address, bool edit);
    static double calculateHeightWithDictionary(const kit::Value& address, double cellwidth, bool edit);
    // area_info directly followed by the detailed address.
    static std::string fetchAddressStringWithDictionary(const kit::Value& address);
    static kit::Font labelFont();
    static double nameLabalHeight();

    void setDelegate(const std::shared_ptr<AddressDelegate>& delegate) { _delegate = delegate; }
    const kit::Value& sourceDic() const { return _sourceDic; }
    void normalClick();
    void editClick();
    void deleteClick();
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    const std::shared_ptr<kit::Label>& nameLB() const { return _nameLB; }
    const std::shared_ptr<kit::Label>& phoneLB() const { return _phoneLB; }
    const std::shared_ptr<kit::Label>& adsLB() const { return _adsLB; }
    const std::shared_ptr<kit::Button>& normalAdsBT() const { return _normalAdsBT; }
    const std::shared_ptr<kit::Button>& editBT() const { return _editBT; }
    const std::shared_ptr<kit::Button>& deleteBT() const { return _deleteBT; }

private:
    void makeButtons();
    void layOutButtons();

    double _space = 0;
    kit::Value _sourceDic;
    std::string _deletingID;
    std::weak_ptr<AddressDelegate> _delegate;
    std::shared_ptr<kit::Label> _nameLB, _phoneLB, _adsLB, _line;
    std::shared_ptr<kit::Button> _normalAdsBT, _editBT, _deleteBT;
};

}  // namespace kelvora
