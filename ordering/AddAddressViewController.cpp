/*
 * Runs the form for adding an address or changing one: a five-row table whose typed rows copy into
 * the controller's strings when editing stops, and whose region row opens an area picker instead
 * of a keyboard. Whether _sourceDic holds a dictionary decides everything that differs between
 * adding and changing: the prefilled texts, the title and the request's action. Keyboard
 * notifications, the picker panel and row taps all meet in keyboardWillShow, which lifts the table
 * so the edited row clears whatever covers the bottom of the screen. saveClick reads the visible
 * cells once more, checks that every field is filled, and sends one request at a time; on success
 * it tells the delegate and pops the form.
 */
#include "ordering/AddAddressViewController.h"

#include "core/AppDelegate.h"
#include "core/BaseView.h"
#include "core/Palette.h"
#include "core/TableViewSeparator.h"
#include "core/Utility.h"
#include "core/ZTCustom.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/WeakAction.h"
#include "ordering/TFDefaultsTableViewCell.h"
#include "ordering/TVDefaultsTableViewCell.h"

namespace kelvora {

namespace {

// heightForRow scales the row heights by ratio(); the picker bar height is used unscaled.
constexpr double kRowHeight = 100;
constexpr double kDetailRowHeight = 182;
constexpr double kPickerBarHeight = 44;

// Indexed by row for the four text-field rows only; kDetail, the fifth row, never reaches this
// table because cellForRow handles it first.
const char* const kPlaceholders[] = {"收货人姓名(需要与身份证上的姓名一致)", "手机号码", "身份证号码", "省市区："};

// Numbers and nulls of a stored record read as text.
std::string textOf(const kit::Value& value) { return value.isNull() ? std::string() : value.stringValue(); }

}  // namespace

AddAddressViewController::AddAddressViewController() {
    // The address to change may also arrive by key. It must be set before viewDidLoad, the only
    // place that copies it into the fields.
    declareKey("sourceDic", [this](const kit::Value& value) { _sourceDic = value; });
}

std::shared_ptr<AddAddressViewController> AddAddressViewController::self() {
    return std::static_pointer_cast<AddAddressViewController>(shared_from_this());
}

void AddAddressViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const double r = ratio();
    const kit::Rect bounds = view()->bounds();
    const double top = kit::NavigationBar::fullHeight;
    _tableview = kit::make<kit::TableView>(kit::Rect{0, top, bounds.width(), bounds.height() - top});
    _tableview->registerClass<TFDefaultsTableViewCell>(TFDefaultsTableViewCell::reuseID);
    _tableview->registerClass<TVDefaultsTableViewCell>(TVDefaultsTableViewCell::reuseID);
    _tableview->setDataSource(self());
    _tableview->setDelegate(self());
    _tableview->setTableFooterView(kit::make<kit::View>());
    view()->addSubview(_tableview);
    // A missing or null key leaves its field empty (see textOf), so a partial record still opens
    // but fails the save check until it is completed.
    if (_sourceDic.isDictionary()) {
        _username = textOf(_sourceDic["true_name"]);
        _phone = textOf(_sourceDic["mob_phone"]);
        _identity = textOf(_sourceDic["idcard"]);
        _province = textOf(_sourceDic["province"]);
        _city = textOf(_sourceDic["city"]);
        _area = textOf(_sourceDic["area"]);
        _moreAddress = textOf(_sourceDic["address"]);
    }
    navigationItem()->setTitle(_sourceDic.isDictionary() ? "修改收货地址" : "添加收货地址");
    auto save = ZTCustom::buttonBottomWithRect({30 * r, bounds.height() - 108 * r, 690 * r, 78 * r});
    save->setTitle("保存");
    save->addAction(kit::weakAction(self(), &AddAddressViewController::saveClick), kit::ControlEvent::TouchUpInside);
    // Added after the table, so the save button draws above the table's lower rows.
    view()->addSubview(save);
}

void AddAddressViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Observers are added on each appearance and removed in viewWillDisappear, so the form follows
    // the keyboard only while it is on screen; the blocks hold the controller weakly, so a
    // registration never keeps it alive.
    std::weak_ptr<AddAddressViewController> weakSelf = self();
    auto& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(self(), kit::Keyboard::WillShowNotification, [weakSelf](const kit::Notification& note) {
        // Only the keyboard's final height is used; its position and its animation timing are
        // ignored.
        auto frame = kit::Rect::fromValue(note.userInfo[kit::Keyboard::FrameEndUserInfoKey]);
        if (auto strong = weakSelf.lock()) strong->keyboardWillShow(frame.height());
    });
    center.addObserver(self(), kit::Keyboard::WillHideNotification, [weakSelf](const kit::Notification&) {
        if (auto strong = weakSelf.lock()) strong->keyboardWillHide();
    });
}

void AddAddressViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

// Rows ------------------------------------------------------------------------------------------

int AddAddressViewController::numberOfRows(kit::TableView&, int) { return kRowCount; }

std::string* AddAddressViewController::textOfRow(int row) {
    switch (row) {
        case kName: return &_username;
        case kPhone: return &_phone;
        case kIdentity: return &_identity;
        case kDetail: return &_moreAddress;
        default: return nullptr;  // the region is set by the picker
    }
}

std::string AddAddressViewController::regionText() const { return _province + _city + _area; }

std::shared_ptr<kit::TableViewCell> AddAddressViewController::cellForRow(kit::TableView& tableView,
                                                                         const kit::IndexPath& indexPath) {
    if (indexPath.row == kDetail) {
        auto cell = tableView.dequeueReusableCellAs<TVDefaultsTableViewCell>(TVDefaultsTableViewCell::reuseID, indexPath);
        cell->setDelegate(self());
        cell->setIndexPath(indexPath);
        cell->contentTV()->setText(_moreAddress);
        return cell;
    }
    auto cell = tableView.dequeueReusableCellAs<TFDefaultsTableViewCell>(TFDefaultsTableViewCell::reuseID, indexPath);
    cell->setDelegate(self());
    cell->setIndexPath(indexPath);
    // Only the region row is marked this way; startEditing answers that row with the picker.
    cell->setPicksItsInput(indexPath.row == kRegion);
    // Cells are reused between rows: each row sets its own keyboard.
    cell->contentTF()->setKeyboardType(indexPath.row == kPhone ? kit::KeyboardType::PhonePad : kit::KeyboardType::Default);
    cell->contentTF()->setPlaceholder(kPlaceholders[indexPath.row]);
    // The region row has no string of its own, so its text is rebuilt from the three picker parts:
    // province A, city B and area C show as ABC.
    const std::string* text = textOfRow(indexPath.row);
    cell->contentTF()->setText(text ? *text : regionText());
    return cell;
}

double AddAddressViewController::heightForRow(kit::TableView&, const kit::IndexPath& indexPath) {
    // Example: with ratio() 0.5 a text row is 50 points high and the detail row 91.
    return (indexPath.row == kDetail ? kDetailRowHeight : kRowHeight) * ratio();
}

void AddAddressViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                               const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

void AddAddressViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    tableView.deselectRow(indexPath, true);
}

// Only the picker keeps its place when the shopper scrolls the form.
void AddAddressViewController::scrollViewDidEndDecelerating(kit::ScrollView&) {
    // Only the four typed rows are asked to end editing; an open picker panel stays up, rows
    // without a current cell are skipped, and the cast that does not match a cell's kind does
    // nothing.
    for (int row : {kName, kPhone, kIdentity, kDetail}) {
        if (auto cell = _tableview->cellForRow({0, row})) {
            if (auto field = std::dynamic_pointer_cast<TFDefaultsTableViewCell>(cell)) field->contentTF()->resignFirstResponder();
            if (auto text = std::dynamic_pointer_cast<TVDefaultsTableViewCell>(cell)) text->contentTV()->resignFirstResponder();
        }
    }
}

// Editing ---------------------------------------------------------------------------------------

void AddAddressViewController::startEditing(kit::View&, const kit::IndexPath& indexPath) {
    // Tapping any other row hides an open picker but leaves _keyboardHeight as it is; the
    // keyboard's own notification replaces it when the keyboard shows.
    if (indexPath.row == kRegion) {
        showPicker();
    } else if (_pickerPanel && !_pickerPanel->isHidden()) {
        _pickerPanel->setHidden(true);
    }
    // Runs after showPicker, so the lift uses the panel height that showPicker has just stored.
    moveTableViewToRightPlace(*_tableview, indexPath);
}

void AddAddressViewController::stopEditing(kit::View& control, const kit::IndexPath& indexPath) {
    // The region row has no string, so ending its editing stores nothing; the picker writes the
    // region in pickerDidChangeStatus.
    std::string* text = textOfRow(indexPath.row);
    if (!text) return;
    // Whichever kind of control ended editing, its text goes into the row's string, so a later
    // scroll that reuses the cell cannot lose it.
    if (auto field = dynamic_cast<kit::TextField*>(&control)) *text = field->text();
    if (auto textView = dynamic_cast<kit::TextView*>(&control)) *text = textView->text();
}

// The kit's text field takes no input view, so the picker stands where the keyboard would, under
// a bar whose "完成" puts it away; the form keeps its rows above it as it does above a keyboard.
void AddAddressViewController::showPicker() {
    // Closes any open keyboard first, so the keyboard and the panel are never up together.
    view()->endEditing();
    const kit::Rect bounds = view()->bounds();
    const double height = kPickerBarHeight + kit::AreaPickerView::preferredHeight;
    // The panel is built on the first tap; later taps only unhide it, so showPlace seeds the
    // wheels that first time only.
    if (!_locatePicker) {
        _pickerPanel = kit::make<kit::View>(kit::Rect{0, bounds.height() - height, bounds.width(), height});
        _pickerPanel->setBackgroundColor(kit::Color::whiteColor());
        _pickerPanel->addSubview(Palette::hairlineView({0, 0, bounds.width(), 0.5}));
        auto done = kit::make<kit::Button>(kit::Rect{bounds.width() - 70, 0, 70, kPickerBarHeight});
        done->setTitle("完成");
        done->setTitleColor(Palette::accent());
        done->titleLabel()->setFont(Palette::font(15));
        done->addAction(kit::weakAction(self(), &AddAddressViewController::closePicker), kit::ControlEvent::TouchUpInside);
        _pickerPanel->addSubview(done);
        _locatePicker = kit::make<kit::AreaPickerView>(
            kit::Rect{0, kPickerBarHeight, bounds.width(), kit::AreaPickerView::preferredHeight});
        _locatePicker->setDelegate(self());
        // An address being changed opens the wheels at its own region.
        _locatePicker->showPlace(_province, _city, _area);
        _pickerPanel->addSubview(_locatePicker);
        view()->addSubview(_pickerPanel);
    }
    _pickerPanel->setHidden(false);
    view()->bringSubviewToFront(_pickerPanel.get());
    // Stored as if it were the keyboard's height, so moveTableViewToRightPlace lifts the row above
    // the panel.
    _keyboardHeight = static_cast<float>(height);
}

void AddAddressViewController::closePicker() {
    if (_pickerPanel) _pickerPanel->setHidden(true);
    // Scrolls the table back as a hidden keyboard would.
    keyboardWillHide();
}

void AddAddressViewController::pickerDidChangeStatus(kit::AreaPickerView& picker) {
    const kit::AreaLocation& place = picker.locate();
    _province = place.state;
    // A place with a city but no district fills the three parts by shifting: state X, city Y and
    // an empty district give province X, city X, area Y. Otherwise each level goes to its own
    // part.
    if (!place.city.empty() && place.district.empty()) {
        _city = place.state;
        _area = place.city;
    } else {
        _city = place.city;
        _area = place.district;
    }
    // A region cell on screen is updated at once; one that is off screen gets regionText when
    // cellForRow next builds it.
    if (auto cell = std::dynamic_pointer_cast<TFDefaultsTableViewCell>(_tableview->cellForRow({0, kRegion}))) {
        cell->contentTF()->setText(regionText());
    }
}

// Keyboard --------------------------------------------------------------------------------------

void AddAddressViewController::moveTableViewToRightPlace(kit::TableView& table, const kit::IndexPath& indexPath) {
    // The distance from the row's bottom edge to the bottom of the view, with the row's rect taken
    // from rectForRow.
    _cellBottom = static_cast<float>(view()->bounds().height() - table.rectForRow(indexPath).maxY());
    // Reapplies the last known cover height against this row's distance.
    keyboardWillShow(_keyboardHeight);
}

void AddAddressViewController::keyboardWillShow(double keyboardHeight) {
    _keyboardHeight = static_cast<float>(keyboardHeight);
    // The table moves only by the part of the cover that overlaps the row. Example: cellBottom 67
    // under a 260-point keyboard gives an offset of 193; a cellBottom of 300 gives 0.
    double lift = _cellBottom < _keyboardHeight ? _keyboardHeight - _cellBottom : 0;
    _tableview->setContentOffset({0, lift}, true);
}

void AddAddressViewController::keyboardWillHide() {
    _keyboardHeight = 0;
    // With the height at zero, the next row tap lifts nothing until a keyboard or the picker
    // reports a new height.
    _tableview->setContentOffset({0, 0}, true);
}

// Save ------------------------------------------------------------------------------------------

void AddAddressViewController::readFields() {
    // Rereads the visible typed cells, so text in a field that has not ended editing is saved too;
    // rows without a cell keep the value that stopEditing stored.
    for (int row : {kName, kPhone, kIdentity, kDetail}) {
        auto cell = _tableview->cellForRow({0, row});
        // textOfRow returns a string for each of the four rows listed, so the dereference has a
        // target.
        if (auto field = std::dynamic_pointer_cast<TFDefaultsTableViewCell>(cell)) *textOfRow(row) = field->contentTF()->text();
        if (auto text = std::dynamic_pointer_cast<TVDefaultsTableViewCell>(cell)) *textOfRow(row) = text->contentTV()->text();
    }
}

kit::Value AddAddressViewController::saveParameters() const {
    auto parameters = kit::Value::dictionary();
    // The same test as the title: a stored record means an edit, sent with its address_id;
    // otherwise an add.
    if (_sourceDic.isDictionary()) {
        parameters.set("c", "address.edit");
        parameters.set("id", textOf(_sourceDic["address_id"]));
    } else {
        parameters.set("c", "address.add");
    }
    parameters.set("username", _username);
    parameters.set("phone", _phone);
    parameters.set("idcard", _identity);
    parameters.set("province", _province);
    parameters.set("city", _city);
    parameters.set("area", _area);
    parameters.set("detail", _moreAddress);
    return parameters;
}

void AddAddressViewController::saveClick() {
    // A tap while a request is pending is ignored; either callback clears _saving.
    if (_saving) return;
    readFields();
    // The first empty value, region parts included, shows one alert and stops before any request
    // is sent.
    for (const std::string* text : {&_username, &_phone, &_identity, &_province, &_city, &_area, &_moreAddress}) {
        if (text->empty()) return Utility::topAlertView("请输入完整信息");
    }
    _saving = true;
    std::weak_ptr<AddAddressViewController> weakSelf = self();
    // Success clears the flag, lets the delegate react, then pops the form; the callback holds the
    // controller weakly, so a form that has closed in the meantime is skipped.
    auto done = [weakSelf](kit::Value) {
        auto strong = weakSelf.lock();
        if (!strong) return;
        strong->_saving = false;
        if (auto delegate = strong->_delegate.lock()) delegate->gotoValue(*strong, {});
        if (auto navigation = strong->navigationController()) navigation->popViewController(true);
    };
    // Failure only clears the flag and leaves the form open with its values for another try.
    auto failed = [weakSelf] {
        if (auto strong = weakSelf.lock()) strong->_saving = false;
    };
    ZTNetRequest::request().requestAction("", saveParameters(), "", false, done, failed);
}

}  // namespace kelvora
