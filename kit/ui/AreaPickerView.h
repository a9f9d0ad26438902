#pragma once
// kit::AreaPickerView: three wheels, province, city and district, over the bundle's area list
// (resources/area.json: an array of provinces {state, cities: [{city, areas: [names]}]}). Turning
// a wheel moves the wheels to its right back to their first entry and reports the new place to
// the delegate once; setting nothing reports nothing. A city without districts reports an empty
// district.
//
// Each wheel is a column of rows; the chosen row stands out in the accent colour, and the three
// chosen rows stand side by side on the picker's middle line.

#include <array>
#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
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

class AreaPickerView : public View, public TableViewDataSource, public TableViewDelegate {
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
    const std::shared_ptr<TableView>& wheel(Component component) const { return _wheels[component]; }
    int numberOfRows(Component component) const;
    std::string titleForRow(Component component, int row) const;
    // As a person turning a wheel to the row: the wheels to its right go back to their first
    // entry and the delegate hears of the new place.
    void pick(Component component, int row);

    int numberOfRows(TableView& tableView, int section) override;
    std::shared_ptr<TableViewCell> cellForRow(TableView& tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView& tableView, const IndexPath& indexPath) override;

    void layoutSubviews() override;

private:
    Value citiesOf(int province) const;
    Value districtsOf(int province, int city) const;
    Component componentOf(const TableView& tableView) const;
    void centreChosenRow(Component component);
    void updateLocate();

    Value _areas;
    std::array<int, 3> _rows{0, 0, 0};
    std::array<std::shared_ptr<TableView>, 3> _wheels;
    AreaLocation _locate;
    std::weak_ptr<AreaPickerDelegate> _delegate;
};

}  // namespace kit
