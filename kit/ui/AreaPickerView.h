#pragma once
// kit::AreaPickerView: three wheels, province, city and district, over the bundle's area list
// (resources/area.json: an array of provinces {state, cities: [{city, areas: [names]}]}). A person
// turns a wheel by tapping a row or by dragging or flicking it until it settles on a row (see
// PickerWheel); each turn reports the new place to the delegate once. A wheel turned to another
// row moves the wheels to its right back to their first entry. Setting a place from code reports
// nothing. A city without districts reports an empty district.
//
// The chosen row of each wheel stands out in the accent colour, and the three chosen rows stand
// side by side on the picker's middle line. Each wheel is as wide as the longest name it can show
// needs, the province's above all: a name is never cut.

#include <array>
#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/PickerWheel.h"
#include "kit/ui/View.h"

namespace kit {

class AreaPickerView;

class AreaPickerDelegate {
public:
    virtual ~AreaPickerDelegate() = default;
    virtual void pickerDidChangeStatus(AreaPickerView& picker) = 0;
};

struct AreaLocation {
    std::string state, city, district;
};

class AreaPickerView : public View {
public:
    enum Component { Province = 0, City = 1, District = 2 };
    static constexpr double preferredHeight = 216;

    // Nil areas: the bundle's list.
    explicit AreaPickerView(Rect frame = {}, Value areas = {});
    void didCreate() override;
    std::string typeName() const override { return "AreaPickerView"; }

    static Value bundleAreas();

    void setDelegate(const std::shared_ptr<AreaPickerDelegate>& delegate) { _delegate = delegate; }
    const AreaLocation& locate() const { return _locate; }
    int selectedRow(Component component) const { return _rows[component]; }
    const std::shared_ptr<PickerWheel>& wheel(Component component) const { return _wheels[component]; }
    int numberOfRows(Component component) const;
    std::string titleForRow(Component component, int row) const;
    // As a person turning the wheel to the row: the wheels to its right go back to their first
    // entry when the row is another, and the delegate hears of the place.
    void pick(Component component, int row);
    // From code: the wheels turn to the named province, city and district, as far as the list
    // knows them (an unknown name leaves its wheel and those to its right at their first entry).
    // A city named as the district, with the province as the city, is found too: that is how a
    // city without districts is stored. Nobody hears of it.
    void showPlace(const std::string& state, const std::string& city, const std::string& district);

    void layoutSubviews() override;

private:
    Value citiesOf(int province) const;
    Value districtsOf(int province, int city) const;
    std::vector<std::string> titlesOf(Component component) const;
    // What each wheel needs to show the longest name of the whole list.
    std::array<double, 3> widestNames() const;
    void showRows(Component from, const std::array<int, 3>& rows);
    void updateLocate();

    Value _areas;
    std::array<int, 3> _rows{0, 0, 0};  // the chosen rows: a wheel marks its own before it reports
    std::array<std::shared_ptr<PickerWheel>, 3> _wheels;
    std::array<double, 3> _needs{0, 0, 0};
    AreaLocation _locate;
    std::weak_ptr<AreaPickerDelegate> _delegate;
};

}  // namespace kit
