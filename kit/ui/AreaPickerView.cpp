/*
 * Builds a three-column place picker over a nested area list, where each wheel's titles depend on
 * the rows chosen in the wheels to its left. didCreate fills the wheels, measures the widest name
 * of each level once, and turns everything to the first entry; layoutSubviews turns those widths
 * into frames. A turn made by a person reaches pick through the wheel's handler, which refreshes
 * the wheels to the right, recomputes locate and tells the delegate; showPlace takes the same path
 * but tells no one.
 */
#include "kit/ui/AreaPickerView.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "kit/foundation/Json.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/ui/Make.h"
#include "kit/ui/PickerWheelCell.h"
#include "kit/ui/TextMeasure.h"

namespace kit {

namespace {

Color chosenColor() { return Color::fromRGB(239, 72, 36); }
Color otherColor() { return Color::fromWhite(0.4); }
Font nameFont() { return Font::named("STHeitiSC-Light", 14); }

// This is the position of the first equal title, or -1 when there is none; showRows treats -1 as
// the first row.
int indexOf(const std::vector<std::string>& titles, const std::string& title) {
    auto found = std::find(titles.begin(), titles.end(), title);
    return found == titles.end() ? -1 : static_cast<int>(found - titles.begin());
}

}  // namespace

AreaPickerView::AreaPickerView(Rect frame, Value areas) : View(frame), _areas(std::move(areas)) {}

Value AreaPickerView::bundleAreas() {
    std::ifstream file(Paths::resource("area", "json"));
    std::stringstream text;
    text << file.rdbuf();
    JsonResult result = Json::decode(text.str());
    // An unreadable or non-array file yields an empty list, so the wheels come up empty instead of
    // failing.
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
    // The handlers hold the picker weakly: the picker owns its wheels and they own their handlers,
    // so a strong capture would keep all of them alive.
    std::weak_ptr<View> weak = weak_from_this();
    for (int i = 0; i < 3; ++i) {
        auto& wheel = _wheels[static_cast<std::size_t>(i)];
        wheel = make<PickerWheel>();
        wheel->setFont(nameFont());
        wheel->setChosenColor(chosenColor());
        wheel->setOtherColor(otherColor());
        auto component = static_cast<Component>(i);
        wheel->setPickHandler([weak, component](PickerWheel&, int row) {
            if (auto self = std::static_pointer_cast<AreaPickerView>(weak.lock())) self->pick(component, row);
        });
        addSubview(wheel);
    }
    _needs = widestNames();
    showRows(Province, {0, 0, 0});
    updateLocate();
    setNeedsLayout();
}

std::array<double, 3> AreaPickerView::widestNames() const {
    std::array<double, 3> widest{0, 0, 0};
    auto widen = [&widest](Component component, const Value& name) {
        double width = TextMeasure::size(name.stringValue(), nameFont()).width;
        widest[component] = std::max(widest[component], width);
    };
    for (const Value& province : _areas.items()) {
        widen(Province, province["state"]);
        for (const Value& city : province["cities"].items()) {
            widen(City, city["city"]);
            for (const Value& district : city["areas"].items()) widen(District, district);
        }
    }
    // Every name of a level counts, not only those the current choice shows, so widths stay fixed
    // as wheels turn. Each is rounded up and padded on both sides: a widest name of 41.3 points
    // needs 42 plus twice the padding.
    for (double& width : widest) width = std::ceil(width) + 2 * PickerWheelCell::padding;
    return widest;
}

void AreaPickerView::layoutSubviews() {
    View::layoutSubviews();
    // Columns sit side by side from the left edge at full height, using the widths the wheel class
    // derives from the needs.
    std::vector<double> widths = PickerWheel::columnWidths({_needs.begin(), _needs.end()}, bounds().width());
    double x = 0;
    for (std::size_t i = 0; i < _wheels.size(); ++i) {
        _wheels[i]->setFrame({x, 0, widths[i], bounds().height()});
        x += widths[i];
    }
}

Value AreaPickerView::citiesOf(int province) const {
    Value cities = _areas[static_cast<std::size_t>(province)]["cities"];
    return cities.isArray() ? cities : Value::array();
}

Value AreaPickerView::districtsOf(int province, int city) const {
    Value areas = citiesOf(province)[static_cast<std::size_t>(city)]["areas"];
    return areas.isArray() ? areas : Value::array();
}

// The chosen rows of the wheels to the left are read from _rows, so they must be current before a
// wheel's titles are asked for.
std::vector<std::string> AreaPickerView::titlesOf(Component component) const {
    Value names;
    switch (component) {
        case Province: names = _areas; break;
        case City: names = citiesOf(selectedRow(Province)); break;
        case District: names = districtsOf(selectedRow(Province), selectedRow(City)); break;
    }
    std::vector<std::string> titles;
    for (const Value& name : names.items()) {
        if (component == Province) titles.push_back(name["state"].stringValue());
        else if (component == City) titles.push_back(name["city"].stringValue());
        else titles.push_back(name.stringValue());
    }
    return titles;
}

int AreaPickerView::numberOfRows(Component component) const { return _wheels[component]->rowCount(); }

std::string AreaPickerView::titleForRow(Component component, int row) const {
    return _wheels[component]->titleForRow(row);
}

// The wheel and those to its right take the names that the wheels to their left allow, each
// turned to its row (a row it lacks leaves it at its first entry).
void AreaPickerView::showRows(Component from, const std::array<int, 3>& rows) {
    // The loop goes left to right, so each wheel's titles come from rows already set in this loop.
    // For rows {2, 5, -1} from Province, the city wheel takes row 5 of province 2's cities if
    // there is one, else 0, and the district wheel takes 0.
    for (int i = from; i < 3; ++i) {
        auto& wheel = *_wheels[static_cast<std::size_t>(i)];
        wheel.setTitles(titlesOf(static_cast<Component>(i)));
        int row = rows[static_cast<std::size_t>(i)];
        _rows[static_cast<std::size_t>(i)] = row >= 0 && row < wheel.rowCount() ? row : 0;
        wheel.selectRow(_rows[static_cast<std::size_t>(i)]);
    }
}

void AreaPickerView::pick(Component component, int row) {
    // An out-of-range row is ignored and reported to nobody; choosing the same row again changes
    // nothing yet still reports.
    if (row < 0 || row >= numberOfRows(component)) return;
    if (row != selectedRow(component)) {
        _rows[component] = row;
        _wheels[component]->selectRow(row);
        if (component != District) showRows(static_cast<Component>(component + 1), {0, 0, 0});
    }
    updateLocate();
    if (auto delegate = _delegate.lock()) delegate->pickerDidChangeStatus(*this);
}

void AreaPickerView::showPlace(const std::string& state, const std::string& city, const std::string& district) {
    // Showing the province first, with -1 for the rest, sets the city titles of the found province
    // before the city is looked up.
    std::array<int, 3> rows{indexOf(titlesOf(Province), state), -1, -1};
    showRows(Province, rows);
    if (rows[Province] >= 0) {
        // A city without districts is stored as province, province, city.
        bool withoutDistricts = indexOf(titlesOf(City), city) < 0 && city == state;
        // For state X, city X and district Y, Y is looked for among X's cities, and the district
        // wheel stays at its first entry.
        rows[City] = indexOf(titlesOf(City), withoutDistricts ? district : city);
        showRows(City, rows);
        rows[District] = withoutDistricts ? -1 : indexOf(titlesOf(District), district);
        showRows(District, rows);
    }
    updateLocate();
}

void AreaPickerView::updateLocate() {
    auto chosen = [this](Component component) {
        // An empty wheel gives an empty name, so a city without districts reports an empty
        // district.
        return numberOfRows(component) > 0 ? titleForRow(component, selectedRow(component)) : std::string();
    };
    _locate = {chosen(Province), chosen(City), chosen(District)};
}

}  // namespace kit
