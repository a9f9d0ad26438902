#include "kit/ui/AreaPickerView.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "kit/foundation/Json.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"

namespace kit {

namespace {

constexpr double kRowHeight = 36;
const char* const kReuseID = "AreaPickerRow";

Color chosenColor() { return Color::fromRGB(239, 72, 36); }
Color otherColor() { return Color::fromWhite(0.4); }

}  // namespace

AreaPickerView::AreaPickerView(Rect frame, Value areas) : View(frame), _areas(std::move(areas)) {}

Value AreaPickerView::bundleAreas() {
    std::ifstream file(Paths::resource("area", "json"));
    std::stringstream text;
    text << file.rdbuf();
    JsonResult result = Json::decode(text.str());
    if (!result.ok() || !result.value.isArray()) {
        Log::print("area picker: the area list cannot be read: ", result.error);
        return Value::array();
    }
    return result.value;
}

void AreaPickerView::didCreate() {
    View::didCreate();
    if (!_areas.isArray()) _areas = bundleAreas();
    setBackgroundColor(Color::whiteColor());
    auto self = std::static_pointer_cast<AreaPickerView>(shared_from_this());
    for (auto& wheel : _wheels) {
        wheel = make<TableView>();
        wheel->setRowHeight(kRowHeight);
        wheel->setSeparatorStyle(TableViewSeparatorStyle::None);
        wheel->registerClass<TableViewCell>(kReuseID);
        wheel->setDataSource(self);
        wheel->setDelegate(self);
        addSubview(wheel);
    }
    setNeedsLayout();
}

// Each wheel can bring any of its rows, the first and the last too, to the picker's middle line.
void AreaPickerView::layoutSubviews() {
    View::layoutSubviews();
    const double width = bounds().width() / 3;
    const double margin = std::max(0.0, (bounds().height() - kRowHeight) / 2);
    for (std::size_t i = 0; i < _wheels.size(); ++i) {
        _wheels[i]->setFrame({width * static_cast<double>(i), 0, width, bounds().height()});
        _wheels[i]->setContentInset({margin, 0, margin, 0});
        centreChosenRow(static_cast<Component>(i));
    }
}

// The chosen rows of the three wheels stand side by side on the middle line.
void AreaPickerView::centreChosenRow(Component component) {
    auto& wheel = *_wheels[component];
    wheel.setContentOffset({0, _rows[component] * kRowHeight - wheel.contentInset().top});
}

Value AreaPickerView::citiesOf(int province) const {
    Value cities = _areas[static_cast<std::size_t>(province)]["cities"];
    return cities.isArray() ? cities : Value::array();
}

Value AreaPickerView::districtsOf(int province, int city) const {
    Value areas = citiesOf(province)[static_cast<std::size_t>(city)]["areas"];
    return areas.isArray() ? areas : Value::array();
}

int AreaPickerView::numberOfRows(Component component) const {
    switch (component) {
        case Province: return static_cast<int>(_areas.count());
        case City: return static_cast<int>(citiesOf(_rows[Province]).count());
        case District: return static_cast<int>(districtsOf(_rows[Province], _rows[City]).count());
    }
    return 0;
}

std::string AreaPickerView::titleForRow(Component component, int row) const {
    auto index = static_cast<std::size_t>(row);
    switch (component) {
        case Province: return _areas[index]["state"].stringValue();
        case City: return citiesOf(_rows[Province])[index]["city"].stringValue();
        case District: return districtsOf(_rows[Province], _rows[City])[index].stringValue();
    }
    return {};
}

void AreaPickerView::pick(Component component, int row) {
    if (row < 0 || row >= numberOfRows(component)) return;
    _rows[component] = row;
    for (int lower = component + 1; lower < 3; ++lower) _rows[lower] = 0;
    for (int shown = component; shown < 3; ++shown) {
        _wheels[shown]->reloadData();
        centreChosenRow(static_cast<Component>(shown));
    }
    updateLocate();
    if (auto delegate = _delegate.lock()) delegate->pickerDidChangeStatus(*this);
}

void AreaPickerView::updateLocate() {
    _locate.state = titleForRow(Province, _rows[Province]);
    _locate.city = numberOfRows(City) > 0 ? titleForRow(City, _rows[City]) : std::string();
    _locate.district = numberOfRows(District) > 0 ? titleForRow(District, _rows[District]) : std::string();
}

AreaPickerView::Component AreaPickerView::componentOf(const TableView& tableView) const {
    for (int i = 0; i < 3; ++i) {
        if (_wheels[i].get() == &tableView) return static_cast<Component>(i);
    }
    return Province;
}

int AreaPickerView::numberOfRows(TableView& tableView, int) { return numberOfRows(componentOf(tableView)); }

std::shared_ptr<TableViewCell> AreaPickerView::cellForRow(TableView& tableView, const IndexPath& indexPath) {
    Component component = componentOf(tableView);
    auto cell = tableView.dequeueReusableCell(kReuseID, indexPath);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    auto label = cell->textLabel();
    label->setText(titleForRow(component, indexPath.row));
    label->setFont(Font::named("STHeitiSC-Light", 14));
    label->setTextAlignment(TextAlignment::Center);
    label->setTextColor(indexPath.row == _rows[component] ? chosenColor() : otherColor());
    return cell;
}

void AreaPickerView::didSelectRow(TableView& tableView, const IndexPath& indexPath) {
    tableView.deselectRow(indexPath, false);
    pick(componentOf(tableView), indexPath.row);
}

}  // namespace kit
