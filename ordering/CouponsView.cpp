/*
 * Builds the coupon sheet on foldsView and serves as its table's data source and delegate.
 * setSourceArr and setSourceDic set the list and the current coupon, then reload; a row tap
 * replaces the current coupon and reloads so the mark moves; confirmClick hands the current coupon
 * to the weakly held delegate and hides the sheet.
 */
#include "ordering/CouponsView.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/ZTCustom.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/WeakAction.h"
#include "ordering/CouponsTableViewCell.h"

namespace kelvora {

void CouponsView::didCreate() {
    BaseView::didCreate();
    const double r = ratio();
    const double m = 30 * r;
    const double w = kit::Screen::main().width();
    auto panel = foldsView();
    // The panel starts at the view's bottom edge; its contents stack to 670.5r of its 700r: title
    // 88r, hairline 0.5, gap 30r, table 444r, gap 30r, button 78r.
    panel->setFrame({0, bounds().height(), w, 700 * r});
    auto title = Palette::label(14, Palette::grey02());
    title->setText("优惠券");
    title->setBackgroundColor(kit::Color::whiteColor());
    title->setFrame({m, 0, w, 88 * r});
    auto arrow = kit::make<kit::Button>(kit::Rect{w - 88 * r - m, 0, 88 * r, 88 * r});
    arrow->setImage(kit::Image::named("arrow_gray_up"));
    arrow->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Right);
    auto line = Palette::hairlineView({0, title->frame().maxY(), w, 0.5});
    _tableview = kit::make<kit::TableView>(kit::Rect{0, line->frame().maxY() + m, w, 444 * r});
    _tableview->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    _tableview->setRowHeight(CouponsTableViewCell::rowHeight * r);
    _tableview->registerClass<CouponsTableViewCell>(CouponsTableViewCell::reuseID);
    auto self = std::static_pointer_cast<CouponsView>(shared_from_this());
    _tableview->setDataSource(self);
    _tableview->setDelegate(self);
    _confirmButton = ZTCustom::buttonBottomWithRect({m, _tableview->frame().maxY() + m, w - 2 * m, 78 * r});
    _confirmButton->setTitle("确定");
    _confirmButton->addAction(kit::weakAction(self, &CouponsView::confirmClick), kit::ControlEvent::TouchUpInside);
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>>{title, arrow, line, _tableview, _confirmButton}) {
        panel->addSubview(view);
    }
}

void CouponsView::setSourceArr(kit::Value coupons) {
    // Anything but an array becomes an empty list, so the table shows no rows.
    _sourceArr = coupons.isArray() ? std::move(coupons) : kit::Value::array();
    _tableview->reloadData();
}

void CouponsView::setSourceDic(kit::Value coupon) {
    _sourceDic = std::move(coupon);
    _tableview->reloadData();
}

int CouponsView::numberOfRows(kit::TableView&, int) { return static_cast<int>(_sourceArr.count()); }

std::shared_ptr<kit::TableViewCell> CouponsView::cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellAs<CouponsTableViewCell>(CouponsTableViewCell::reuseID, indexPath);
    // Rows always use the not-yet-used colours with the check button visible.
    cell->configWithCouponsTableViewCell(_sourceArr[static_cast<std::size_t>(indexPath.row)], 0, true, _sourceDic);
    return cell;
}

void CouponsView::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // The tapped coupon becomes current at once, before any confirm, so closing the sheet another
    // way keeps this choice.
    _sourceDic = _sourceArr[static_cast<std::size_t>(indexPath.row)];
    tableView.reloadData();
    tableView.deselectRow(indexPath, true);
}

void CouponsView::confirmClick() {
    // If the delegate is gone nothing is reported, but the sheet still hides.
    if (auto delegate = _delegate.lock()) delegate->selectDic(*this, _sourceDic);
    hide();
}

}  // namespace kelvora
