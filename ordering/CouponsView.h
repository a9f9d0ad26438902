#pragma once
// CouponsView: the checkout's coupon chooser, a bottom sheet listing the usable coupons with a check
// mark on the current one. A tap on a row makes it current; "确定" reports it and closes the sheet.
// Closed by its cover, it reports nothing but keeps the row last tapped as its current one.

#include <memory>

#include "core/BaseView.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "ordering/CouponsViewDelegate.h"

namespace kelvora {

class CouponsView : public BaseView, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    using BaseView::BaseView;
    void didCreate() override;
    std::string typeName() const override { return "CouponsView"; }

    void setDelegate(const std::shared_ptr<CouponsViewDelegate>& delegate) { _delegate = delegate; }
    const kit::Value& sourceArr() const { return _sourceArr; }
    void setSourceArr(kit::Value coupons);
    const kit::Value& sourceDic() const { return _sourceDic; }
    void setSourceDic(kit::Value coupon);  // the current coupon's row shows the check mark
    void confirmClick();

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::shared_ptr<kit::Button>& confirmButton() const { return _confirmButton; }

private:
    std::weak_ptr<CouponsViewDelegate> _delegate;
    kit::Value _sourceArr = kit::Value::array();
    kit::Value _sourceDic;
    std::shared_ptr<kit::TableView> _tableview;
    std::shared_ptr<kit::Button> _confirmButton;
};

}  // namespace kelvora
